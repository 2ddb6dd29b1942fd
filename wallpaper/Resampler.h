#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace quellar {

// The source pixels and weights that make each output pixel along one axis.
struct ResampleAxis {
  int outputLength = 0;
  int taps = 0;             // the most source pixels any output pixel takes
  std::vector<int> first;   // of each output pixel: its first source pixel
  std::vector<int> count;   // and how many it takes
  std::vector<float> weights;  // `taps` a pixel, summing to 1
};

// Lanczos-3 (a sinc windowed by a sinc three times as wide), as ImageMagick
// shrinks with by default: widened by the shrink factor, so each output pixel
// averages over every source pixel it covers. Output pixel i spans source
// coordinates start + i * step to start + (i + 1) * step; taps that fall outside
// the source's `sourceLength` pixels are left out and the rest weighted up.
ResampleAxis LanczosAxis(int sourceLength, int outputLength, double start, double step);

// The exact area average: each output pixel weighs the source pixels by how
// much of its span they cover (clamped to the source). Cheaper than Lanczos for
// a picture that is blurred far more than its steps afterwards.
ResampleAxis AreaAxis(int sourceLength, int outputLength, double start, double step);

// Resamples 24-bit rows in two passes: each source row across as it comes, then
// down over a ring of the few rows an output row needs, so the source is never
// held whole. Output rows, as floats (blue, green, red), go to `emit` top first.
class Resampler {
 public:
  using Emit = std::function<void(int y, const float* row)>;

  Resampler(int sourceWidth, ResampleAxis across, ResampleAxis down, Emit emit);
  // Source rows of `sourceWidth` pixels in order, from 0.
  void Row(int y, const uint8_t* pixels);

 private:
  int sourceWidth;
  ResampleAxis across;
  ResampleAxis down;
  Emit emit;
  int nextOutput = 0;
  size_t rowFloats;
  std::vector<float> source;  // the row being resampled, as floats
  std::vector<float> ring;  // `down.taps` rows resampled across, source row y at y % taps
  std::vector<float> output;
};

}  // namespace quellar
