#include "wallpaper/StyleRule.h"

#include <cstdint>

namespace quellar {

namespace {

// The aspect comparisons are made on signed 32-bit products, wrapping as such.
int32_t Product32(int64_t a, int64_t b, int64_t c) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a * b * c)));
}

}  // namespace

Layout PictureLayout(PictureClass picture, int width, int height, ScreenSize screen, MachineKind machine,
                     VersionNumber version) {
  if (picture == PictureClass::Other) return Layout::Centre;
  if (width == screen.width && height == screen.height) return Layout::Centre;
  // Whole pixels make "side * 1.37 >= screen side" exact in integers.
  const bool nearlyScreenSized = 137LL * width >= 100LL * screen.width || 137LL * height >= 100LL * screen.height;
  if (!nearlyScreenSized) return Layout::Centre;
  const bool notTooWide = Product32(3, width, screen.height) <= Product32(4, height, screen.width);
  const bool notTooTall = Product32(4, width, screen.height) >= Product32(3, height, screen.width);
  const bool screenShaped = notTooWide && notTooTall;
  if (machine == MachineKind::V || !FillsAndFits(version)) return screenShaped ? Layout::Stretch : Layout::Centre;
  if (screenShaped) return Layout::Fill;
  return picture == PictureClass::Bitmap ? Layout::Fit : Layout::Compose;
}

std::string StyleValue(Layout layout) {
  switch (layout) {
    case Layout::Stretch:
      return "2";
    case Layout::Fill:
    case Layout::Compose:
      return "10";
    case Layout::Fit:
      return "6";
    case Layout::Centre:
      break;
  }
  return "0";
}

bool NeedsTilingOff(Layout layout) { return layout == Layout::Fill || layout == Layout::Fit || layout == Layout::Compose; }

}  // namespace quellar
