#include "picture/ComposedSink.h"

#include <algorithm>

#include "picture/OrientedSink.h"

namespace quellar {

namespace {

// a * b / c rounded to nearest, halves up.
int64_t ScaledRounded(int64_t a, int64_t b, int64_t c) { return (2 * a * b + c) / (2 * c); }

// Three bytes by hand: a call to copy them would cost more than the copy.
void CopyPixel(const uint8_t* from, uint8_t* to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

}  // namespace

ComposeGeometry ComposeFor(int width, int height, ScreenSize screen) {
  ComposeGeometry g;
  const int64_t w = std::max(width, 1), h = std::max(height, 1), sw = screen.width, sh = screen.height;
  // sw / w <= sh / h: the width decides the fit, the height the cover.
  const bool widthBound = sw * h <= sh * w;
  g.fitWidth = static_cast<int>(widthBound ? sw : std::clamp<int64_t>(ScaledRounded(w, sh, h), 1, sw));
  g.fitHeight = static_cast<int>(widthBound ? std::clamp<int64_t>(ScaledRounded(h, sw, w), 1, sh) : sh);
  g.fitX = (screen.width - g.fitWidth) / 2;
  g.fitY = (screen.height - g.fitHeight) / 2;
  const bool heightBound = sw * h < sh * w;
  g.coverWidth = heightBound ? std::max(ScaledRounded(w, sh, h), sw) : sw;
  g.coverHeight = heightBound ? sh : std::max(ScaledRounded(h, sw, w), sh);
  g.cropX = (g.coverWidth - sw) / 2;
  g.cropY = (g.coverHeight - sh) / 2;
  return g;
}

ComposeGeometry WholeFor(int width, int height, ScreenSize screen) {
  ComposeGeometry g = ComposeFor(width, height, screen);
  g.fitWidth = std::min(width, screen.width);
  g.fitHeight = std::min(height, screen.height);
  g.fitX = (screen.width - g.fitWidth) / 2;
  g.fitY = (screen.height - g.fitHeight) / 2;
  return g;
}

int DecodeEighths(int width, int height, int fitWidth, int fitHeight) {
  // Only the halvings: libjpeg-turbo's transforms for 3, 5, 6 and 7 eighths
  // (and the doubled ones it takes for the colour of such a picture) are plain
  // C, slower than its vector transform for 4 eighths, and 5 eighths even
  // slower than the full size.
  for (int eighths = 1; eighths < 8; eighths *= 2) {
    const int64_t w = (int64_t{width} * eighths + 7) / 8, h = (int64_t{height} * eighths + 7) / 8;
    if (w >= fitWidth && h >= fitHeight) return eighths;
  }
  return 8;
}

ComposedSink::ComposedSink(int width, int height, int orientation, double decodeScale, ScreenSize screen,
                           RowSink& target)
    : ComposedSink(width, height, orientation, decodeScale, screen, ComposeFor(width, height, screen), target) {}

ComposedSink::ComposedSink(int width, int height, int orientation, double decodeScale, ScreenSize screen,
                           const ComposeGeometry& geometry, RowSink& target)
    : screen(screen),
      geometry(geometry),
      orientation(orientation),
      decodeScale(decodeScale),
      sideways(SwapsSides(orientation)),
      storedWidth(std::max(sideways ? height : width, 1)),
      storedHeight(std::max(sideways ? width : height, 1)),
      fitStoredWidth(sideways ? geometry.fitHeight : geometry.fitWidth),
      fitStoredHeight(sideways ? geometry.fitWidth : geometry.fitHeight),
      target(target) {
  // A blur this wide leaves nothing finer than a few of its sigmas, so the
  // backdrop is made on a grid of cells of a third of sigma and spread back
  // over the screen between its cells' centres.
  gridStep = std::max(1, static_cast<int>(screen.height / 40.0 / 3));
  const int storedScreenWidth = sideways ? screen.height : screen.width;
  const int storedScreenHeight = sideways ? screen.width : screen.height;
  gridWidth = (storedScreenWidth + gridStep - 1) / gridStep;
  gridHeight = (storedScreenHeight + gridStep - 1) / gridStep;
}

ComposedSink::~ComposedSink() = default;

bool ComposedSink::Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& newPalette) {
  trueColour.Begin(width, bitsPerPixel, newPalette);
  decodedWidth = width;
  decodedHeight = height;
  asItComes = RowsStayRows(orientation);
  return !asItComes || target.Begin(screen.width, screen.height, 24, {});
}

// Built with the first row, on the thread that takes the rows (the filters'
// tables take a millisecond or so): the decoder goes on at once.
void ComposedSink::Prepare() {
  const int width = decodedWidth, height = decodedHeight;
  fitted.Assign(static_cast<size_t>(fitStoredWidth) * static_cast<size_t>(fitStoredHeight) * 3);
  storedRow.resize(static_cast<size_t>(fitStoredWidth) * 3);
  row.resize(static_cast<size_t>(screen.width) * 3);
  blur = std::make_unique<RowByRowBlur>(gridWidth, gridHeight, screen.height / 40.0 / gridStep);
  // A screen column runs along the stored rows, or down the stored columns
  // when the picture is shown sideways; a screen row the other way.
  const size_t gridRow = static_cast<size_t>(gridWidth) * 3;
  const GridLayout grid = sideways ? GridLayout{blur->Blurred(), gridRow, 3, gridHeight, gridWidth}
                                   : GridLayout{blur->Blurred(), 3, gridRow, gridWidth, gridHeight};
  backdropRows = std::make_unique<BackdropRows>(grid, screen, gridStep, FlipsLeftRight(orientation),
                                                FlipsTopBottom(orientation), geometry.fitX,
                                                geometry.fitX + geometry.fitWidth);

  const double fitStepAcross = static_cast<double>(storedWidth) / fitStoredWidth * decodeScale;
  const double fitStepDown = static_cast<double>(storedHeight) / fitStoredHeight * decodeScale;
  const bool ownSize = fitStepAcross == 1.0 && fitStepDown == 1.0 && width == fitStoredWidth && height == fitStoredHeight;
  if (!ownSize) fitting = std::make_unique<Resampler>(
      width, LanczosAxis(width, fitStoredWidth, 0, fitStepAcross), LanczosAxis(height, fitStoredHeight, 0, fitStepDown),
      [this](int y, const float* row) {
        ToSamples(row, storedRow.data(), storedRow.size());
        Place(y, storedRow.data());
      });

  // The part of the cover that the screen shows, seen from the stored
  // picture's side: a mirrored axis cuts from the cover's other end.
  auto backdropAxis = [&](int decoded, int stored, int64_t cover, int64_t crop, int shownLength, bool mirrored,
                          int cells) {
    const double scale = static_cast<double>(stored) / static_cast<double>(cover) * decodeScale;
    const double start = static_cast<double>(mirrored ? cover - crop - shownLength : crop);
    return AreaAxis(decoded, cells, start * scale, gridStep * scale);
  };
  const bool mirroredAcross = sideways ? FlipsTopBottom(orientation) : FlipsLeftRight(orientation);
  const bool mirroredDown = sideways ? FlipsLeftRight(orientation) : FlipsTopBottom(orientation);
  ResampleAxis across = sideways ? backdropAxis(width, storedWidth, geometry.coverHeight, geometry.cropY,
                                                screen.height, mirroredAcross, gridWidth)
                                 : backdropAxis(width, storedWidth, geometry.coverWidth, geometry.cropX,
                                                screen.width, mirroredAcross, gridWidth);
  ResampleAxis down = sideways ? backdropAxis(height, storedHeight, geometry.coverWidth, geometry.cropX,
                                              screen.width, mirroredDown, gridHeight)
                               : backdropAxis(height, storedHeight, geometry.coverHeight, geometry.cropY,
                                              screen.height, mirroredDown, gridHeight);
  backdrop = std::make_unique<Resampler>(width, std::move(across), std::move(down), [this](int y, const float* row) {
    blur->Row(y, row);
  });
}

bool ComposedSink::Row(int y, const uint8_t* pixels) {
  if (stopped) return false;
  if (!backdrop) Prepare();
  pixels = trueColour.Of(pixels);
  if (fitting) {
    fitting->Row(y, pixels);
  } else if (y < fitStoredHeight) {
    Place(y, pixels);
  }
  backdrop->Row(y, pixels);
  if (asItComes) {
    while (nextRow < screen.height && !stopped && Final(nextRow)) HandOn(nextRow);
  }
  return !stopped;
}

bool ComposedSink::Final(int y) const {
  const int fitY = y - geometry.fitY;
  return backdropRows->LastLineOf(y) < blur->RowsBlurred() &&
         (fitY < 0 || fitY >= geometry.fitHeight || fitY < fittedRows);
}

// The fitted picture is kept as the screen shows it, turned as each row comes
// (beside the decode), so that the screen's rows are copied whole at the end.
void ComposedSink::Place(int storedY, const uint8_t* samples) {
  const bool mirroredX = FlipsLeftRight(orientation), mirroredY = FlipsTopBottom(orientation);
  const int shownWidth = geometry.fitWidth, shownHeight = geometry.fitHeight;
  if (!sideways) {
    const int y = mirroredY ? shownHeight - 1 - storedY : storedY;
    fittedRows = storedY + 1;
    uint8_t* row = &fitted[static_cast<size_t>(y) * static_cast<size_t>(shownWidth) * 3];
    if (!mirroredX) {
      std::copy_n(samples, static_cast<size_t>(shownWidth) * 3, row);
      return;
    }
    for (int x = 0; x < shownWidth; ++x) CopyPixel(&samples[static_cast<size_t>(x) * 3], &row[static_cast<size_t>(shownWidth - 1 - x) * 3]);
    return;
  }
  // A stored row is a shown column; the stored columns run down it.
  const int x = mirroredX ? shownWidth - 1 - storedY : storedY;
  for (int storedX = 0; storedX < fitStoredWidth; ++storedX) {
    const int y = mirroredY ? shownHeight - 1 - storedX : storedX;
    CopyPixel(&samples[static_cast<size_t>(storedX) * 3],
              &fitted[(static_cast<size_t>(y) * static_cast<size_t>(shownWidth) + static_cast<size_t>(x)) * 3]);
  }
}

void ComposedSink::HandOn(int y) {
  const ComposeGeometry& g = geometry;
  const bool fitRow = y >= g.fitY && y < g.fitY + g.fitHeight;
  backdropRows->Make(y, fitRow, row.data());
  if (fitRow) {
    const size_t fitRowBytes = static_cast<size_t>(g.fitWidth) * 3;
    std::copy_n(&fitted[static_cast<size_t>(y - g.fitY) * fitRowBytes], fitRowBytes,
                &row[static_cast<size_t>(g.fitX) * 3]);
  }
  stopped = !target.Row(y, row.data());
  nextRow = y + 1;
}

bool ComposedSink::Finish() {
  if (stopped) return false;
  if (!backdrop) Prepare();
  blur->Finish();
  if (!asItComes && !target.Begin(screen.width, screen.height, 24, {})) return false;
  while (nextRow < screen.height && !stopped) HandOn(nextRow);
  return !stopped;
}

}  // namespace quellar
