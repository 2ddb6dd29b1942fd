#include "picture/OrientedSink.h"

#include <algorithm>

namespace quellar {

namespace {

// Columns gathered together: the band is read a few cache lines a row at a
// time instead of one pixel a row per column.
constexpr int kColumnsAtOnce = 16;

}  // namespace

bool FlipsLeftRight(int orientation) { return orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7; }
bool FlipsTopBottom(int orientation) { return orientation == 3 || orientation == 4 || orientation == 7 || orientation == 8; }

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

bool RowsStayRows(int orientation) { return !SwapsSides(orientation) && !FlipsTopBottom(orientation); }

void MirrorRow(const uint8_t* row, int width, size_t pixelBytes, uint8_t* mirrored) {
  for (int x = 0; x < width; ++x) {
    std::copy_n(row + static_cast<size_t>(width - 1 - x) * pixelBytes, pixelBytes, mirrored + static_cast<size_t>(x) * pixelBytes);
  }
}

OrientedSink::OrientedSink(int orientation, RunSink& target, size_t bandBytes)
    : orientation(orientation), target(target), bandBytes(bandBytes) {}

bool OrientedSink::Begin(int newWidth, int newHeight, int bitsPerPixel, const std::vector<PaletteEntry>& palette) {
  width = newWidth;
  height = newHeight;
  pixelBytes = static_cast<size_t>(bitsPerPixel) / 8;
  const size_t rowBytes = static_cast<size_t>(width) * pixelBytes;
  if (!SwapsSides(orientation)) {
    run.resize(rowBytes);
    return target.Begin(width, height, bitsPerPixel, palette);
  }
  bandRows = static_cast<int>(std::clamp<size_t>(rowBytes == 0 ? 1 : bandBytes / rowBytes, 1, static_cast<size_t>(std::max(height, 1))));
  band.resize(static_cast<size_t>(bandRows) * rowBytes);
  runs.resize(static_cast<size_t>(kColumnsAtOnce) * static_cast<size_t>(bandRows) * pixelBytes);
  return target.Begin(height, width, bitsPerPixel, palette);
}

bool OrientedSink::Row(int y, const uint8_t* pixels) {
  const size_t rowBytes = static_cast<size_t>(width) * pixelBytes;
  if (!SwapsSides(orientation)) {
    const int shownY = FlipsTopBottom(orientation) ? height - 1 - y : y;
    if (!FlipsLeftRight(orientation)) return target.Row(shownY, pixels);
    MirrorRow(pixels, width, pixelBytes, run.data());
    return target.Row(shownY, run.data());
  }
  if (rowsInBand == 0) bandTop = y;
  std::copy_n(pixels, rowBytes, band.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(rowsInBand) * rowBytes));
  ++rowsInBand;
  if (rowsInBand < bandRows && y + 1 < height) return true;
  return FlushBand();
}

namespace {

// Gathers columns `x` to `x + count - 1` of `rows` stored rows into `runs`, one
// run of `rows` pixels each, last row first when `reversed`. The pixel size is a
// constant here so each copy is a few moves, not a call.
template <size_t kPixelBytes>
void GatherColumns(const uint8_t* band, size_t rowBytes, int rows, int x, int count, bool reversed, uint8_t* runs) {
  const size_t runBytes = static_cast<size_t>(rows) * kPixelBytes;
  for (int k = 0; k < rows; ++k) {
    const uint8_t* pixel = band + static_cast<size_t>(k) * rowBytes + static_cast<size_t>(x) * kPixelBytes;
    uint8_t* out = runs + static_cast<size_t>(reversed ? rows - 1 - k : k) * kPixelBytes;
    for (int c = 0; c < count; ++c, pixel += kPixelBytes, out += runBytes) {
      for (size_t b = 0; b < kPixelBytes; ++b) out[b] = pixel[b];
    }
  }
}

}  // namespace

// Stored row y becomes shown column y, or height-1-y when flipped left-right;
// stored column x becomes shown row x, or width-1-x when flipped top-bottom.
bool OrientedSink::FlushBand() {
  const size_t rowBytes = static_cast<size_t>(width) * pixelBytes;
  const size_t runBytes = static_cast<size_t>(rowsInBand) * pixelBytes;
  const bool reversed = FlipsLeftRight(orientation);
  const int shownX = reversed ? height - bandTop - rowsInBand : bandTop;
  for (int x = 0; x < width; x += kColumnsAtOnce) {
    const int count = std::min(kColumnsAtOnce, width - x);
    if (pixelBytes == 3) {
      GatherColumns<3>(band.data(), rowBytes, rowsInBand, x, count, reversed, runs.data());
    } else {
      GatherColumns<1>(band.data(), rowBytes, rowsInBand, x, count, reversed, runs.data());
    }
    for (int c = 0; c < count; ++c) {
      const int shownY = FlipsTopBottom(orientation) ? width - 1 - (x + c) : x + c;
      if (!target.Run(shownY, shownX, runs.data() + static_cast<size_t>(c) * runBytes, rowsInBand)) return false;
    }
  }
  rowsInBand = 0;
  return true;
}

}  // namespace quellar
