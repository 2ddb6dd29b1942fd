#pragma once
#include <climits>
#include <cstdint>
#include <vector>

namespace quellar {

struct PaletteEntry {
  uint8_t red, green, blue;
};

// A rectangle of a picture's pixels: columns `left` to `right` and rows `top`
// to `bottom`, each end excluded.
struct PictureWindow {
  int left = 0, top = 0, right = INT_MAX, bottom = INT_MAX;
};

// Receives a decoded picture row by row, top row first. Returning false stops it.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // 24 bits a pixel are blue, green, red; 8 bits are indices into `palette`.
  virtual bool Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& palette) = 0;
  virtual bool Row(int y, const uint8_t* pixels) = 0;
  // Once begun: the only pixels it reads. A decoder may leave out the rows
  // outside it and give any values in the columns outside it.
  virtual PictureWindow Needs() const { return {}; }
};

// A sink that also takes part of a row, in any order: `count` pixels from
// column `x` of row `y`.
class RunSink : public RowSink {
 public:
  virtual bool Run(int y, int x, const uint8_t* pixels, int count) = 0;
};

}  // namespace quellar
