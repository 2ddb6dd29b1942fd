#pragma once
#include <cstdint>
#include <vector>

namespace quellar {

struct PaletteEntry {
  uint8_t red, green, blue;
};

// Receives a decoded picture row by row, top row first. Returning false stops it.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // 24 bits a pixel are blue, green, red; 8 bits are indices into `palette`.
  virtual bool Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& palette) = 0;
  virtual bool Row(int y, const uint8_t* pixels) = 0;
};

// A sink that also takes part of a row, in any order: `count` pixels from
// column `x` of row `y`.
class RunSink : public RowSink {
 public:
  virtual bool Run(int y, int x, const uint8_t* pixels, int count) = 0;
};

}  // namespace quellar
