/*
 * Blurs three-float pixels with a separable Gaussian, across each row on arrival and then down.
 * Row pads the incoming row and puts its horizontal sums in a ring, from which Down makes each
 * finished row as soon as its lower neighbours are there. Finish completes what remains, and
 * GaussianBlur drives the same steps over a whole picture.
 */
#include "picture/GaussianBlur.h"

#include <algorithm>
#include <cmath>

namespace quellar {

namespace {

std::vector<float> Kernel(double sigma) {
  // Written as a negation so that NaN also gives the single weight, which leaves the picture
  // unchanged.
  if (!(sigma > 0)) return {1.0f};
  const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
  std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
  double sum = 0;
  for (int k = -radius; k <= radius; ++k) {
    const double weight = std::exp(-0.5 * k * k / (sigma * sigma));
    kernel[static_cast<size_t>(k + radius)] = static_cast<float>(weight);
    sum += weight;
  }
  // Dividing by the sum makes up for the cut-off tails, so a flat area keeps its level.
  for (float& weight : kernel) weight = static_cast<float>(weight / sum);
  return kernel;
}

}  // namespace

RowByRowBlur::RowByRowBlur(int width, int height, double sigma)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      rowFloats(static_cast<size_t>(this->width) * 3),
      kernel(Kernel(sigma)),
      radius(static_cast<int>(kernel.size() / 2)),
      padded(rowFloats + 2 * static_cast<size_t>(radius) * 3),
      across(rowFloats * static_cast<size_t>(std::min(2 * radius + 1, std::max(this->height, 1)))),
      blurred(rowFloats * static_cast<size_t>(this->height)) {}

float* RowByRowBlur::Across(int y) {
  // With radius 3 and 100 rows the ring holds 7, so row 9 overwrites row 2, which no row still to
  // be blurred down reaches.
  return &across[static_cast<size_t>(y % static_cast<int>(across.size() / std::max<size_t>(rowFloats, 1))) * rowFloats];
}

void RowByRowBlur::Row(int y, const float* row) {
  // A repeated or out-of-order row is dropped, as the ring and `rowsCome` rely on strict order.
  if (y != rowsCome || y >= height || width == 0) return;
  // Every sample across is then a plain sum over a stretch of floats.
  const size_t reach = static_cast<size_t>(radius) * 3;
  for (size_t i = 0; i < reach; i += 3) {
    std::copy_n(row, 3, &padded[i]);
    std::copy_n(row + rowFloats - 3, 3, &padded[reach + rowFloats + i]);
  }
  std::copy_n(row, rowFloats, &padded[reach]);
  float* out = Across(y);
  std::fill_n(out, rowFloats, 0.0f);
  for (size_t k = 0; k < kernel.size(); ++k) {
    const float weight = kernel[k];
    const float* in = &padded[k * 3];
    for (size_t j = 0; j < rowFloats; ++j) out[j] += weight * in[j];
  }
  // Counted before the loop tests it: with radius 3 and 100 rows, row 3 releases row 0, and row 99
  // releases rows 96 to 99.
  ++rowsCome;
  // A row is blurred down once the rows it reaches below have come (the last
  // row standing in for those past the edge).
  while (rowsDown < height && std::min(rowsDown + radius, height - 1) < rowsCome) Down(rowsDown++);
}

void RowByRowBlur::Down(int y) {
  float* out = &blurred[static_cast<size_t>(y) * rowFloats];
  std::fill_n(out, rowFloats, 0.0f);
  for (int k = -radius; k <= radius; ++k) {
    // At y = 0 with radius 3, the offsets -3 to 0 all read row 0.
    const int from = std::clamp(y + k, 0, height - 1);
    if (from >= rowsCome) continue;  // black: it adds nothing
    const float* in = Across(from);
    const float weight = kernel[static_cast<size_t>(k + radius)];
    for (size_t j = 0; j < rowFloats; ++j) out[j] += weight * in[j];
  }
}

const std::vector<float>& RowByRowBlur::Finish() {
  while (rowsDown < height) Down(rowsDown++);
  return blurred;
}

void GaussianBlur(std::vector<float>& pixels, int width, int height, double sigma) {
  if (width <= 0 || height <= 0 || sigma <= 0) return;
  RowByRowBlur blur(width, height, sigma);
  const size_t rowFloats = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) blur.Row(y, &pixels[static_cast<size_t>(y) * rowFloats]);
  // `pixels` is only read until here, so no row is blurred from already blurred ones.
  pixels = blur.Finish();
}

}  // namespace quellar
