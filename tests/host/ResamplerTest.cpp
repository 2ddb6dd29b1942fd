// The resampler on its own: its tables stay the output's size however long
// the source, and its results match a filter worked out here from its
// definition, over every source pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picture/Resampler.h"

namespace quellar {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Sinc(double x) { return x == 0 ? 1 : std::sin(kPi * x) / (kPi * x); }

// Lanczos-3 widened by the shrink factor, over every source pixel it reaches.
std::vector<double> LanczosReference(const std::vector<uint8_t>& source, int outputLength) {
  const double step = static_cast<double>(source.size()) / outputLength;
  std::vector<double> out;
  for (int i = 0; i < outputLength; ++i) {
    const double centre = (i + 0.5) * step;
    double sum = 0, weights = 0;
    const long low = std::max(0L, static_cast<long>(centre - 3 * step)), high = std::min(static_cast<long>(source.size()), static_cast<long>(centre + 3 * step) + 1);
    for (long s = low; s < high; ++s) {
      const double x = (s + 0.5 - centre) / step;
      const double weight = std::fabs(x) < 3 ? Sinc(x) * Sinc(x / 3) : 0;
      sum += weight * source[static_cast<size_t>(s)];
      weights += weight;
    }
    out.push_back(sum / weights);
  }
  return out;
}

// Each output pixel's share of every source pixel its span covers.
std::vector<double> AreaReference(const std::vector<uint8_t>& source, int outputLength, double start, double step) {
  std::vector<double> out;
  for (int i = 0; i < outputLength; ++i) {
    const double low = start + i * step, high = low + step;
    double sum = 0, covered = 0;
    for (size_t s = 0; s < source.size(); ++s) {
      const double overlap = std::min<double>(s + 1, high) - std::max<double>(s, low);
      if (overlap > 0) {
        sum += overlap * source[s];
        covered += overlap;
      }
    }
    out.push_back(sum / covered);
  }
  return out;
}

// `source` as one column (tall) or one row (wide) of grey pixels, resampled
// along its length; one float an output pixel.
std::vector<float> Resampled(const std::vector<uint8_t>& source, bool tall, ResampleAxis along, size_t* footprint) {
  const int length = static_cast<int>(source.size());
  const int outputLength = along.outputLength;
  std::vector<float> out;
  ResampleAxis one = LanczosAxis(1, 1, 0, 1);
  auto keep = [&](int, const float* row) {
    for (int i = 0; i < (tall ? 1 : outputLength); ++i) out.push_back(row[3 * i]);
  };
  Resampler resampler(tall ? 1 : length, tall ? one : std::move(along), tall ? std::move(along) : one, keep);
  if (tall) {
    for (int y = 0; y < length; ++y) {
      const uint8_t pixel[3] = {source[static_cast<size_t>(y)], source[static_cast<size_t>(y)], source[static_cast<size_t>(y)]};
      resampler.Row(y, pixel);
    }
  } else {
    std::vector<uint8_t> row;
    for (uint8_t sample : source) row.insert(row.end(), {sample, sample, sample});
    resampler.Row(0, row.data());
  }
  *footprint = resampler.Footprint();
  return out;
}

// A wave of ten output pixels' length over a slope, so the filter has
// something to keep at the output's own scale.
std::vector<uint8_t> Wave(size_t length, int outputLength) {
  std::vector<uint8_t> samples(length);
  for (size_t s = 0; s < length; ++s) {
    const double t = (s + 0.5) / static_cast<double>(length);
    samples[s] = static_cast<uint8_t>(std::lround(100 + 60 * t + 80 * std::sin(2 * kPi * t * outputLength / 10)));
  }
  return samples;
}

TEST(ResampleAxis, HoldsTheOutputAndTheFilterNeverTheSourcesLength) {
  const size_t longSide = LanczosAxis(100'000'000, 1080, 0, 100'000'000 / 1080.0).Footprint();
  EXPECT_LT(longSide, size_t{256} << 10);
  for (const int shortLength : {10'000, 1'000'000}) {
    EXPECT_LT(longSide, 2 * LanczosAxis(shortLength, 1080, 0, shortLength / 1080.0).Footprint()) << shortLength;
  }
  // The backdrop's exact average, cut from the middle of a long cover.
  EXPECT_LT(AreaAxis(100'000'000, 120, 40'000'000.0, 1e6 / 3).Footprint(), size_t{16} << 10);
  EXPECT_LT(AreaAxis(100'000'000, 214, 49'999'000.0, 0.01).Footprint(), size_t{16} << 10);
}

TEST(Resampler, AnElongatedSourceMatchesTheFullLanczosWithinALevelInLittleMemory) {
  constexpr int kOutput = 100;
  for (const size_t length : {size_t{300}, size_t{2'000}, size_t{500'000}}) {
    const std::vector<uint8_t> source = Wave(length, kOutput);
    const std::vector<double> expected = LanczosReference(source, kOutput);
    for (const bool tall : {true, false}) {
      size_t footprint = 0;
      const std::vector<float> got =
          Resampled(source, tall, LanczosAxis(static_cast<int>(length), kOutput, 0, static_cast<double>(length) / kOutput), &footprint);
      ASSERT_EQ(got.size(), expected.size());
      for (size_t i = 0; i < got.size(); ++i) {
        // Small shrinks take the filter alone; large ones average boxes of
        // half an output pixel first, which softens the wave a little.
        EXPECT_NEAR(got[i], expected[i], length <= 300 ? 0.01 : 1.0) << length << (tall ? " tall " : " wide ") << i;
      }
      EXPECT_LT(footprint, size_t{64} << 10) << length;
    }
  }
}

TEST(Resampler, TheAreaAverageWeighsEachSourcePixelByTheShareItCovers) {
  std::vector<uint8_t> source(3'000);
  for (size_t s = 0; s < source.size(); ++s) source[s] = static_cast<uint8_t>(s * 7919 % 251);
  const struct {
    int outputLength;
    double start, step;
  } cases[] = {
      {40, 0.0, 75.0},       // whole pixels, and every pixel once
      {37, 512.25, 61.7},    // spans that begin and end inside pixels
      {9, 10.4, 0.3},        // larger than the source: parts of one pixel
      {50, 1234.5, 2.5},     // two pixels and a half
  };
  for (const auto& c : cases) {
    const std::vector<double> expected = AreaReference(source, c.outputLength, c.start, c.step);
    for (const bool tall : {true, false}) {
      size_t footprint = 0;
      const std::vector<float> got =
          Resampled(source, tall, AreaAxis(static_cast<int>(source.size()), c.outputLength, c.start, c.step), &footprint);
      ASSERT_EQ(got.size(), expected.size());
      for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-3) << c.step << " " << i;
    }
  }
}

TEST(Resampler, TheAreaAverageOfWholePixelsIsTheirMean) {
  // 2, 4, 6 | 8, 10, 12 | 14, 16, 18: literal means 4, 10 and 16.
  const std::vector<uint8_t> source = {2, 4, 6, 8, 10, 12, 14, 16, 18};
  size_t footprint = 0;
  EXPECT_EQ(Resampled(source, true, AreaAxis(9, 3, 0, 3), &footprint), (std::vector<float>{4, 10, 16}));
  // Half of 6, all of 8 and 10, half of 12: (3 + 18 + 6) / 3.
  EXPECT_NEAR(Resampled(source, false, AreaAxis(9, 1, 2.5, 3), &footprint)[0], 9.0f, 1e-4f);
}

TEST(Resampler, LevelsBecomeSamplesRoundedHalvesUpAndClamped) {
  // Twenty, so that both the bulk and the tail of the conversion are checked.
  const std::vector<float> levels = {-3, 0.49f, 0.5f, 1.5f, 254.49f, 254.5f, 300, 127.5f, 64.25f, 1e9f,
                                     -1e9f, 2.5f, 99.999f, 0, 255, 17.5f, 200.4f, 0.5f, 254.5f, -0.4f};
  const std::vector<uint8_t> expected = {0, 0, 1, 2, 254, 255, 255, 128, 64, 255, 0, 3, 100, 0, 255, 18, 200, 1, 255, 0};
  std::vector<uint8_t> samples(levels.size());
  ToSamples(levels.data(), samples.data(), levels.size());
  EXPECT_EQ(samples, expected);
}

}  // namespace
}  // namespace quellar
