#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/RowSink.h"

namespace quellar {

// A decoder's rows in 24 bits: palette rows in their colours (an index past
// the palette is black), true-colour rows as they are.
class TrueColourRow {
 public:
  void Begin(int width, int bitsPerPixel, const std::vector<PaletteEntry>& newPalette) {
    palette = newPalette;
    bgr.assign(bitsPerPixel == 8 ? static_cast<size_t>(width) * 3 : 0, 0);
  }

  const uint8_t* Of(const uint8_t* pixels) {
    if (bgr.empty()) return pixels;
    for (size_t x = 0; x < bgr.size() / 3; ++x) {
      const PaletteEntry colour = pixels[x] < palette.size() ? palette[pixels[x]] : PaletteEntry{0, 0, 0};
      bgr[3 * x] = colour.blue;
      bgr[3 * x + 1] = colour.green;
      bgr[3 * x + 2] = colour.red;
    }
    return bgr.data();
  }

 private:
  std::vector<PaletteEntry> palette;
  std::vector<uint8_t> bgr;
};

}  // namespace quellar
