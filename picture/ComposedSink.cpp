#include "picture/ComposedSink.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUELLAR_SSE2 1
#endif

#include "picture/OrientedSink.h"

namespace quellar {

namespace {

constexpr float kBackdropShade = 0.75f;

// a * b / c rounded to nearest, halves up.
int64_t ScaledRounded(int64_t a, int64_t b, int64_t c) { return (2 * a * b + c) / (2 * c); }

// A screen pixel's two neighbours on one axis of the backdrop grid, and the
// second one's share.
struct GridSpan {
  int low, high;
  float share;
};

// Screen pixel `i` of `length` along an axis the picture may show mirrored, on
// a grid of `cells` cells of `step` pixels laid from the stored picture's side.
GridSpan SpanOf(int i, int length, bool mirrored, int step, int cells) {
  const double position = (mirrored ? length - (i + 0.5) : i + 0.5) / step - 0.5;
  const double floor = std::floor(position);
  GridSpan span;
  span.low = std::clamp(static_cast<int>(floor), 0, cells - 1);
  span.high = std::clamp(static_cast<int>(floor) + 1, 0, cells - 1);
  span.share = position < 0 ? 0.0f : static_cast<float>(position - floor);
  return span;
}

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

ComposedSink::ComposedSink(int width, int height, int orientation, double decodeScale, ScreenSize screen)
    : ComposedSink(width, height, orientation, decodeScale, screen, ComposeFor(width, height, screen)) {}

ComposedSink::ComposedSink(int width, int height, int orientation, double decodeScale, ScreenSize screen,
                           const ComposeGeometry& geometry)
    : screen(screen),
      geometry(geometry),
      orientation(orientation),
      decodeScale(decodeScale),
      sideways(SwapsSides(orientation)),
      storedWidth(std::max(sideways ? height : width, 1)),
      storedHeight(std::max(sideways ? width : height, 1)),
      fitStoredWidth(sideways ? geometry.fitHeight : geometry.fitWidth),
      fitStoredHeight(sideways ? geometry.fitWidth : geometry.fitHeight) {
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
  fitted.Assign(static_cast<size_t>(fitStoredWidth) * static_cast<size_t>(fitStoredHeight) * 3);
  storedRow.resize(static_cast<size_t>(fitStoredWidth) * 3);
  blur = std::make_unique<RowByRowBlur>(gridWidth, gridHeight, screen.height / 40.0 / gridStep);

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
  return true;
}

bool ComposedSink::Row(int y, const uint8_t* pixels) {
  pixels = trueColour.Of(pixels);
  if (fitting) {
    fitting->Row(y, pixels);
  } else if (y < fitStoredHeight) {
    Place(y, pixels);
  }
  backdrop->Row(y, pixels);
  return true;
}

// The fitted picture is kept as the screen shows it, turned as each row comes
// (beside the decode), so that the screen's rows are copied whole at the end.
void ComposedSink::Place(int storedY, const uint8_t* samples) {
  const bool mirroredX = FlipsLeftRight(orientation), mirroredY = FlipsTopBottom(orientation);
  const int shownWidth = geometry.fitWidth, shownHeight = geometry.fitHeight;
  if (!sideways) {
    const int y = mirroredY ? shownHeight - 1 - storedY : storedY;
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

bool ComposedSink::Finish(RowSink& target) {
  const std::vector<float>& grid = blur->Finish();
  if (!target.Begin(screen.width, screen.height, 24, {})) return false;

  // A screen column runs along the stored rows, or down the stored columns
  // when the picture is shown sideways; a screen row the other way.
  const bool mirroredX = FlipsLeftRight(orientation), mirroredY = FlipsTopBottom(orientation);
  const int cellsAlongX = sideways ? gridHeight : gridWidth;
  const int cellsAlongY = sideways ? gridWidth : gridHeight;
  std::vector<GridSpan> columns(static_cast<size_t>(screen.width));
  for (int x = 0; x < screen.width; ++x) columns[static_cast<size_t>(x)] = SpanOf(x, screen.width, mirroredX, gridStep, cellsAlongX);
  const size_t gridRow = static_cast<size_t>(gridWidth) * 3;
  auto gridAt = [&](int alongX, int alongY, int c) {
    return sideways ? grid[static_cast<size_t>(alongX) * gridRow + static_cast<size_t>(alongY) * 3 + static_cast<size_t>(c)]
                    : grid[static_cast<size_t>(alongY) * gridRow + static_cast<size_t>(alongX) * 3 + static_cast<size_t>(c)];
  };
  // The backdrop along a grid line, spread over the screen's width in 256ths
  // of a level: each screen row then only blends the two lines either side of
  // it, in whole numbers. Lines y and y + 1 are kept at y % 2 and (y + 1) % 2.
  const size_t rowSamples = static_cast<size_t>(screen.width) * 3;
  std::vector<uint16_t> lines[2] = {std::vector<uint16_t>(rowSamples), std::vector<uint16_t>(rowSamples)};
  int lineAt[2] = {-1, -1};
  // Four floats a cell (the fourth unused), so that a pixel is worked on at once.
  std::vector<float> cells(static_cast<size_t>(cellsAlongX) * 4, 0.0f);
  auto line = [&](int alongY) -> const uint16_t* {
    std::vector<uint16_t>& spread = lines[alongY % 2];
    if (lineAt[alongY % 2] == alongY) return spread.data();
    lineAt[alongY % 2] = alongY;
    for (int i = 0; i < cellsAlongX; ++i) {
      for (int c = 0; c < 3; ++c) cells[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)] = gridAt(i, alongY, c) * kBackdropShade * 256;
    }
    for (int x = 0; x < screen.width; ++x) {
      const GridSpan& column = columns[static_cast<size_t>(x)];
      const float* low = &cells[static_cast<size_t>(column.low) * 4];
      const float* high = &cells[static_cast<size_t>(column.high) * 4];
      uint16_t* out = &spread[static_cast<size_t>(x) * 3];
#ifdef QUELLAR_SSE2
      const __m128 lows = _mm_loadu_ps(low);
      const __m128 levels = _mm_add_ps(lows, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(high), lows), _mm_set1_ps(column.share)));
      const __m128 rounded =
          _mm_min_ps(_mm_max_ps(_mm_add_ps(levels, _mm_set1_ps(0.5f)), _mm_setzero_ps()), _mm_set1_ps(65535.0f));
      alignas(16) int32_t samples[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(samples), _mm_cvttps_epi32(rounded));
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint16_t>(samples[c]);
#else
      for (int c = 0; c < 3; ++c) {
        const float level = low[c] + (high[c] - low[c]) * column.share;
        out[c] = static_cast<uint16_t>(std::clamp(level + 0.5f, 0.0f, 65535.0f));
      }
#endif
    }
    return spread.data();
  };
  std::vector<uint8_t> row(rowSamples);
  const ComposeGeometry& g = geometry;

  for (int y = 0; y < screen.height; ++y) {
    const GridSpan span = SpanOf(y, screen.height, mirroredY, gridStep, cellsAlongY);
    // Each line's share in 32768ths, so that a product's top half is the
    // level in 128ths: products that fit sixteen bits, worked on eight at once.
    const uint16_t high = static_cast<uint16_t>(std::lround(span.share * 256) << 7);
    const uint16_t low = static_cast<uint16_t>(32768 - high);
    const uint16_t* above = line(span.low);
    const uint16_t* below = line(span.high);
    auto blend = [&](size_t from, size_t to) {
      size_t i = from;
#ifdef QUELLAR_SSE2
      const __m128i lows = _mm_set1_epi16(static_cast<short>(low)), highs = _mm_set1_epi16(static_cast<short>(high));
      const __m128i half = _mm_set1_epi16(64);
      auto levels = [&](size_t at) {
        const __m128i top = _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(above + at)), lows);
        const __m128i bottom = _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(below + at)), highs);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(top, bottom), half), 7);
      };
      for (; i + 16 <= to; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&row[i]), _mm_packus_epi16(levels(i), levels(i + 8)));
      }
#endif
      for (; i < to; ++i) {
        const auto top = static_cast<uint16_t>(uint32_t{above[i]} * low >> 16);
        const auto bottom = static_cast<uint16_t>(uint32_t{below[i]} * high >> 16);
        row[i] = static_cast<uint8_t>((top + bottom + 64) >> 7);
      }
    };
    const bool fitRow = y >= g.fitY && y < g.fitY + g.fitHeight;
    // The picture covers its own part of the row.
    const size_t skipFrom = fitRow ? static_cast<size_t>(g.fitX) * 3 : rowSamples;
    const size_t skipTo = fitRow ? static_cast<size_t>(g.fitX + g.fitWidth) * 3 : rowSamples;
    blend(0, skipFrom);
    blend(skipTo, rowSamples);
    if (fitRow) {
      std::copy_n(&fitted[static_cast<size_t>(y - g.fitY) * static_cast<size_t>(g.fitWidth) * 3], skipTo - skipFrom, &row[skipFrom]);
    }
    if (!target.Row(y, row.data())) return false;
  }
  return true;
}

}  // namespace quellar
