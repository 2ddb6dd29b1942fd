/*
 * Produces one screen row at a time of a darkened, blurred backdrop from a coarse grid of cells,
 * interpolating first across the screen and then down it. The constructor works out each column's
 * two cells once. Make asks Line for the two grid lines around a row, Line fills in whatever
 * columns of them are still missing through SpreadColumns, and Blend mixes the two into bytes. The
 * spread lines are cached, so a grid line must hold its final levels before a row that reads it is
 * made; LastLineOf tells the caller which line to wait for.
 */
#include "picture/BackdropRows.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUELLAR_SSE2 1
#endif

namespace quellar {

namespace {

// Applied once, as Line loads the cells: a level of 255 becomes 255 * 0.75 * 256 = 48960, which
// fits sixteen bits.
constexpr float kBackdropShade = 0.75f;

}  // namespace

// Measures from pixel centre to cell centre. With a step of 9, pixel 9 lies at 9.5 / 9 - 0.5 =
// 0.56, so it takes cells 0 and 1 with a share of 0.56. Before the first centre and past the last,
// both cells clamp to the edge one, which gives a flat border.
GridSpan SpanOf(int i, int length, bool mirrored, int step, int cells) {
  const double position = (mirrored ? length - (i + 0.5) : i + 0.5) / step - 0.5;
  const double floor = std::floor(position);
  GridSpan span;
  span.low = std::clamp(static_cast<int>(floor), 0, cells - 1);
  span.high = std::clamp(static_cast<int>(floor) + 1, 0, cells - 1);
  span.share = position < 0 ? 0.0f : static_cast<float>(position - floor);
  return span;
}

BackdropRows::BackdropRows(const GridLayout& grid, ScreenSize screen, int step, bool mirroredX, bool mirroredY,
                           int pictureLeft, int pictureRight)
    : grid(grid), screen(screen), step(step), mirroredY(mirroredY) {
  const auto width = static_cast<size_t>(screen.width);
  lowCell.resize(width);
  highCell.resize(width);
  highShare.resize(width);
  for (int x = 0; x < screen.width; ++x) {
    const GridSpan column = SpanOf(x, screen.width, mirroredX, step, grid.cellsAlongX);
    // Offsets count four floats a cell, so that SpreadColumns can load a whole cell into one
    // vector.
    lowCell[static_cast<size_t>(x)] = column.low * 4;
    highCell[static_cast<size_t>(x)] = column.high * 4;
    highShare[static_cast<size_t>(x)] = column.share;
  }
  // Clamping keeps the three parts in order and within the screen; a part may be empty.
  const int left = std::clamp(pictureLeft, 0, screen.width);
  parts[0] = {0, left};
  parts[1] = {left, std::clamp(pictureRight, left, screen.width)};
  parts[2] = {parts[1].to, screen.width};
  for (Spread& line : lines) {
    line.cells.assign(static_cast<size_t>(grid.cellsAlongX) * 4, 0.0f);
    line.samples.assign(width * 3, 0);
  }
}

int BackdropRows::LastLineOf(int y) const {
  const GridSpan span = SpanOf(y, screen.height, mirroredY, step, grid.cellsAlongY);
  return std::max(span.low, span.high);
}

const uint16_t* BackdropRows::Line(int alongY, bool besideThePicture) {
  // Neighbouring lines differ in parity, so fetching the second of a row's pair never evicts the
  // first.
  Spread& line = lines[alongY % 2];
  if (line.at != alongY) {
    line.at = alongY;
    line.partsSpread = 0;
    for (int i = 0; i < grid.cellsAlongX; ++i) {
      const float* cell =
          grid.cells + static_cast<size_t>(i) * grid.strideX + static_cast<size_t>(alongY) * grid.strideY;
      float* shaded = &line.cells[static_cast<size_t>(i) * 4];
      for (int c = 0; c < 3; ++c) shaded[c] = cell[c] * kBackdropShade * 256;
    }
  }
  // Beside the picture, its own columns are never shown.
  for (int part = 0; part < 3; ++part) {
    // A part skipped here is spread later, when a row first needs it, without redoing the sides.
    if ((part == 1 && besideThePicture) || (line.partsSpread & 1 << part)) continue;
    SpreadColumns(line, parts[part].from, parts[part].to);
    line.partsSpread |= 1 << part;
  }
  return line.samples.data();
}

void BackdropRows::SpreadColumns(Spread& line, int from, int to) const {
  // Plain pointers: through the vectors every store would reload them.
  const float* levels = line.cells.data();
  const int* lows = lowCell.data();
  const int* highs = highCell.data();
  const float* shares = highShare.data();
  uint16_t* spread = line.samples.data();
  for (int x = from; x < to; ++x) {
    const float* low = levels + lows[x];
    const float* high = levels + highs[x];
    uint16_t* out = spread + static_cast<size_t>(x) * 3;
#ifdef QUELLAR_SSE2
    const __m128 lowLevels = _mm_loadu_ps(low);
    const __m128 level =
        _mm_add_ps(lowLevels, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(high), lowLevels), _mm_set1_ps(shares[x])));
    const __m128 rounded =
        _mm_min_ps(_mm_max_ps(_mm_add_ps(level, _mm_set1_ps(0.5f)), _mm_setzero_ps()), _mm_set1_ps(65535.0f));
    // Sixteen bits unsigned by way of signed: SSE2 packs only with a sign.
    const __m128i offset = _mm_sub_epi32(_mm_cvttps_epi32(rounded), _mm_set1_epi32(32768));
    // Flipping the top bit undoes the offset: 100 packs as -32668 and comes out as 100 again.
    const __m128i samples = _mm_xor_si128(_mm_packs_epi32(offset, offset), _mm_set1_epi16(-32768));
    if (x + 1 < to) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), samples);  // the fourth is the next pixel's, written next
    } else {
      // Only three samples may be stored here: a fourth would land in the next part, which may
      // already be spread, or past the end of the line.
      alignas(16) uint16_t last[8];
      _mm_store_si128(reinterpret_cast<__m128i*>(last), samples);
      std::copy_n(last, 3, out);
    }
#else
    for (int c = 0; c < 3; ++c) {
      const float level = low[c] + (high[c] - low[c]) * shares[x];
      out[c] = static_cast<uint16_t>(std::clamp(level + 0.5f, 0.0f, 65535.0f));
    }
#endif
  }
}

void BackdropRows::Make(int y, bool besideThePicture, uint8_t* row) {
  const GridSpan span = SpanOf(y, screen.height, mirroredY, step, grid.cellsAlongY);
  // Each line's share in 32768ths, so that a product's top half is the
  // level in 128ths: products that fit sixteen bits, worked on eight at once.
  const uint16_t high = static_cast<uint16_t>(std::lround(span.share * 256) << 7);
  const uint16_t low = static_cast<uint16_t>(32768 - high);
  const uint16_t* above = Line(span.low, besideThePicture);
  const uint16_t* below = Line(span.high, besideThePicture);
  for (int part = 0; part < 3; ++part) {
    if (part == 1 && besideThePicture) continue;
    Blend(above, below, low, high, static_cast<size_t>(parts[part].from) * 3,
          static_cast<size_t>(parts[part].to) * 3, row);
  }
}

void BackdropRows::Blend(const uint16_t* above, const uint16_t* below, uint16_t low, uint16_t high, size_t from,
                         size_t to, uint8_t* row) {
  size_t i = from;
#ifdef QUELLAR_SSE2
  // A share of 32768 turns negative as a short, but the unsigned multiply reads the same bits as
  // 32768.
  const __m128i lows = _mm_set1_epi16(static_cast<short>(low)), highs = _mm_set1_epi16(static_cast<short>(high));
  const __m128i half = _mm_set1_epi16(64);
  auto levels = [&](size_t at) {
    const __m128i top = _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(above + at)), lows);
    const __m128i bottom = _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(below + at)), highs);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(top, bottom), half), 7);
  };
  auto sixteen = [&](size_t at) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&row[at]), _mm_packus_epi16(levels(at), levels(at + 8)));
  };
  for (; i + 16 <= to; i += 16) sixteen(i);
  // The last few again with the sixteen before them, which come out the same.
  if (i < to && to - from >= 16) {
    // Stays within the range because it holds at least sixteen samples: for 0 to 40, the blocks
    // start at 0, 16 and 24.
    sixteen(to - 16);
    i = to;
  }
#endif
  for (; i < to; ++i) {
    const auto top = static_cast<uint16_t>(uint32_t{above[i]} * low >> 16);
    const auto bottom = static_cast<uint16_t>(uint32_t{below[i]} * high >> 16);
    row[i] = static_cast<uint8_t>((top + bottom + 64) >> 7);
  }
}

}  // namespace quellar
