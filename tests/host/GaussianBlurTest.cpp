#include "picture/GaussianBlur.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quellar {
namespace {

// One bright pixel in a dark row spreads into the Gaussian itself: the weights
// exp(-k²/2σ²) for |k| up to 3σ, summing to 1, worked out by hand here.
TEST(GaussianBlur, SpreadsOnePixelIntoTheNormalisedGaussian) {
  const int width = 21;
  for (double sigma : {1.0, 2.0}) {
    SCOPED_TRACE(sigma);
    std::vector<float> row(static_cast<size_t>(width) * 3, 0.0f);
    row[10 * 3] = row[10 * 3 + 1] = row[10 * 3 + 2] = 1000.0f;
    GaussianBlur(row, width, 1, sigma);
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    double sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += std::exp(-k * k / (2 * sigma * sigma));
    for (int x = 0; x < width; ++x) {
      const int k = x - 10;
      const double expected = std::abs(k) <= radius ? 1000 * std::exp(-k * k / (2 * sigma * sigma)) / sum : 0.0;
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(row[static_cast<size_t>(x) * 3 + c], expected, 1e-2) << x;
    }
  }
}

// Down the columns as across the rows; beyond the edges the edge pixels repeat,
// so a flat picture stays flat and a step keeps its level far from it.
TEST(GaussianBlur, BlursDownAsAcrossAndRepeatsTheEdges) {
  const int width = 3, height = 15;
  std::vector<float> column(static_cast<size_t>(width) * height * 3, 0.0f);
  for (int y = 7; y < height; ++y) {
    for (int i = 0; i < width * 3; ++i) column[static_cast<size_t>(y) * width * 3 + static_cast<size_t>(i)] = 90.0f;
  }
  GaussianBlur(column, width, height, 1.0);
  auto at = [&](int y) { return column[static_cast<size_t>(y) * width * 3 + 4]; };
  EXPECT_NEAR(at(0), 0.0f, 1e-4f);
  EXPECT_NEAR(at(14), 90.0f, 1e-4f);
  // Either side of the step at 6.5, by hand: 90 times the weights of k >= 1, and of k >= 0.
  const double w0 = 1, w1 = std::exp(-0.5), w2 = std::exp(-2.0), w3 = std::exp(-4.5);
  const double sum = w0 + 2 * (w1 + w2 + w3);
  EXPECT_NEAR(at(6), 90 * (w1 + w2 + w3) / sum, 1e-3);
  EXPECT_NEAR(at(7), 90 * (w0 + w1 + w2 + w3) / sum, 1e-3);
}

// A picture cut short (its decoder stopped) is blurred as if its missing rows
// were black: the last rows that came are darkened by those below them.
TEST(GaussianBlur, RowsThatNeverCameCountAsBlack) {
  const int width = 2, height = 12, came = 8;
  std::vector<float> whole(static_cast<size_t>(width) * height * 3, 0.0f);
  std::fill_n(whole.begin(), static_cast<size_t>(width) * came * 3, 60.0f);
  RowByRowBlur blur(width, height, 1.0);
  for (int y = 0; y < came; ++y) blur.Row(y, &whole[static_cast<size_t>(y) * width * 3]);
  const std::vector<float> cut = blur.Finish();
  GaussianBlur(whole, width, height, 1.0);
  ASSERT_EQ(cut.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) EXPECT_FLOAT_EQ(cut[i], whole[i]) << i;
  EXPECT_NEAR(cut[0], 60.0f, 1e-4f);
  EXPECT_LT(cut[static_cast<size_t>(came - 1) * width * 3], 50.0f);
}

}  // namespace
}  // namespace quellar
