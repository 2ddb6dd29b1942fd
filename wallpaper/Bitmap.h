#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quellar {

struct PaletteEntry {
  uint8_t red, green, blue;
};

// The run's picture: its size, and its pixels when they are to be written out.
// Pixels are kept as a Windows bitmap stores them (bottom row first, BGR or
// palette indices, rows padded to 4 bytes) so that saving is a single write.
class TBitmap {
 public:
  int Width() const { return width; }
  int Height() const { return height; }
  int BitsPerPixel() const { return bitsPerPixel; }
  bool HasPixels() const { return pixels != nullptr; }

  // A picture known by its size only.
  void SetSize(int newWidth, int newHeight);
  // Room for the pixels, rows not initialised; throws std::bad_alloc.
  void AllocatePixels(int newWidth, int newHeight, int newBitsPerPixel);

  size_t Stride() const { return (static_cast<size_t>(width) * bitsPerPixel / 8 + 3) & ~size_t{3}; }
  // Row `y` counted from the top of the picture.
  uint8_t* Row(int y) { return pixels.get() + static_cast<size_t>(height - 1 - y) * Stride(); }
  const uint8_t* Pixels() const { return pixels.get(); }
  size_t PixelBytes() const { return HasPixels() ? Stride() * height : 0; }

  std::vector<PaletteEntry> palette;

 private:
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;
  std::unique_ptr<uint8_t[]> pixels;
};

}  // namespace quellar
