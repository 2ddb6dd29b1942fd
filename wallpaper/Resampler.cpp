/*
 * Resamples a picture in two steps: an axis function works out, for each output pixel, which
 * source pixels it takes and their weights, and Resampler applies one such axis across and one
 * down. Each source row is resampled across into a ring of rows; as soon as the last row an output
 * row needs has arrived, the ring's rows are weighted together and emitted. This relies on source
 * rows coming in order and on no output row taking more than `taps` of them.
 */
#include "wallpaper/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quellar {

namespace {

constexpr double kLobes = 3.0;

// A pixel's three samples and one more, worked on at once (GCC's and Clang's
// vector extension: SSE on x86).
typedef float Samples4 __attribute__((vector_size(16)));
constexpr double kPi = 3.14159265358979323846;

// The quotient is 0/0 at zero, so its limit, 1, is given there.
double Sinc(double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

// Negative between distances 1 and 2, so resampled values can fall below 0 or exceed 255.
double Lanczos3(double x) { return std::fabs(x) < kLobes ? Sinc(x) * Sinc(x / kLobes) : 0.0; }

}  // namespace

ResampleAxis LanczosAxis(int sourceLength, int outputLength, double start, double step) {
  ResampleAxis axis;
  axis.outputLength = outputLength;
  // The kernel is widened only when shrinking; when enlarging (step below 1) it keeps its three
  // pixels to each side.
  const double widening = std::max(step, 1.0);
  const double support = kLobes * widening;
  // A step of 2 gives a support of 6 and 13 taps; a step of 0.5 gives a support of 3 and 7 taps.
  axis.taps = std::max(1, static_cast<int>(std::ceil(2 * support)) + 1);
  axis.first.resize(static_cast<size_t>(outputLength));
  axis.count.resize(static_cast<size_t>(outputLength));
  axis.weights.assign(static_cast<size_t>(outputLength) * static_cast<size_t>(axis.taps), 0.0f);
  for (int i = 0; i < outputLength; ++i) {
    const double centre = start + (i + 0.5) * step;
    // Takes the pixels whose centres, at s + 0.5, lie within the support. With start 0 and step 2,
    // output pixel 5 has its centre at 11 and takes pixels 5 to 16; output pixel 0, centred at 1,
    // is cut at the edge and takes 0 to 6.
    int low = std::max(0, static_cast<int>(std::floor(centre - support + 0.5)));
    int high = std::min(sourceLength, static_cast<int>(std::floor(centre + support + 0.5)));
    // Keeps the weights inside this output pixel's own `taps` slots.
    high = std::min(high, low + axis.taps);
    float* weights = &axis.weights[static_cast<size_t>(i) * static_cast<size_t>(axis.taps)];
    double sum = 0.0;
    // Summed first, so that the weights can be divided by what was really taken, also where the
    // edge cut some off.
    for (int s = low; s < high; ++s) sum += Lanczos3((s + 0.5 - centre) / widening);
    if (high <= low || sum <= 0.0) {
      // Beyond the source's edge: its nearest pixel.
      low = std::clamp(static_cast<int>(std::floor(centre)), 0, std::max(sourceLength - 1, 0));
      high = low + 1;
      weights[0] = 1.0f;
    } else {
      for (int s = low; s < high; ++s) weights[s - low] = static_cast<float>(Lanczos3((s + 0.5 - centre) / widening) / sum);
    }
    axis.first[static_cast<size_t>(i)] = low;
    axis.count[static_cast<size_t>(i)] = high - low;
  }
  return axis;
}

ResampleAxis AreaAxis(int sourceLength, int outputLength, double start, double step) {
  ResampleAxis axis;
  axis.outputLength = outputLength;
  // A span can start and end inside a pixel and so touch one more than its length: with a step of
  // 2.5, the span 0.75 to 3.25 touches four pixels.
  axis.taps = static_cast<int>(std::ceil(step)) + 1;
  axis.first.resize(static_cast<size_t>(outputLength));
  axis.count.resize(static_cast<size_t>(outputLength));
  axis.weights.assign(static_cast<size_t>(outputLength) * static_cast<size_t>(axis.taps), 0.0f);
  const double last = std::max(sourceLength, 1);
  for (int i = 0; i < outputLength; ++i) {
    // A span that would leave the source is slid back inside at full length; one longer than the
    // source starts at 0.
    const double low = std::clamp(start + i * step, 0.0, last - step > 0 ? last - step : 0.0);
    const double high = std::min(low + step, last);
    const int first = std::min(static_cast<int>(std::floor(low)), std::max(sourceLength - 1, 0));
    const int end = std::clamp(static_cast<int>(std::ceil(high)), first + 1, std::min(first + axis.taps, std::max(sourceLength, 1)));
    float* weights = &axis.weights[static_cast<size_t>(i) * static_cast<size_t>(axis.taps)];
    double sum = 0;
    for (int s = first; s < end; ++s) {
      // With start 0 and step 2.5, output pixel 1 spans 2.5 to 5: pixels 2, 3 and 4 are covered by
      // 0.5, 1 and 1, which become weights 0.2, 0.4 and 0.4.
      const double overlap = std::min<double>(s + 1, high) - std::max<double>(s, low);
      weights[s - first] = static_cast<float>(std::max(overlap, 0.0));
      sum += std::max(overlap, 0.0);
    }
    // A span of no length covers nothing; its first pixel then counts whole, and the division
    // below stays defined.
    if (sum <= 0) {
      weights[0] = 1.0f;
      sum = 1;
    }
    for (int s = first; s < end; ++s) weights[s - first] = static_cast<float>(weights[s - first] / sum);
    axis.first[static_cast<size_t>(i)] = first;
    axis.count[static_cast<size_t>(i)] = end - first;
  }
  return axis;
}

Resampler::Resampler(int sourceWidth, ResampleAxis across, ResampleAxis down, Emit emit)
    : sourceWidth(sourceWidth), across(std::move(across)), down(std::move(down)), emit(std::move(emit)) {
  source.resize(static_cast<size_t>(sourceWidth) * 3 + 1);
  // Read through `this->`, since the parameters of the same names have been moved from.
  rowFloats = static_cast<size_t>(this->across.outputLength) * 3;
  ring.resize(rowFloats * static_cast<size_t>(this->down.taps));
  output.resize(rowFloats);
}

void Resampler::Row(int y, const uint8_t* pixels) {
  // Rows above the next output row's first one are skipped, as is everything after the last output
  // row.
  if (nextOutput >= down.outputLength || y < down.first[static_cast<size_t>(nextOutput)]) return;
  // Converted once, not once for every output pixel that takes it; the extra
  // float lets the last pixel be read as four.
  const size_t sourceFloats = static_cast<size_t>(sourceWidth) * 3;
  for (size_t i = 0; i < sourceFloats; ++i) source[i] = pixels[i];
  float* resampled = &ring[static_cast<size_t>(y % down.taps) * rowFloats];
  for (int x = 0; x < across.outputLength; ++x) {
    const float* weights = &across.weights[static_cast<size_t>(x) * static_cast<size_t>(across.taps)];
    const float* in = &source[static_cast<size_t>(across.first[static_cast<size_t>(x)]) * 3];
    // The fourth lane gathers the following pixel's blue, or the spare float, and is dropped
    // below.
    Samples4 sum = {0, 0, 0, 0};
    for (int k = 0; k < across.count[static_cast<size_t>(x)]; ++k, in += 3) {
      Samples4 pixel;
      // Copied, because `in` advances by three floats and so is not always aligned for a vector.
      std::memcpy(&pixel, in, sizeof pixel);
      sum += weights[k] * pixel;
    }
    resampled[3 * x] = sum[0];
    resampled[3 * x + 1] = sum[1];
    resampled[3 * x + 2] = sum[2];
  }
  // A loop, because when enlarging one source row can complete several output rows.
  while (nextOutput < down.outputLength) {
    const size_t i = static_cast<size_t>(nextOutput);
    const int first = down.first[i];
    if (first + down.count[i] - 1 > y) break;
    const float* weights = &down.weights[i * static_cast<size_t>(down.taps)];
    const float* top = &ring[static_cast<size_t>(first % down.taps) * rowFloats];
    // The first row overwrites `output` and the others add to it, so it needs no clearing.
    for (size_t j = 0; j < rowFloats; ++j) output[j] = weights[0] * top[j];
    for (int k = 1; k < down.count[i]; ++k) {
      const float* row = &ring[static_cast<size_t>((first + k) % down.taps) * rowFloats];
      const float weight = weights[k];
      for (size_t j = 0; j < rowFloats; ++j) output[j] += weight * row[j];
    }
    // The receiver must use or copy the row during the call: the next output row reuses the
    // buffer.
    emit(nextOutput, output.data());
    ++nextOutput;
  }
}

}  // namespace quellar
