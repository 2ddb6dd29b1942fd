/*
 * Blurs a picture of three interleaved floats a pixel, in place. A two-dimensional Gaussian splits
 * into a pass along the rows and one down the columns with the same kernel, so the work per pixel
 * grows with the radius, not with its square.
 */
#include "wallpaper/GaussianBlur.h"

#include <algorithm>
#include <cmath>

namespace quellar {

namespace {

// The curve is cut off at three sigmas: sigma 1.5 gives radius 5 and 11 weights.
std::vector<float> Kernel(double sigma) {
  const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
  std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
  double sum = 0;
  for (int k = -radius; k <= radius; ++k) {
    const double weight = std::exp(-0.5 * k * k / (sigma * sigma));
    kernel[static_cast<size_t>(k + radius)] = static_cast<float>(weight);
    sum += weight;
  }
  // The weights now add up to 1, so a flat area keeps its brightness.
  for (float& weight : kernel) weight = static_cast<float>(weight / sum);
  return kernel;
}

}  // namespace

void GaussianBlur(std::vector<float>& pixels, int width, int height, double sigma) {
  if (width <= 0 || height <= 0 || sigma <= 0) return;
  const std::vector<float> kernel = Kernel(sigma);
  const int radius = static_cast<int>(kernel.size() / 2);
  const size_t rowFloats = static_cast<size_t>(width) * 3;

  // Collects the blurred row, since later pixels still need their left neighbours unblurred.
  std::vector<float> line(rowFloats);
  for (int y = 0; y < height; ++y) {
    float* row = &pixels[static_cast<size_t>(y) * rowFloats];
    for (int x = 0; x < width; ++x) {
      float sum[3] = {0, 0, 0};
      for (int k = -radius; k <= radius; ++k) {
        // Past an edge the edge pixel counts again, so borders do not darken.
        const float* pixel = row + static_cast<size_t>(std::clamp(x + k, 0, width - 1)) * 3;
        const float weight = kernel[static_cast<size_t>(k + radius)];
        for (int c = 0; c < 3; ++c) sum[c] += weight * pixel[c];
      }
      std::copy_n(sum, 3, &line[static_cast<size_t>(x) * 3]);
    }
    std::copy(line.begin(), line.end(), row);
  }

  // The column pass overwrites pixels, so it reads the first pass from a copy.
  const std::vector<float> across = pixels;
  for (int y = 0; y < height; ++y) {
    float* out = &pixels[static_cast<size_t>(y) * rowFloats];
    std::fill_n(out, rowFloats, 0.0f);
    for (int k = -radius; k <= radius; ++k) {
      const float* in = &across[static_cast<size_t>(std::clamp(y + k, 0, height - 1)) * rowFloats];
      const float weight = kernel[static_cast<size_t>(k + radius)];
      for (size_t j = 0; j < rowFloats; ++j) out[j] += weight * in[j];
    }
  }
}

}  // namespace quellar
