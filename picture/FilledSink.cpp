/*
 * Turns decoded rows into a screen-filling picture, either through a resampler or by copying a
 * window where one decoded pixel makes one screen pixel. Begin works out that window in stored
 * coordinates, picks the route and decides how rows leave. Row then feeds the route: rows that
 * stay rows pass through Made to the target at once, while others gather in `filled` and are
 * turned in Finish. Begin has to come before Needs and Row, and Finish last.
 */
#include "picture/FilledSink.h"

#include <algorithm>
#include <cstring>

#include "picture/OrientedSink.h"

namespace quellar {

namespace {

// a * b / c rounded to nearest, halves up.
int64_t ScaledRounded(int64_t a, int64_t b, int64_t c) { return (2 * a * b + c) / (2 * c); }

// The part of one scaled axis that the screen shows, seen from the stored
// picture's side: a mirrored axis cuts from the scaled picture's other end.
struct AxisPart {
  double start;  // in decoded pixels
  double step;   // decoded pixels a screen pixel spans
};

// The full-size ratio is multiplied by the decode scale because the window is cut from decoded
// pixels. A stored side of 3000 scaled to 1440 and cropped by 180 gives step 2.0833 and start 375
// at full decode, or 1.0417 and 187.5 at half.
AxisPart PartOf(int stored, int64_t scaled, int64_t crop, int shownLength, bool mirrored, double decodeScale) {
  const double step = static_cast<double>(stored) / static_cast<double>(scaled) * decodeScale;
  const int64_t first = mirrored ? scaled - crop - shownLength : crop;
  return {static_cast<double>(first) * step, step};
}

}  // namespace

FillGeometry FillFor(int width, int height, ScreenSize screen) {
  FillGeometry g;
  // At least 1, since either side may be the divisor below; 64 bits leave room for the products.
  const int64_t w = std::max(width, 1), h = std::max(height, 1), sw = screen.width, sh = screen.height;
  // sw / w >= sh / h: the width decides the scale.
  const bool widthBound = sw * h >= sh * w;
  g.scaledWidth = widthBound ? sw : std::max(ScaledRounded(w, sh, h), sw);
  g.scaledHeight = widthBound ? std::max(ScaledRounded(h, sw, w), sh) : sh;
  // Offsets (screen - scaled) / 2 rounded down are minus these, rounded up.
  g.cropX = (g.scaledWidth - sw + 1) / 2;
  // An odd surplus loses its extra row at the top: 1441 scaled rows on a 1080-row screen cut 181
  // above and 180 below.
  g.cropY = (g.scaledHeight - sh + 1) / 2;
  return g;
}

// Sideways, the sides swap, so a 1920 x 1080 screen is 1080 wide and 1920 high as stored. The
// later members are computed from `sideways` and `screenStoredWidth`, so their declaration order
// matters.
FilledSink::FilledSink(int width, int height, int orientation, double decodeScale, ScreenSize screen,
                       RowSink& target)
    : screen(screen),
      geometry(FillFor(width, height, screen)),
      orientation(orientation),
      decodeScale(decodeScale),
      sideways(SwapsSides(orientation)),
      storedWidth(std::max(sideways ? height : width, 1)),
      storedHeight(std::max(sideways ? width : height, 1)),
      screenStoredWidth(sideways ? screen.height : screen.width),
      screenStoredHeight(sideways ? screen.width : screen.height),
      storedRowBytes(static_cast<size_t>(screenStoredWidth) * 3),
      target(target) {}

FilledSink::~FilledSink() = default;

bool FilledSink::Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& newPalette) {
  trueColour.Begin(width, bitsPerPixel, newPalette);
  asItComes = RowsStayRows(orientation);
  if (asItComes) {
    if (!target.Begin(screen.width, screen.height, 24, {})) return false;
    row.resize(storedRowBytes);
    // Made takes a non-empty `mirrored` as its sign to mirror.
    if (FlipsLeftRight(orientation)) mirrored.resize(storedRowBytes);
  } else {
    filled.Assign(storedRowBytes * static_cast<size_t>(screenStoredHeight));
  }

  // Sideways, a stored row is shown as a column, so the top-bottom flip mirrors along it and the
  // vertical crop cuts it.
  const bool mirroredAcross = sideways ? FlipsTopBottom(orientation) : FlipsLeftRight(orientation);
  const bool mirroredDown = sideways ? FlipsLeftRight(orientation) : FlipsTopBottom(orientation);
  const AxisPart across = sideways ? PartOf(storedWidth, geometry.scaledHeight, geometry.cropY, screen.height, mirroredAcross, decodeScale)
                                   : PartOf(storedWidth, geometry.scaledWidth, geometry.cropX, screen.width, mirroredAcross, decodeScale);
  const AxisPart down = sideways ? PartOf(storedHeight, geometry.scaledWidth, geometry.cropX, screen.width, mirroredDown, decodeScale)
                                 : PartOf(storedHeight, geometry.scaledHeight, geometry.cropY, screen.height, mirroredDown, decodeScale);
  // Not scaled at all (the screen's size, or cut on one side only): its own
  // pixels, which a filter would only round.
  if (across.step == 1.0 && down.step == 1.0 && across.start + screenStoredWidth <= width &&
      down.start + screenStoredHeight <= height) {
    // With a step of 1 the start is a whole number, so the cast loses nothing. A picture twice the
    // scaled size, decoded at half, comes here too.
    copyX = static_cast<int>(across.start);
    copyY = static_cast<int>(down.start);
    return true;
  }
  resampler = std::make_unique<Resampler>(
      width, LanczosAxis(width, screenStoredWidth, across.start, across.step),
      LanczosAxis(height, screenStoredHeight, down.start, down.step), [this](int y, const float* levels) {
        ToSamples(levels, asItComes ? row.data() : &filled[static_cast<size_t>(y) * storedRowBytes], storedRowBytes);
        if (asItComes) Made(y);
      });
  return true;
}

bool FilledSink::Row(int y, const uint8_t* pixels) {
  pixels = trueColour.Of(pixels);
  if (resampler) {
    resampler->Row(y, pixels);
  } else if (y >= copyY && y < copyY + screenStoredHeight) {
    const uint8_t* part = pixels + static_cast<size_t>(copyX) * 3;
    std::memcpy(asItComes ? row.data() : &filled[static_cast<size_t>(y - copyY) * storedRowBytes], part, storedRowBytes);
    if (asItComes) Made(y - copyY);
  }
  return !stopped;
}

void FilledSink::Made(int y) {
  const uint8_t* shown = row.data();
  if (!mirrored.empty()) {
    MirrorRow(row.data(), screenStoredWidth, 3, mirrored.data());
    shown = mirrored.data();
  }
  // Once the target has refused a row it gets no more, even if the resampler still makes some.
  if (!stopped && !target.Row(y, shown)) stopped = true;
  nextRow = y + 1;
}

// In decoded pixels, and meaningful only after Begin, which sets up the resampler or the copy's
// corner.
PictureWindow FilledSink::Needs() const {
  if (resampler) return resampler->Reads();
  return {copyX, copyY, copyX + screenStoredWidth, copyY + screenStoredHeight};
}

bool FilledSink::Finish() {
  if (asItComes) {
    // Rows a short picture never made stay black, as a picture held whole would.
    std::fill(row.begin(), row.end(), uint8_t{0});
    // Starts after the last row made, so a picture cut short still gives the target a full screen
    // of rows; black needs no mirroring.
    for (int y = nextRow; y < screen.height && !stopped; ++y) stopped = !target.Row(y, row.data());
    return !stopped;
  }
  if (!target.Begin(screen.width, screen.height, 24, {})) return false;
  const bool mirroredX = FlipsLeftRight(orientation), mirroredY = FlipsTopBottom(orientation);
  row.resize(static_cast<size_t>(screen.width) * 3);
  for (int y = 0; y < screen.height; ++y) {
    const int fy = mirroredY ? screen.height - 1 - y : y;
    if (!sideways && !mirroredX) {
      std::memcpy(row.data(), &filled[static_cast<size_t>(fy) * storedRowBytes], row.size());
    } else {
      for (int x = 0; x < screen.width; ++x) {
        const int fx = mirroredX ? screen.width - 1 - x : x;
        // Sideways, shown x picks the stored row and shown y the pixel in it. With `mirroredX` on
        // a 1920 x 1080 screen, shown pixel (0, 0) is the first pixel of stored row 1919, at byte
        // 1919 * 3240.
        const size_t at = sideways ? static_cast<size_t>(fx) * storedRowBytes + static_cast<size_t>(fy) * 3
                                   : static_cast<size_t>(fy) * storedRowBytes + static_cast<size_t>(fx) * 3;
        std::copy_n(&filled[at], 3, &row[static_cast<size_t>(x) * 3]);
      }
    }
    if (!target.Row(y, row.data())) return false;
  }
  return true;
}

}  // namespace quellar
