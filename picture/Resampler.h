#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "picture/RowSink.h"

namespace quellar {

// A run of source pixels averaged into one pixel: the first weighed by
// `firstShare`, the last (when there are two or more) by `lastShare`, every
// one between by 1, and the sum times `scale`.
struct SourceSpan {
  int first = 0;
  int count = 1;
  float firstShare = 1, lastShare = 1;
  float scale = 1;
};

// How one axis is resampled, in two steps: the source pixels an output needs
// are first averaged into `spans` (one each where the step is small), then
// each output pixel weighs a few neighbouring spans. Both tables grow with the
// output and the filter's width, never with the source's length.
struct ResampleAxis {
  int outputLength = 0;
  std::vector<SourceSpan> spans;  // in source order
  int taps = 0;                   // the most spans any output pixel weighs
  std::vector<int> first;         // of each output pixel: its first span
  std::vector<int> count;         // and how many it weighs
  std::vector<float> weights;     // `taps` a pixel, summing to 1
  // Once built: the most spans a source pixel can be part of that are still open.
  int open = 1;

  size_t Footprint() const;  // the bytes its tables hold
  int SourceFirst() const;   // the first source pixel a span reads
  int SourceEnd() const;     // and one past the last
};

// Lanczos-3 (a sinc windowed by a sinc three times as wide), as ImageMagick
// shrinks with by default: widened by the shrink factor, so each output pixel
// averages over every source pixel it covers. Output pixel i spans source
// coordinates start + i * step to start + (i + 1) * step; taps that fall outside
// the source's `sourceLength` pixels are left out and the rest weighted up.
// Where the step is large the source is first averaged in whole boxes of
// pixels, so that the filter weighs a few pixels of each box's size.
ResampleAxis LanczosAxis(int sourceLength, int outputLength, double start, double step);

// The exact area average: each output pixel weighs the source pixels by how
// much of its span they cover (clamped to the source). Cheaper than Lanczos for
// a picture that is blurred far more than its steps afterwards.
ResampleAxis AreaAxis(int sourceLength, int outputLength, double start, double step);

// Resampled samples as bytes: rounded to nearest (halves up) and clamped to 0..255.
void ToSamples(const float* levels, uint8_t* samples, size_t count);

// Resamples 24-bit rows in two passes: each source row across as it comes, then
// down over a ring of the few rows an output row needs, so the source is never
// held whole. Output rows, as floats (blue, green, red), go to `emit` top first.
class Resampler {
 public:
  using Emit = std::function<void(int y, const float* row)>;

  Resampler(int sourceWidth, ResampleAxis across, ResampleAxis down, Emit emit);
  // Source rows of `sourceWidth` pixels in order, from 0.
  void Row(int y, const uint8_t* pixels);
  PictureWindow Reads() const;  // the source pixels it weighs
  size_t Footprint() const;  // the bytes it holds, its tables included

 private:
  void Across(const uint8_t* pixels, float* spans) const;
  void Finished(int span, const float* spans);

  ResampleAxis across;
  ResampleAxis down;
  Emit emit;
  bool plainAcross, plainDown;   // spans of single whole pixels, in a row
  int nextSpan = 0;              // the first span down not yet finished
  int nextOutput = 0;
  size_t spanFloats;             // a row of spans across, four floats each
  size_t rowFloats;              // a row resampled across, three floats a pixel
  std::vector<float> acrossWeights;  // the weights across, each four times over
  std::vector<float> spanRow;    // the source row averaged across
  std::vector<double> sums;      // `down.open` spans down being summed, span j at j % open
  std::vector<float> finished;   // a span down, averaged
  std::vector<float> ring;       // `down.taps` rows resampled across, span j at j % taps
  std::vector<float> output;
};

}  // namespace quellar
