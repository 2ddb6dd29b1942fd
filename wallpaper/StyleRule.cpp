#include "wallpaper/StyleRule.h"

#include <cstdint>

#include "wallpaper/PictureChoice.h"

namespace quellar {

namespace {

// The aspect comparisons are made on signed 32-bit products, wrapping as such.
int32_t Product32(int64_t a, int64_t b, int64_t c) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a * b * c)));
}

}  // namespace

std::string WallpaperStyle(char kind, int width, int height, ScreenSize screen) {
  // PNG and WebP pictures are measured only where they are converted (N
  // machines); elsewhere their size stays 0 x 0, which gives "0".
  const bool measured = kind == 'B' || kind == 'D' || kind == 'J' || kind == 'P' || kind == 'W' || kind == kSystemPictureKind[0];
  if (!measured) return "0";
  if (width == screen.width && height == screen.height) return "0";
  // Whole pixels make "side * 1.37 >= screen side" exact in integers.
  const bool nearlyScreenSized = 137LL * width >= 100LL * screen.width || 137LL * height >= 100LL * screen.height;
  const bool notTooWide = Product32(3, width, screen.height) <= Product32(4, height, screen.width);
  const bool notTooTall = Product32(4, width, screen.height) >= Product32(3, height, screen.width);
  return nearlyScreenSized && notTooWide && notTooTall ? "2" : "0";
}

}  // namespace quellar
