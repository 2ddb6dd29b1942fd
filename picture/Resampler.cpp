/*
 * Scales a picture in one pass over its source rows, across and down separately, keeping only the
 * rows still needed. Each axis is worked out beforehand in two layers: spans that average source
 * pixels, then weights that combine neighbouring spans into an output pixel. Row reduces a source
 * row to its spans across and adds it to the spans open down. A completed span goes to Finished,
 * which weighs it across into a ring of rows and emits each output row whose last span has come.
 * Rows are emitted as floats, and ToSamples turns such floats into bytes.
 */
#include "picture/Resampler.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUELLAR_SSE2 1
#endif

namespace quellar {

namespace {

constexpr double kLobes = 3.0;
// From this step on the source is first averaged in whole boxes of half the
// step, which leaves the filter a step of two to three boxes: its taps, and
// the time each output pixel takes, stay the same however far it shrinks.
constexpr double kBoxedFrom = 4.0;
constexpr double kPi = 3.14159265358979323846;

// The limit at zero is 1; dividing there would give 0/0, and the NaN would spread through the
// pixel's whole weight sum.
double Sinc(double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

double Lanczos3(double x) { return std::fabs(x) < kLobes ? Sinc(x) * Sinc(x / kLobes) : 0.0; }

// A pixel's four floats summed at once: one SSE register where the processor
// has them (every x86-64 has), four floats elsewhere.
// `count` pixels of four floats weighed by `weights`, each weight given four
// times over; two sums in turn, so that one addition need not wait for the last.
#ifdef QUELLAR_SSE2
void WeighPixels(const float* weights, const float* pixels, int count, float* out) {
  __m128 even = _mm_setzero_ps(), odd = _mm_setzero_ps();
  int k = 0;
  for (; k + 2 <= count; k += 2, weights += 8, pixels += 8) {
    even = _mm_add_ps(even, _mm_mul_ps(_mm_loadu_ps(weights), _mm_loadu_ps(pixels)));
    odd = _mm_add_ps(odd, _mm_mul_ps(_mm_loadu_ps(weights + 4), _mm_loadu_ps(pixels + 4)));
  }
  if (k < count) even = _mm_add_ps(even, _mm_mul_ps(_mm_loadu_ps(weights), _mm_loadu_ps(pixels)));
  alignas(16) float all[4];
  _mm_store_ps(all, _mm_add_ps(even, odd));
  // Resampled pixels are packed three floats apart, so storing the spare as well would run into
  // the next pixel or past the row's end.
  std::copy_n(all, 3, out);
}
#else
void WeighPixels(const float* weights, const float* pixels, int count, float* out) {
  float even[4] = {0, 0, 0, 0}, odd[4] = {0, 0, 0, 0};
  int k = 0;
  for (; k + 2 <= count; k += 2, weights += 8, pixels += 8) {
    for (int c = 0; c < 4; ++c) {
      even[c] += weights[c] * pixels[c];
      odd[c] += weights[4 + c] * pixels[4 + c];
    }
  }
  if (k < count) {
    for (int c = 0; c < 4; ++c) even[c] += weights[c] * pixels[c];
  }
  for (int c = 0; c < 3; ++c) out[c] = even[c] + odd[c];
}
#endif

template <typename T>
size_t BytesOf(const std::vector<T>& v) {
  // Capacity, not size: the memory held, used or not.
  return v.capacity() * sizeof(T);
}

// The Lanczos table over `length` units (pixels or boxes), in those units.
void WeighByLanczos(ResampleAxis& axis, int length, double start, double step) {
  const int outputLength = axis.outputLength;
  // Shrinking stretches the filter over the output step; enlarging (a step below 1) keeps it at
  // its natural width, or it could fall between source pixels.
  const double widening = std::max(step, 1.0);
  const double support = kLobes * widening;
  // Room for the widest reach plus one for rounding: a step of 1 gives 7 taps, a step of 2.5 gives
  // 16.
  axis.taps = std::max(1, static_cast<int>(std::ceil(2 * support)) + 1);
  axis.first.resize(static_cast<size_t>(outputLength));
  axis.count.resize(static_cast<size_t>(outputLength));
  axis.weights.assign(static_cast<size_t>(outputLength) * static_cast<size_t>(axis.taps), 0.0f);
  std::vector<double> taps(static_cast<size_t>(axis.taps));
  for (int i = 0; i < outputLength; ++i) {
    // Unit centres lie at halves. With start 0, step 2 and i = 3 the centre is 7; the support of 6
    // then gives low 1 and high 13, twelve units centred from 1.5 to 12.5.
    const double centre = start + (i + 0.5) * step;
    int low = std::max(0, static_cast<int>(std::floor(centre - support + 0.5)));
    int high = std::min(length, static_cast<int>(std::floor(centre + support + 0.5)));
    high = std::min(high, low + axis.taps);
    float* weights = &axis.weights[static_cast<size_t>(i) * static_cast<size_t>(axis.taps)];
    double sum = 0.0;
    for (int s = low; s < high; ++s) sum += taps[static_cast<size_t>(s - low)] = Lanczos3((s + 0.5 - centre) / widening);
    if (high <= low || sum <= 0.0) {
      // Beyond the source's edge: its nearest pixel.
      low = std::clamp(static_cast<int>(std::floor(centre)), 0, std::max(length - 1, 0));
      high = low + 1;
      weights[0] = 1.0f;
    } else {
      // Dividing by the sum makes the weights add up to 1, so a flat colour keeps its level even
      // where the source's edge cuts the filter short.
      for (int s = low; s < high; ++s) weights[s - low] = static_cast<float>(taps[static_cast<size_t>(s - low)] / sum);
    }
    axis.first[static_cast<size_t>(i)] = low;
    axis.count[static_cast<size_t>(i)] = high - low;
  }
}

// Each output pixel takes its own span, whole.
void TakeSpansAsTheyAre(ResampleAxis& axis) {
  axis.taps = 1;
  axis.first.resize(static_cast<size_t>(axis.outputLength));
  for (int i = 0; i < axis.outputLength; ++i) axis.first[static_cast<size_t>(i)] = i;
  axis.count.assign(static_cast<size_t>(axis.outputLength), 1);
  axis.weights.assign(static_cast<size_t>(axis.outputLength), 1.0f);
}

// Spans are in source order, their ends too, so those open at once are
// consecutive and a ring of this many holds them.
int MostOpen(const std::vector<SourceSpan>& spans) {
  int most = 1;
  // Needs no bound check: a span covers at least one pixel, so the loop below stops at span j at
  // the latest. Spans covering pixels 0-1, 1-2 and 3-4 give 2, as the first two share pixel 1.
  size_t oldest = 0;
  for (size_t j = 0; j < spans.size(); ++j) {
    while (spans[oldest].first + spans[oldest].count <= spans[j].first) ++oldest;
    most = std::max(most, static_cast<int>(j - oldest + 1));
  }
  return most;
}

}  // namespace

size_t ResampleAxis::Footprint() const { return BytesOf(spans) + BytesOf(first) + BytesOf(count) + BytesOf(weights); }

int ResampleAxis::SourceFirst() const { return spans.empty() ? 0 : spans.front().first; }

int ResampleAxis::SourceEnd() const {
  int most = 0;
  for (const SourceSpan& span : spans) most = std::max(most, span.first + span.count);
  return most;
}

ResampleAxis LanczosAxis(int sourceLength, int outputLength, double start, double step) {
  ResampleAxis axis;
  axis.outputLength = outputLength;
  // A step of 10 gives boxes of 5 and leaves the filter a step of 2; a step of 5.5 gives boxes of
  // 2 and leaves 2.75.
  const int box = step >= kBoxedFrom ? static_cast<int>(step / 2) : 1;
  const int boxes = std::max((sourceLength + box - 1) / box, 1);
  // The box at the far end may be cut short; the filter still takes it for a whole one.
  WeighByLanczos(axis, boxes, start / box, step / box);
  // Boxes before the first one the filter reads get no span, so `first` is rebased to count from
  // there: from here on it indexes `spans`, not the source.
  const int firstBox = axis.first.empty() ? 0 : axis.first.front();
  int endBox = firstBox + 1;
  for (size_t i = 0; i < axis.first.size(); ++i) {
    axis.first[i] -= firstBox;
    endBox = std::max(endBox, firstBox + axis.first[i] + axis.count[i]);
  }
  for (int b = firstBox; b < endBox; ++b) {
    SourceSpan span;
    // The far box is averaged over the pixels it really has: 11 pixels in boxes of 5 leave a last
    // box of one pixel, with a scale of 1.
    span.first = std::min(b * box, std::max(sourceLength - 1, 0));
    span.count = std::max(std::min(box, sourceLength - span.first), 1);
    span.scale = 1.0f / static_cast<float>(span.count);
    axis.spans.push_back(span);
  }
  axis.open = MostOpen(axis.spans);
  return axis;
}

// Each output pixel is the plain average of the stretch of source it covers, pixels cut by its
// ends counting by the part covered. All the work is in the spans; the weights only pass them on.
ResampleAxis AreaAxis(int sourceLength, int outputLength, double start, double step) {
  ResampleAxis axis;
  axis.outputLength = outputLength;
  const double last = std::max(sourceLength, 1);
  for (int i = 0; i < outputLength; ++i) {
    // A stretch that would pass the far end is moved back inside at full length: with 10 pixels
    // and a step of 2.5, one starting at 9 starts at 7.5 instead.
    const double low = std::clamp(start + i * step, 0.0, last - step > 0 ? last - step : 0.0);
    const double high = std::min(low + step, last);
    SourceSpan span;
    // Keeping `first` below the source's length also keeps the clamp's lower bound on the next
    // line from passing its upper one, which std::clamp does not allow.
    span.first = std::min(static_cast<int>(std::floor(low)), std::max(sourceLength - 1, 0));
    const int end = std::clamp(static_cast<int>(std::ceil(high)), span.first + 1, std::max(sourceLength, 1));
    span.count = end - span.first;
    auto overlap = [&](int s) { return std::max(std::min<double>(s + 1, high) - std::max<double>(s, low), 0.0); };
    const double firstShare = overlap(span.first);
    const double lastShare = span.count > 1 ? overlap(end - 1) : 0.0;
    // The stretch from 2.5 to 5 touches pixels 2 to 4: shares 0.5 and 1 plus one whole pixel
    // between make 2.5, and so a scale of 0.4.
    const double sum = firstShare + lastShare + std::max(span.count - 2, 0);
    if (sum > 0) {
      span.firstShare = static_cast<float>(firstShare);
      span.lastShare = static_cast<float>(lastShare);
      span.scale = static_cast<float>(1.0 / sum);
    } else {
      span.count = 1;
    }
    axis.spans.push_back(span);
  }
  TakeSpansAsTheyAre(axis);
  axis.open = MostOpen(axis.spans);
  return axis;
}

// Rounds to nearest by adding a half and truncating, after limiting to 0 to 255: 127.5 becomes
// 128, -3 becomes 0. The SSE part takes sixteen at a time and the plain loop the rest, by the same
// rule.
void ToSamples(const float* levels, uint8_t* samples, size_t count) {
  size_t i = 0;
#ifdef QUELLAR_SSE2
  const __m128 half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f);
  auto four = [&](size_t at) {
    const __m128 level = _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_loadu_ps(levels + at), half), zero), top);
    return _mm_cvttps_epi32(level);
  };
  for (; i + 16 <= count; i += 16) {
    const __m128i low = _mm_packs_epi32(four(i), four(i + 4)), high = _mm_packs_epi32(four(i + 8), four(i + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < count; ++i) {
    samples[i] = static_cast<uint8_t>(static_cast<int>(std::min(std::max(levels[i] + 0.5f, 0.0f), 255.0f)));
  }
}

namespace {

// True when the spans are single consecutive pixels of weight 1, so that averaging would change
// nothing and can be skipped.
bool Plain(const std::vector<SourceSpan>& spans) {
  for (size_t j = 0; j < spans.size(); ++j) {
    const SourceSpan& s = spans[j];
    if (s.count != 1 || s.firstShare * s.scale != 1.0f || s.first != spans[0].first + static_cast<int>(j)) return false;
  }
  return true;
}

}  // namespace

Resampler::Resampler(int sourceWidth, ResampleAxis acrossAxis, ResampleAxis downAxis, Emit emitRow)
    : across(std::move(acrossAxis)), down(std::move(downAxis)), emit(std::move(emitRow)) {
  (void)sourceWidth;  // the spans across say which pixels each row is read at
  plainAcross = Plain(across.spans);
  plainDown = Plain(down.spans);
  spanFloats = across.spans.size() * 4;
  rowFloats = static_cast<size_t>(across.outputLength) * 3;
  spanRow.resize(spanFloats);
  acrossWeights.resize(across.weights.size() * 4);
  // Each weight is repeated four times, once for each float of a pixel, as WeighPixels multiplies
  // them lane by lane.
  for (size_t i = 0; i < across.weights.size(); ++i) std::fill_n(&acrossWeights[i * 4], 4, across.weights[i]);
  if (!plainDown) {
    sums.resize(spanFloats * static_cast<size_t>(down.open));
    finished.resize(spanFloats);
  }
  // An output row draws on at most `taps` consecutive spans, so that many resampled rows are
  // enough.
  ring.resize(rowFloats * static_cast<size_t>(std::max(down.taps, 1)));
  output.resize(rowFloats);
}

PictureWindow Resampler::Reads() const {
  return {across.SourceFirst(), down.SourceFirst(), across.SourceEnd(), down.SourceEnd()};
}

size_t Resampler::Footprint() const {
  return across.Footprint() + down.Footprint() + BytesOf(acrossWeights) + BytesOf(spanRow) + BytesOf(sums) + BytesOf(finished) +
         BytesOf(ring) + BytesOf(output);
}

// Each span across into four floats (blue, green, red and a spare, so that a
// pixel is worked on at once).
void Resampler::Across(const uint8_t* pixels, float* spans) const {
  const size_t count = across.spans.size();
  if (plainAcross) {
    // `pixels` starts at the source's column 0, even when the spans begin further in.
    const uint8_t* in = pixels + static_cast<size_t>(across.spans.front().first) * 3;
    for (size_t j = 0; j < count; ++j, in += 3, spans += 4) {
      spans[0] = in[0];
      spans[1] = in[1];
      spans[2] = in[2];
      spans[3] = 0;
    }
    return;
  }
  for (size_t j = 0; j < count; ++j, spans += 4) {
    const SourceSpan& span = across.spans[j];
    const uint8_t* in = pixels + static_cast<size_t>(span.first) * 3;
    const uint8_t* lastPixel = in + static_cast<size_t>(span.count - 1) * 3;
    // Whole pixels sum exactly, however many there are.
    uint64_t inner[3] = {0, 0, 0};
    for (const uint8_t* p = in + 3; p < lastPixel; p += 3) {
      inner[0] += p[0];
      inner[1] += p[1];
      inner[2] += p[2];
    }
    for (int c = 0; c < 3; ++c) {
      // With shares 0.5 and 1, scale 0.4 and levels 10, 20, 30 this gives (5 + 20 + 30) * 0.4 =
      // 22. A span of one pixel counts it by its first share alone.
      double sum = span.firstShare * in[c];
      if (span.count > 1) sum += static_cast<double>(inner[c]) + span.lastShare * lastPixel[c];
      spans[c] = static_cast<float>(sum * span.scale);
    }
    spans[3] = 0;
  }
}

// Rows must come in order and without gaps from the first one read: a plain axis counts spans by
// calls, and a sum is only started at its span's first row. Rows above that, or after the last
// output row, are ignored.
void Resampler::Row(int y, const uint8_t* pixels) {
  const int spanCount = static_cast<int>(down.spans.size());
  if (nextOutput >= down.outputLength || nextSpan >= spanCount || y < down.spans[static_cast<size_t>(nextSpan)].first) {
    return;
  }
  Across(pixels, spanRow.data());
  if (plainDown) {
    Finished(nextSpan++, spanRow.data());
    return;
  }
  for (int j = nextSpan; j < spanCount && down.spans[static_cast<size_t>(j)].first <= y; ++j) {
    const SourceSpan& span = down.spans[static_cast<size_t>(j)];
    const int lastRow = span.first + span.count - 1;
    if (y > lastRow) continue;
    // The first row is tested first, so a span of a single row takes its first share, as Across
    // does.
    const double share = y == span.first ? span.firstShare : y == lastRow ? span.lastShare : 1.0;
    const double weight = share * span.scale;
    double* sum = &sums[static_cast<size_t>(j % down.open) * spanFloats];
    // The slot still holds the sum of an earlier, finished span, so the first row overwrites it
    // instead of adding.
    if (y == span.first) {
      for (size_t i = 0; i < spanFloats; ++i) sum[i] = weight * spanRow[i];
    } else {
      for (size_t i = 0; i < spanFloats; ++i) sum[i] += weight * spanRow[i];
    }
  }
  // One source row can end several spans, as when enlarging; they are handed on in order, which
  // the ring relies on.
  while (nextSpan < spanCount) {
    const SourceSpan& span = down.spans[static_cast<size_t>(nextSpan)];
    if (span.first + span.count - 1 > y) break;
    const double* sum = &sums[static_cast<size_t>(nextSpan % down.open) * spanFloats];
    for (size_t i = 0; i < spanFloats; ++i) finished[i] = static_cast<float>(sum[i]);
    Finished(nextSpan++, finished.data());
  }
}

// Span `span` down is complete: resampled across into the ring, it may
// complete output rows.
void Resampler::Finished(int span, const float* spans) {
  // This overwrites the span `taps` before. No waiting output row needs it: such a row ends at
  // this span or later and reaches back fewer than `taps` spans from its end.
  float* resampled = &ring[static_cast<size_t>(span % down.taps) * rowFloats];
  const size_t taps = static_cast<size_t>(across.taps);
  for (int x = 0; x < across.outputLength; ++x) {
    WeighPixels(&acrossWeights[static_cast<size_t>(x) * taps * 4],
                &spans[static_cast<size_t>(across.first[static_cast<size_t>(x)]) * 4], across.count[static_cast<size_t>(x)],
                &resampled[3 * x]);
  }
  // One span may complete several output rows or none; the first row still lacking a later span
  // ends the loop.
  while (nextOutput < down.outputLength) {
    const size_t i = static_cast<size_t>(nextOutput);
    const int first = down.first[i];
    if (first + down.count[i] - 1 > span) break;
    const float* weights = &down.weights[i * static_cast<size_t>(down.taps)];
    const float* top = &ring[static_cast<size_t>(first % down.taps) * rowFloats];
    for (size_t j = 0; j < rowFloats; ++j) output[j] = weights[0] * top[j];
    for (int k = 1; k < down.count[i]; ++k) {
      const float* row = &ring[static_cast<size_t>((first + k) % down.taps) * rowFloats];
      const float weight = weights[k];
      for (size_t j = 0; j < rowFloats; ++j) output[j] += weight * row[j];
    }
    // `output` is reused for the next row, so the receiver must be done with the pointer when it
    // returns. The levels are neither rounded nor limited yet.
    emit(nextOutput, output.data());
    ++nextOutput;
  }
}

}  // namespace quellar
