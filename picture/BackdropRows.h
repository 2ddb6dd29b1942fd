#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Screen.h"

namespace quellar {

// A screen pixel's two neighbours on one axis of the backdrop grid, and the
// second one's share.
struct GridSpan {
  int low, high;
  float share;
};

// Screen pixel `i` of `length` along an axis the picture may show mirrored, on
// a grid of `cells` cells of `step` pixels laid from the stored picture's side.
GridSpan SpanOf(int i, int length, bool mirrored, int step, int cells);

// Where a backdrop grid's cells lie in memory, three floats each: the cell
// `alongX` across the screen and `alongY` down it at
// `alongX * strideX + alongY * strideY` floats from `cells`.
struct GridLayout {
  const float* cells;
  size_t strideX, strideY;
  int cellsAlongX, cellsAlongY;
};

// The screen's rows of a blurred backdrop grid, darkened to three quarters and
// spread between the cells' centres. Each grid line is spread over the
// screen's width once, so a row only blends the two lines either side of it.
// Rows are made top first.
class BackdropRows {
 public:
  BackdropRows(const GridLayout& grid, ScreenSize screen, int step, bool mirroredX, bool mirroredY);

  // The last grid line down the screen that row `y` reads.
  int LastLineOf(int y) const;
  // Samples `from` to `to` of screen row `y` into `row`, once the lines it
  // reads hold their final levels.
  void Make(int y, uint8_t* row, size_t from, size_t to);

 private:
  const uint16_t* Line(int alongY);

  GridLayout grid;
  ScreenSize screen;
  int step;
  bool mirroredY;
  std::vector<int> lowCell, highCell;  // each screen column's two cells, as float offsets into `cells`
  std::vector<float> highShare;        // and the second one's share
  std::vector<float> cells;            // one grid line, four floats a cell (the fourth unused), in 256ths
  // The lines in 256ths of a level; lines y and y + 1 are kept at y % 2 and (y + 1) % 2.
  std::vector<uint16_t> lines[2];
  int lineAt[2] = {-1, -1};
};

}  // namespace quellar
