// Pictures made for the screen: the resampler, where the composition puts the
// picture and its backdrop, and whole runs on N machines with Windows 7 or later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "PictureFixtures.h"
#include "PngFixtures.h"
#include "TestMachine.h"
#include "picture/ComposedSink.h"
#include "picture/FilledSink.h"
#include "picture/Resampler.h"

namespace quellar {
namespace {

using namespace quellar::testing;

// `source` (width x height, one grey level a pixel) resampled to `outWidth` x
// `outHeight` over the whole picture; one float a pixel (the blue channel).
std::vector<float> Resampled(const std::vector<uint8_t>& source, int width, int height, int outWidth, int outHeight) {
  std::vector<float> out(static_cast<size_t>(outWidth) * outHeight, -1.0f);
  Resampler resampler(width, LanczosAxis(width, outWidth, 0, static_cast<double>(width) / outWidth),
                      LanczosAxis(height, outHeight, 0, static_cast<double>(height) / outHeight),
                      [&](int y, const float* row) {
                        for (int x = 0; x < outWidth; ++x) {
                          EXPECT_FLOAT_EQ(row[3 * x], row[3 * x + 2]);  // every channel alike
                          out[static_cast<size_t>(y) * outWidth + x] = row[3 * x];
                        }
                      });
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = source[static_cast<size_t>(y) * width + x];
    resampler.Row(y, row.data());
  }
  return out;
}

TEST(Resampler, KeepsAFlatPictureFlatUpToItsEdges) {
  for (const auto& [outWidth, outHeight] : {std::pair{7, 5}, std::pair{40, 33}, std::pair{3, 1}}) {
    for (float sample : Resampled(std::vector<uint8_t>(20 * 15, 77), 20, 15, outWidth, outHeight)) {
      EXPECT_NEAR(sample, 77.0f, 1e-3f) << outWidth << "x" << outHeight;
    }
  }
}

TEST(Resampler, ShrinksACheckerboardByHalfToItsAverage) {
  std::vector<uint8_t> board(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) board[static_cast<size_t>(y) * 32 + x] = (x + y) % 2 ? 255 : 0;
  }
  const std::vector<float> half = Resampled(board, 32, 32, 16, 16);
  // Away from the edges every output pixel averages the same number of each;
  // at the edges the filter is cut off and weighted up, which only shifts it a little.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool inner = x >= 2 && x < 14 && y >= 2 && y < 14;
      EXPECT_NEAR(half[static_cast<size_t>(y) * 16 + x], 127.5f, inner ? 0.01f : 20.0f) << x << "," << y;
    }
  }
}

TEST(Resampler, AtTheSameSizeCopiesEveryPixelEdgesIncluded) {
  std::vector<uint8_t> picture(9 * 6);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 37 % 251);
  const std::vector<float> same = Resampled(picture, 9, 6, 9, 6);
  for (size_t i = 0; i < picture.size(); ++i) EXPECT_NEAR(same[i], picture[i], 1e-3f) << i;
}

TEST(Resampler, AnEdgeShrunkStaysWhereItWas) {
  // Left half dark, right half light, shrunk by 4: the middle output pixels
  // straddle the edge evenly, the outer ones are flat.
  std::vector<uint8_t> edge(32 * 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 32; ++x) edge[static_cast<size_t>(y) * 32 + x] = x < 16 ? 0 : 200;
  }
  const std::vector<float> shrunk = Resampled(edge, 32, 4, 8, 1);
  EXPECT_NEAR(shrunk[0], 0.0f, 1e-3f);
  EXPECT_NEAR(shrunk[7], 200.0f, 1e-3f);
  EXPECT_NEAR(shrunk[3] + shrunk[4], 200.0f, 1e-3f);  // symmetric about the edge
  EXPECT_LT(shrunk[3], 100.0f);
}

// What output pixel `i` of `axis` weighs each source pixel by, through its spans.
std::vector<float> SourceWeights(const ResampleAxis& axis, int i, int sourceLength) {
  std::vector<float> weights(static_cast<size_t>(sourceLength));
  const auto output = static_cast<size_t>(i);
  for (int k = 0; k < axis.count[output]; ++k) {
    const SourceSpan& span = axis.spans[static_cast<size_t>(axis.first[output] + k)];
    for (int j = 0; j < span.count; ++j) {
      float share = 1;
      if (j == 0) share = span.firstShare;
      if (j == span.count - 1 && span.count > 1) share = span.lastShare;
      weights[static_cast<size_t>(span.first + j)] += axis.weights[output * axis.taps + k] * share * span.scale;
    }
  }
  return weights;
}

// The area average on its own: each output pixel weighs the source pixels by
// the share of its span they cover.
TEST(AreaAxis, WeighsEachSourcePixelByTheShareOfTheSpanItCovers) {
  const struct {
    const char* name;
    int source, output;
    double start, step;
    std::vector<std::vector<float>> weights;  // of each output pixel, every source pixel's
  } cases[] = {
      {"halved", 4, 2, 0, 2, {{0.5f, 0.5f, 0, 0}, {0, 0, 0.5f, 0.5f}}},
      {"a step and a half", 3, 2, 0, 1.5, {{2 / 3.0f, 1 / 3.0f, 0}, {0, 1 / 3.0f, 2 / 3.0f}}},
      {"from a quarter in", 4, 1, 0.25, 2, {{0.375f, 0.5f, 0.125f, 0}}},
      {"up to the source's end", 3, 2, 1, 2, {{0, 0.5f, 0.5f}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResampleAxis axis = AreaAxis(c.source, c.output, c.start, c.step);
    ASSERT_EQ(axis.outputLength, c.output);
    for (int i = 0; i < c.output; ++i) {
      const std::vector<float>& expected = c.weights[static_cast<size_t>(i)];
      if (expected.empty()) continue;  // past the source: any sound fallback
      const std::vector<float> weights = SourceWeights(axis, i, c.source);
      for (size_t j = 0; j < weights.size(); ++j) EXPECT_NEAR(weights[j], expected[j], 1e-6f) << i << "," << j;
    }
  }
}

// Keeps the rows a sink is given, 24 bits.
class KeptRows : public RowSink {
 public:
  bool Begin(int newWidth, int newHeight, int bits, const std::vector<PaletteEntry>&) override {
    EXPECT_EQ(bits, 24);
    width = newWidth;
    height = newHeight;
    pixels.assign(static_cast<size_t>(width) * height * 3, 0);
    return true;
  }
  bool Row(int y, const uint8_t* row) override {
    std::copy_n(row, static_cast<size_t>(width) * 3, &pixels[static_cast<size_t>(y) * width * 3]);
    return true;
  }
  int width = 0, height = 0;
  Bytes pixels;
};

// `stored` (storedWidth x storedHeight, 24 bits) made for `screen` as a picture
// with the orientation tag `orientation`.
Bytes Composed(const Bytes& stored, int storedWidth, int storedHeight, int orientation, ScreenSize screen) {
  const bool sideways = orientation >= 5;
  KeptRows kept;
  ComposedSink composed(sideways ? storedHeight : storedWidth, sideways ? storedWidth : storedHeight, orientation, 1.0,
                        screen, kept);
  composed.Begin(storedWidth, storedHeight, 24, {});
  for (int y = 0; y < storedHeight; ++y) composed.Row(y, &stored[static_cast<size_t>(y) * storedWidth * 3]);
  EXPECT_TRUE(composed.Finish());
  EXPECT_EQ(kept.width, screen.width);
  return kept.pixels;
}

// A portrait photo on a landscape screen, shown whole over its backdrop, stored
// as each tag says: each composes to what the upright photo does, picture and
// backdrop alike. Red grows to the right, green downwards, and blue marks one
// corner, so any turn or mirror left undone shows. The cover is cut one pixel
// off its middle (256 - 91 rows), so a cut taken from the wrong end shows too.
TEST(ComposedSink, EveryOrientationComposesLikeTheUprightPicture) {
  const int width = 50, height = 80;
  const ScreenSize screen{160, 91};
  Bytes upright(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &upright[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = x < 20 && y < 30 ? 255 : 0;
      p[1] = static_cast<uint8_t>(y * 3);
      p[2] = static_cast<uint8_t>(x * 5);
    }
  }
  const Bytes expected = Composed(upright, width, height, 1, screen);
  for (int orientation = 2; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const bool sideways = orientation >= 5;
    const int storedWidth = sideways ? height : width, storedHeight = sideways ? width : height;
    Bytes stored(upright.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const auto [sx, sy] = StoredPlace(orientation, x, y, storedWidth, storedHeight);
        std::copy_n(&upright[(static_cast<size_t>(y) * width + x) * 3], 3,
                    &stored[(static_cast<size_t>(sy) * storedWidth + sx) * 3]);
      }
    }
    const Bytes composed = Composed(stored, storedWidth, storedHeight, orientation, screen);
    ASSERT_EQ(composed.size(), expected.size());
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const int difference = std::abs(composed[i] - expected[i]);
      if (difference > worst) std::tie(worst, worstAt) = std::tie(difference, i);
    }
    EXPECT_LE(worst, 1) << "at x " << worstAt / 3 % screen.width << ", y " << worstAt / 3 / screen.width;
  }
}

// The backdrop against an independent reference: the photo (dark above, light
// below) scaled to cover the screen, blurred like a Gaussian of sigma = SH/40
// at full resolution and darkened to three quarters. Its edge lies across the
// screen's middle, beside the fitted picture.
TEST(ComposedSink, BlursTheBackdropLikeAGaussianOfAFortiethOfTheScreensHeight) {
  const int width = 40, height = 80;
  const ScreenSize screen{400, 200};  // sigma 5: the picture fits 100 x 200, the cover is 400 x 800
  Bytes picture(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) std::fill_n(&picture[static_cast<size_t>(y) * width * 3], width * 3, y < 40 ? 0 : 200);
  const Bytes composed = Composed(picture, width, height, 1, screen);
  const double sigma = screen.height / 40.0;
  for (int y = 70; y < 130; ++y) {
    // The cover's edge at the screen's middle row, 100: the share of a pixel's
    // blur that falls below it.
    const double below = 0.5 * std::erfc((100 - (y + 0.5)) / (sigma * std::sqrt(2.0)));
    for (int x : {20, 370}) EXPECT_NEAR(composed[(static_cast<size_t>(y) * screen.width + x) * 3], 150 * below, 6) << x << "," << y;
  }
}

TEST(ComposeGeometry, FitsWholeCentredAndCoversFromTheMiddle) {
  const struct {
    const char* name;
    int width, height;
    ScreenSize screen;
    ComposeGeometry expected;
  } cases[] = {
      {"portrait phone photo", 3024, 4032, {1920, 1080}, {810, 1080, 555, 0, 1920, 2560, 0, 740}},
      {"panorama", 4000, 1000, {1920, 1080}, {1920, 480, 0, 300, 4320, 1080, 1200, 0}},
      {"landscape photo on a portrait screen", 4000, 3000, {1080, 1920}, {1080, 810, 0, 555, 2560, 1920, 740, 0}},
      // 5 * 768 / 1536 = 2.5 rounds up to 3; (1024 - 3) / 2 = 510.5 rounds down.
      {"halves round up, offsets down", 5, 1536, {1024, 768}, {3, 768, 510, 0, 1024, 314573, 0, 156902}},
      {"a small picture scaled up", 300, 400, {1024, 768}, {576, 768, 224, 0, 1024, 1365, 0, 298}},
  };
  for (const auto& c : cases) {
    const ComposeGeometry g = ComposeFor(c.width, c.height, c.screen);
    const ComposeGeometry& e = c.expected;
    EXPECT_EQ((std::vector<int64_t>{g.fitWidth, g.fitHeight, g.fitX, g.fitY, g.coverWidth, g.coverHeight, g.cropX, g.cropY}),
              (std::vector<int64_t>{e.fitWidth, e.fitHeight, e.fitX, e.fitY, e.coverWidth, e.coverHeight, e.cropX, e.cropY}))
        << c.name;
  }
}

TEST(ComposeGeometry, DecodesAJpegAtTheSmallestScaleThatStillHoldsTheFittedPicture) {
  EXPECT_EQ(DecodeEighths(4000, 6000, 720, 1080), 2);  // 1000 x 1500; an eighth, 500 x 750, is too small
  EXPECT_EQ(DecodeEighths(6000, 4000, 1080, 720), 2);
  EXPECT_EQ(DecodeEighths(4000, 6000, 500, 750), 1);
  EXPECT_EQ(DecodeEighths(4000, 6000, 501, 750), 2);   // rounded up: 4000 * 1 / 8 = 500 < 501
  EXPECT_EQ(DecodeEighths(4001, 6000, 501, 750), 1);   // 4001 / 8 rounds up to 501
  EXPECT_EQ(DecodeEighths(600, 800, 576, 768), 8);     // scaled up: the full size
  EXPECT_EQ(DecodeEighths(6000, 4500, 1920, 1440), 4);  // 3 eighths would do, but 4 decode faster
  EXPECT_EQ(DecodeEighths(6000, 4500, 3100, 2300), 8);  // and 5 slower than the full size
}

// Whole runs on a small screen of an N machine with Windows 10.
class ComposedRun : public ::testing::Test {
 protected:
  const std::string folder = "C:\\Pics\\";
  static constexpr ScreenSize kScreen{64, 48};

  void SetUp() override {
    SetUpMachine(machine, Kind::N, folder + "Quellar.exe");
    Register(machine, Kind::N);
    machine.screen.size = kScreen;
    machine.version.number = {10, 0};
  }

  std::optional<std::string> Desktop(const char* name) { return machine.registry.String(kHkcu, layout::kDesktopKey, name); }

  const Bytes& Converted() { return machine.files.Get(kConvertedPicture)->bytes; }

  // Width, height and bits of a bitmap file's header.
  static std::vector<int> HeaderOf(const Bytes& bmp) {
    return {bmp[18] | bmp[19] << 8, bmp[22] | bmp[23] << 8, bmp[28]};
  }

  // A 24-bit bottom-up bitmap's pixel, top row 0.
  static Rgb PixelOf(const Bytes& bmp, int x, int y) {
    const int width = bmp[18] | bmp[19] << 8, height = bmp[22] | bmp[23] << 8;
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const uint8_t* p = &bmp[54 + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3];
    return {p[2], p[1], p[0]};
  }

  // The fixture's 30 x 40 picture (blue 128 everywhere) fitted to 36 x 48
  // (30 * 48 / 40) at column (64 - 36) / 2 = 14, over a backdrop of blue 96:
  // three quarters of it. Lanczos rings a little at the picture's edges.
  static void ExpectPortraitOverItsBackdrop(const Bytes& bmp) {
    ASSERT_EQ(HeaderOf(bmp), (std::vector<int>{64, 48, 24}));
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool picture = x >= 14 && x < 50;
        EXPECT_NEAR(PixelOf(bmp, x, y).blue, picture ? 128 : 96, picture ? 8 : 4) << x << "," << y;
      }
    }
  }

  MemoryPlatform machine;
};

TEST_F(ComposedRun, APortraitPhotoIsShownWholeOverItsDarkenedBackdrop) {
  machine.files.AddFile(folder + "tall.jpg", EncodeJpeg({30, 40}));
  StartProgram(machine);

  ASSERT_FALSE(machine.shell.windowShown);
  const Bytes& bmp = Converted();
  ASSERT_EQ(bmp.size(), 54u + 64 * 3 * 48);
  ExpectPortraitOverItsBackdrop(bmp);
  // The picture upright and unmirrored: red grows to the right, green downwards.
  EXPECT_GT(PixelOf(bmp, 48, 24).red, PixelOf(bmp, 15, 24).red + 100);
  EXPECT_GT(PixelOf(bmp, 30, 46).green, PixelOf(bmp, 30, 1).green + 100);
  EXPECT_EQ(Desktop(layout::kWallpaperStyleValue), "10");
  EXPECT_EQ(Desktop(layout::kTileWallpaperValue), "0");
  EXPECT_EQ(machine.desktop.wallpapers, std::vector<std::string>{kConvertedPicture});

  // The same day keeps the picture made for the screen and its style.
  const Bytes before = bmp;
  machine.registry.SetString(kHkcu, layout::kDesktopKey, layout::kWallpaperStyleValue, "x");
  machine.registry.SetString(kHkcu, layout::kDesktopKey, layout::kTileWallpaperValue, "1");
  StartProgram(machine);
  EXPECT_EQ(Converted(), before);
  EXPECT_EQ(Desktop(layout::kWallpaperStyleValue), "10");
  EXPECT_EQ(Desktop(layout::kTileWallpaperValue), "0");
}

TEST_F(ComposedRun, APhotoStoredSidewaysIsComposedAsShown) {
  // Stored 40 x 30 and turned a quarter clockwise: shown 30 x 40, like the portrait above.
  machine.files.AddFile(folder + "turned.jpg", EncodeJpeg({.width = 40, .height = 30, .app1Segments = {ExifBlock(6)}}));
  StartProgram(machine);

  const Bytes& bmp = Converted();
  ExpectPortraitOverItsBackdrop(bmp);
  // Stored rows are shown columns from the right: red (stored across) grows
  // downwards, green (stored down) to the left.
  EXPECT_GT(PixelOf(bmp, 30, 46).red, PixelOf(bmp, 30, 1).red + 100);
  EXPECT_GT(PixelOf(bmp, 15, 24).green, PixelOf(bmp, 48, 24).green + 100);
  EXPECT_EQ(Desktop(layout::kWallpaperStyleValue), "10");
}

TEST_F(ComposedRun, EachConvertedFormatIsComposedInTrueColourOnEveryScreen) {
  machine.screen.bitsPerPixel = 8;
  PngPicture png{.width = 100, .height = 30, .colour = kRgb};
  png.samples.assign(100 * 30 * 3, 200);
  machine.files.AddFile(folder + "wide.png", EncodePng(png));
  machine.files.AddFile(folder + "grey.jpg", EncodeJpeg({.width = 30, .height = 40, .colour = JpegColour::Grey}));
  // Listed as grey.jpg, wide.png; the record steers each new day to the other.
  for (const auto& [name, pick, recorded] : {std::tuple{"grey.jpg", 0, "wide.png"}, std::tuple{"wide.png", 1, "grey.jpg"}}) {
    RecordChoice(machine, folder + recorded, "2001-01-01");
    machine.random.picks = {pick};
    StartProgram(machine);
    ASSERT_EQ(machine.registry.String(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue), folder + name);
    ASSERT_FALSE(machine.shell.windowShown) << name;
    EXPECT_EQ(HeaderOf(Converted()), (std::vector<int>{64, 48, 24})) << name;
    EXPECT_EQ(Desktop(layout::kWallpaperStyleValue), "10") << name;
  }
  // The flat panorama fits 64 x 19 at row 14, over a backdrop of itself at 3/4.
  EXPECT_EQ(PixelOf(Converted(), 10, 20).red, 200);
  EXPECT_EQ(PixelOf(Converted(), 10, 5).red, 150);
}

// Made for the screen, a new choice's PNG is inflated once: the decode counts
// its rows before anything is written, so a short one is refused all the same,
// its temporary file deleted and the old Wallpaper1.bmp kept.
TEST_F(ComposedRun, ANewChoiceOfAPngIsReadOnceAndAShortOneRefusedBeforeAnythingIsWritten) {
  PngPicture tall{.width = 30, .height = 400, .colour = kRgb};
  uint32_t noise = 1;  // incompressible: the pixel data is most of the file
  for (int i = 0; i < 30 * 400 * 3; ++i) tall.samples.push_back((noise = noise * 1103515245 + 12345) >> 24);
  const Bytes png = EncodePng(tall);
  machine.files.AddFile(folder + "tall.png", png);
  StartProgram(machine);
  ASSERT_FALSE(machine.shell.windowShown);
  EXPECT_EQ(HeaderOf(Converted()), (std::vector<int>{64, 48, 24}));
  EXPECT_LT(machine.files.bytesRead, png.size() * 3 / 2);  // the header twice, the pixel data once

  MemoryPlatform fresh;
  SetUpMachine(fresh, Kind::N, folder + "Quellar.exe");
  Register(fresh, Kind::N);
  fresh.screen.size = kScreen;
  fresh.version.number = {10, 0};
  fresh.files.AddFile(kConvertedPicture, {'o', 'l', 'd'});
  PngPicture fourRows{.width = 4, .height = 4, .colour = kRgb, .samples = std::vector<unsigned>(48, 7)};
  fresh.files.AddFile(folder + "tall.png",
                      Joined({PngHeader(4, 100, 8, kRgb), PngChunk("IDAT", PngData(fourRows)), PngChunk("IEND", {})}));
  StartProgram(fresh);
  ExpectErrorBoxThenMainWindow(fresh, "PNG image is not valid.");
  EXPECT_EQ(fresh.files.Get(kConvertedPicture)->bytes, (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(fresh.files.FilesIn(kLocalAppData + "\\Microsoft\\"), std::vector<std::string>{"Wallpaper1.bmp"});
  EXPECT_FALSE(fresh.registry.Value(kHkcu, layout::kGeneralKey, layout::kLastDateValue).has_value());
}

// A PNG picture whose every pixel is its own: red from the column, green
// from the row, blue 40.
Bytes NumberedPng(int width, int height) {
  PngPicture png{.width = width, .height = height, .colour = kRgb};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) png.samples.insert(png.samples.end(), {unsigned(x * 3), unsigned(y * 5), 40u});
  }
  return EncodePng(png);
}

TEST_F(ComposedRun, APictureOfTheScreensShapeFillsItCutFromItsMiddle) {
  // 5:3 on a 4:3 screen: its height fits, 81 - 64 = 17 columns are cut, and
  // the offset -8.5 rounds down to -9: columns 9 to 72 are shown, pixel for pixel.
  machine.files.AddFile(folder + "wide.png", NumberedPng(81, 48));
  StartProgram(machine);
  const Bytes bmp = Converted();
  ASSERT_EQ(HeaderOf(bmp), (std::vector<int>{64, 48, 24}));
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Rgb pixel = PixelOf(bmp, x, y);
      ASSERT_EQ((std::vector<int>{pixel.red, pixel.green, pixel.blue}), (std::vector<int>{(x + 9) * 3, y * 5, 40})) << x << "," << y;
    }
  }
  EXPECT_EQ(Desktop(layout::kWallpaperStyleValue), "10");
  EXPECT_EQ(Desktop(layout::kTileWallpaperValue), "0");

  // The same day keeps it.
  machine.files.AddFile(kConvertedPicture, Bytes{'B', 'M'});
  StartProgram(machine);
  EXPECT_EQ(Converted(), (Bytes{'B', 'M'}));
  EXPECT_EQ(Desktop(layout::kWallpaperStyleValue), "10");
}

TEST_F(ComposedRun, APictureTheScreensSizeIsItsFileAsItIsAndALargerOneIsScaledDown) {
  machine.files.AddFile(folder + "exact.png", NumberedPng(64, 48));
  StartProgram(machine);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(PixelOf(Converted(), x, y).red * 1000 + PixelOf(Converted(), x, y).green, x * 3000 + y * 5);
  }

  // The next day's JPEG, twice the screen's size, is halved, its sides kept:
  // the fixture's colours grow across and down all of it.
  machine.files.Delete(folder + "exact.png");
  machine.files.AddFile(folder + "large.jpg", EncodeJpeg({128, 96}));
  RecordChoice(machine, folder + "exact.png", "2001-01-01");
  StartProgram(machine);
  const Bytes& bmp = Converted();
  ASSERT_EQ(HeaderOf(bmp), (std::vector<int>{64, 48, 24}));
  const JpegPicture fixture{128, 96};
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 47}, std::pair{63, 47}, std::pair{32, 24}}) {
    const Rgb expected = ExpectedColour(fixture, 2 * x, 2 * y), got = PixelOf(bmp, x, y);
    EXPECT_NEAR(got.red, expected.red, 12) << x << "," << y;
    EXPECT_NEAR(got.green, expected.green, 12) << x << "," << y;
  }
}

TEST_F(ComposedRun, ASmallPictureLiesAtItsOwnSizeOverItsBackdrop) {
  // 21 x 15, under half of 64 x 48 on both sides: at (21, 16), (64 - 21) / 2
  // and (48 - 15) / 2 rounded down, pixel for pixel.
  PngPicture png{.width = 21, .height = 15, .colour = kRgb};
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 21; ++x) png.samples.insert(png.samples.end(), {200u, unsigned(100 + (x * 7 + y * 3) % 50), 40u});
  }
  machine.files.AddFile(folder + "small.png", EncodePng(png));
  StartProgram(machine);
  const Bytes& bmp = Converted();
  ASSERT_EQ(HeaderOf(bmp), (std::vector<int>{64, 48, 24}));
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Rgb pixel = PixelOf(bmp, x, y);
      if (x >= 21 && x < 42 && y >= 16 && y < 31) {
        const int px = x - 21, py = y - 16;
        ASSERT_EQ((std::vector<int>{pixel.red, pixel.green, pixel.blue}),
                  (std::vector<int>{200, 100 + (px * 7 + py * 3) % 50, 40})) << x << "," << y;
      } else {
        ASSERT_NEAR(pixel.red, 150, 1) << x << "," << y;  // the backdrop, at three quarters
        ASSERT_NEAR(pixel.blue, 30, 1) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(Desktop(layout::kWallpaperStyleValue), "10");
  EXPECT_EQ(Desktop(layout::kTileWallpaperValue), "0");
}

TEST(FillGeometry, ScalesByTheLargerRatioAndRoundsTheOffsetsDown) {
  const struct {
    const char* name;
    int width, height;
    ScreenSize screen;
    FillGeometry expected;
  } cases[] = {
      {"4:3 photo on a 16:9 screen", 6000, 4500, {1920, 1080}, {1920, 1440, 0, 180}},
      {"5:3 picture on a 4:3 screen, odd cut", 81, 48, {64, 48}, {81, 48, 9, 0}},
      {"even cut", 80, 48, {64, 48}, {80, 48, 8, 0}},
      {"half pixel rounds up", 4, 3, {6, 4}, {6, 5, 0, 1}},  // 3 * 6 / 4 = 4.5
      {"scaled up", 32, 20, {64, 48}, {77, 48, 7, 0}},     // 32 * 48 / 20 = 76.8; -6.5 rounds down
      {"portrait on a portrait screen", 3000, 4000, {1080, 1920}, {1440, 1920, 180, 0}},
      {"the screen's size", 64, 48, {64, 48}, {64, 48, 0, 0}},
  };
  for (const auto& c : cases) {
    const FillGeometry g = FillFor(c.width, c.height, c.screen);
    EXPECT_EQ((std::vector<int64_t>{g.scaledWidth, g.scaledHeight, g.cropX, g.cropY}),
              (std::vector<int64_t>{c.expected.scaledWidth, c.expected.scaledHeight, c.expected.cropX, c.expected.cropY}))
        << c.name;
  }
}

// Counts the rows it is given, and stops after `rowsWanted`.
class CountedRows : public KeptRows {
 public:
  bool Row(int y, const uint8_t* row) override {
    KeptRows::Row(y, row);
    return ++rows < rowsWanted;
  }
  int rows = 0;
  int rowsWanted = 1 << 30;
};

// A filled picture whose rows stay rows reaches its target while it is
// decoded, a turned one only at Finish; rows a short picture never gave are
// black. A target that stops stops the decode.
TEST(FilledSink, HandsRowsOnAsTheyAreMadeWhereTheyStayRows) {
  const Bytes grey(32 * 3, 200);  // a stored row of 32 pixels
  for (int orientation : {1, 2, 6}) {
    SCOPED_TRACE(orientation);
    CountedRows target;
    FilledSink filled(32, 32, orientation, 1.0, {16, 16}, target);
    ASSERT_TRUE(filled.Begin(32, 32, 24, {}));
    for (int y = 0; y < 20; ++y) ASSERT_TRUE(filled.Row(y, grey.data()));
    EXPECT_EQ(target.rows > 0, orientation != 6);
    EXPECT_TRUE(filled.Finish());
    ASSERT_EQ(target.rows, 16);
    if (orientation == 6) continue;
    EXPECT_EQ(target.pixels.front(), 200);
    EXPECT_TRUE(std::all_of(target.pixels.end() - 16 * 3, target.pixels.end(), [](uint8_t v) { return v == 0; }));
  }
  CountedRows stopping;
  stopping.rowsWanted = 1;
  FilledSink filled(32, 32, 1, 1.0, {4, 4}, stopping);
  ASSERT_TRUE(filled.Begin(32, 32, 24, {}));
  bool going = true;
  for (int y = 0; y < 32 && going; ++y) going = filled.Row(y, grey.data());
  EXPECT_FALSE(going);
  EXPECT_FALSE(filled.Finish());
  EXPECT_EQ(stopping.rows, 1);
}

// A composed picture whose rows stay rows reaches its target while it is
// decoded, each row once its part of the picture and of the backdrop is final;
// a turned or upside-down one only at Finish. The same rows either way, and a
// target that stops stops the decode.
TEST(ComposedSink, HandsRowsOnAsTheyAreMadeWhereTheyStayRows) {
  const int width = 40, height = 80;  // a portrait: fitted 32 x 64 over a 128 x 64 screen
  Bytes stored(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<uint8_t>(i * 7 % 251);
  for (int orientation : {1, 2, 3, 6}) {
    SCOPED_TRACE(orientation);
    const bool sideways = orientation >= 5;
    const int storedWidth = sideways ? height : width, storedHeight = sideways ? width : height;
    CountedRows target;
    ComposedSink composed(width, height, orientation, 1.0, {128, 64}, target);
    ASSERT_TRUE(composed.Begin(storedWidth, storedHeight, 24, {}));
    for (int y = 0; y < storedHeight * 3 / 4; ++y) ASSERT_TRUE(composed.Row(y, &stored[static_cast<size_t>(y) * storedWidth * 3]));
    EXPECT_EQ(target.rows > 0, orientation <= 2);
    EXPECT_LT(target.rows, 64);  // the last rows wait for the picture's last rows
    for (int y = storedHeight * 3 / 4; y < storedHeight; ++y) ASSERT_TRUE(composed.Row(y, &stored[static_cast<size_t>(y) * storedWidth * 3]));
    EXPECT_TRUE(composed.Finish());
    EXPECT_EQ(target.rows, 64);
  }
  CountedRows stopping;
  stopping.rowsWanted = 1;
  ComposedSink composed(width, height, 1, 1.0, {128, 64}, stopping);
  ASSERT_TRUE(composed.Begin(width, height, 24, {}));
  bool going = true;
  for (int y = 0; y < height && going; ++y) going = composed.Row(y, &stored[static_cast<size_t>(y) * width * 3]);
  EXPECT_FALSE(going);
  EXPECT_FALSE(composed.Finish());
  EXPECT_EQ(stopping.rows, 1);
}

TEST_F(ComposedRun, BitmapsOutOfTheScreensShapeAreFittedFromWhereTheyLie) {
  machine.files.AddFile(folder + "tall.bmp", Bitmap24(30, 40));
  StartProgram(machine);
  EXPECT_EQ(machine.files.Get(kConvertedPicture), nullptr);
  EXPECT_EQ(machine.desktop.wallpapers, std::vector<std::string>{folder + "tall.bmp"});
  EXPECT_EQ(Desktop(layout::kWallpaperStyleValue), "6");
  EXPECT_EQ(Desktop(layout::kTileWallpaperValue), "0");
}

TEST_F(ComposedRun, WindowsOlderThan7KeepsTheFullSizeConversionAndTheOldStyles) {
  machine.version.number = {6, 0};
  machine.files.AddFile(folder + "tall.jpg", EncodeJpeg({30, 40}));
  StartProgram(machine);
  EXPECT_EQ(HeaderOf(Converted()), (std::vector<int>{30, 40, 24}));
  EXPECT_EQ(Desktop(layout::kWallpaperStyleValue), "0");
  EXPECT_EQ(Desktop(layout::kTileWallpaperValue), std::nullopt);
}

}  // namespace
}  // namespace quellar
