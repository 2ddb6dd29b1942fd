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
// screen's width once (only beside the picture while no row that reads it
// shows what lies under the picture), so a row only blends the two lines
// either side of it. Rows are made top first.
class BackdropRows {
 public:
  // The picture lies over columns `pictureLeft` to `pictureRight` (excluded)
  // of the rows it covers.
  BackdropRows(const GridLayout& grid, ScreenSize screen, int step, bool mirroredX, bool mirroredY, int pictureLeft,
               int pictureRight);

  // The last grid line down the screen that row `y` reads.
  int LastLineOf(int y) const;
  // Screen row `y` into `row` (only beside the picture's columns, where it
  // lies on the row), once the lines it reads hold their final levels.
  void Make(int y, bool besideThePicture, uint8_t* row);

 private:
  // A grid line spread over the screen's width, in 256ths of a level, as far
  // as the rows have needed it.
  struct Spread {
    int at = -1;                   // the grid line
    std::vector<float> cells;      // four floats a cell (the fourth unused), in 256ths
    std::vector<uint16_t> samples;
    unsigned partsSpread = 0;      // a bit for each of `parts`
  };
  struct Columns {
    int from, to;
  };

  const uint16_t* Line(int alongY, bool besideThePicture);
  void SpreadColumns(Spread& line, int from, int to) const;
  static void Blend(const uint16_t* above, const uint16_t* below, uint16_t low, uint16_t high, size_t from, size_t to,
                    uint8_t* row);

  GridLayout grid;
  ScreenSize screen;
  int step;
  bool mirroredY;
  std::vector<int> lowCell, highCell;  // each screen column's two cells, as float offsets into a line's cells
  std::vector<float> highShare;        // and the second one's share
  Columns parts[3];                    // left of the picture, under it, right of it
  Spread lines[2];                     // lines y and y + 1 at y % 2 and (y + 1) % 2
};

}  // namespace quellar
