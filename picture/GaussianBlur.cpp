#include "picture/GaussianBlur.h"

#include <algorithm>
#include <cmath>

namespace quellar {

namespace {

std::vector<float> Kernel(double sigma) {
  const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
  std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
  double sum = 0;
  for (int k = -radius; k <= radius; ++k) {
    const double weight = std::exp(-0.5 * k * k / (sigma * sigma));
    kernel[static_cast<size_t>(k + radius)] = static_cast<float>(weight);
    sum += weight;
  }
  for (float& weight : kernel) weight = static_cast<float>(weight / sum);
  return kernel;
}

}  // namespace

void GaussianBlur(std::vector<float>& pixels, int width, int height, double sigma) {
  if (width <= 0 || height <= 0 || sigma <= 0) return;
  const std::vector<float> kernel = Kernel(sigma);
  const int radius = static_cast<int>(kernel.size() / 2);
  const size_t rowFloats = static_cast<size_t>(width) * 3;

  // Each row with its edge pixels repeated `radius` times either side, so
  // that every sample is a plain sum over a stretch of floats.
  const size_t reach = static_cast<size_t>(radius) * 3;
  std::vector<float> padded(rowFloats + 2 * reach);
  for (int y = 0; y < height; ++y) {
    float* row = &pixels[static_cast<size_t>(y) * rowFloats];
    for (size_t i = 0; i < reach; i += 3) {
      std::copy_n(row, 3, &padded[i]);
      std::copy_n(row + rowFloats - 3, 3, &padded[reach + rowFloats + i]);
    }
    std::copy_n(row, rowFloats, &padded[reach]);
    std::fill_n(row, rowFloats, 0.0f);
    for (size_t k = 0; k < kernel.size(); ++k) {
      const float weight = kernel[k];
      const float* in = &padded[k * 3];
      for (size_t j = 0; j < rowFloats; ++j) row[j] += weight * in[j];
    }
  }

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
