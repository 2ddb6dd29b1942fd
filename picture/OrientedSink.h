#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/RowSink.h"

namespace quellar {

// True for the orientations 5 to 8, which show the picture with its width and
// height swapped.
bool SwapsSides(int orientation);
// Each orientation is an optional transpose (5 to 8) followed by these flips of
// the shown picture.
bool FlipsLeftRight(int orientation);
bool FlipsTopBottom(int orientation);
// True for the orientations 1 and 2, whose stored rows are the shown rows, top first.
bool RowsStayRows(int orientation);
// Copies a row of `width` pixels of `pixelBytes` each into `mirrored`, its
// last pixel first.
void MirrorRow(const uint8_t* row, int width, size_t pixelBytes, uint8_t* mirrored);

// Turns or mirrors a decoded picture by its Exif orientation (2 to 8) on its way
// into `target`, which receives the picture as it is shown. Turns that swap the
// sides gather a band of rows of at most about `bandBytes` and hand each of its
// columns on as part of a shown row, so the picture is never held whole.
class OrientedSink : public RowSink {
 public:
  static constexpr size_t kBandBytes = 24 << 20;

  OrientedSink(int orientation, RunSink& target, size_t bandBytes = kBandBytes);

  bool Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& palette) override;
  bool Row(int y, const uint8_t* pixels) override;

 private:
  bool FlushBand();

  int orientation;
  RunSink& target;
  size_t bandBytes;
  int width = 0;   // as stored
  int height = 0;  // as stored
  size_t pixelBytes = 0;
  std::vector<uint8_t> band;  // whole stored rows, the first of them `bandTop`
  int bandRows = 0;
  int bandTop = 0;
  int rowsInBand = 0;
  std::vector<uint8_t> run;   // a mirrored row
  std::vector<uint8_t> runs;  // gathered columns of the band
};

}  // namespace quellar
