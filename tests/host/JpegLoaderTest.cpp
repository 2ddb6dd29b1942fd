#include "picture/Bitmap.h"
#include "picture/JpegLoader.h"
#include "picture/PictureLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include <jpeglib.h>
#include <jerror.h>

#include "ErrorOf.h"
#include "PictureFixtures.h"
#include "core/Exception.h"
#include "platform/memory/MemoryFileSystem.h"

namespace quellar {
namespace {

using testing::ErrorOf;

const std::string kPath = "C:\\P\\photo.jpg";

class JpegLoading : public ::testing::Test {
 protected:
  void Put(Bytes bytes) { files.AddFile(kPath, std::move(bytes)); }

  std::string CheckError() {
    return ErrorOf([&] {
      CheckJpeg(files, kPath);
    });
  }
  std::string DecodeError() {
    return ErrorOf([&] {
      CollectedPicture picture;
      DecodeJpeg(files, kPath, false, picture);
    });
  }

  CollectedPicture Decode(bool paletteDisplay = false) {
    CollectedPicture picture;
    EXPECT_TRUE(DecodeJpeg(files, kPath, paletteDisplay, picture));
    return picture;
  }

  static void ExpectLooksLike(const CollectedPicture& got, const JpegPicture& picture, int tolerance) {
    ASSERT_EQ(got.width, picture.width);
    ASSERT_EQ(static_cast<int>(got.rows.size()), picture.height);
    for (int y : {0, picture.height / 2, picture.height - 1}) {
      for (int x : {0, picture.width / 2, picture.width - 1}) {
        const Rgb want = ExpectedColour(picture, x, y), seen = got.ColourAt(x, y);
        EXPECT_NEAR(seen.red, want.red, tolerance) << x << "," << y;
        EXPECT_NEAR(seen.green, want.green, tolerance) << x << "," << y;
        EXPECT_NEAR(seen.blue, want.blue, tolerance) << x << "," << y;
      }
    }
  }

  MemoryFileSystem files;
};

TEST_F(JpegLoading, ChecksThePictureAndKeepsItsFullSizeAndSource) {
  for (bool progressive : {false, true}) {
    Put(EncodeJpeg({1000, 600, JpegColour::Rgb, progressive}));
    TBitmap bitmap;
    PictureSource source;
    source.path = kPath;
    source.paletteDisplay = true;
    CheckPicture(files, source, Turn::Upright, bitmap);
    EXPECT_EQ(bitmap.Width(), 1000);
    EXPECT_EQ(bitmap.Height(), 600);
    ASSERT_NE(bitmap.Source(), nullptr);
    EXPECT_EQ(bitmap.Source()->path, kPath);
    EXPECT_TRUE(bitmap.Source()->paletteDisplay);
  }
}

TEST_F(JpegLoading, DecodesColourPicturesTo24BitRowsTopFirst) {
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const JpegPicture picture{37, 21, JpegColour::Rgb, progressive};
    Put(EncodeJpeg(picture));
    const CollectedPicture got = Decode();
    EXPECT_EQ(got.bitsPerPixel, 24);
    EXPECT_TRUE(got.palette.empty());
    ExpectLooksLike(got, picture, 12);
  }
}

TEST_F(JpegLoading, GivesGreyPicturesA236LevelPalette) {
  const JpegPicture picture{30, 40, JpegColour::Grey};
  Put(EncodeJpeg(picture));
  for (bool paletteDisplay : {false, true}) {
    const CollectedPicture got = Decode(paletteDisplay);
    ASSERT_EQ(got.bitsPerPixel, 8);
    ASSERT_EQ(got.palette.size(), 236u);
    for (int i = 0; i < 236; ++i) {
      const int level = (i * 255 + 235 / 2) / 235;
      EXPECT_EQ(got.palette[i].red, level);
      EXPECT_EQ(got.palette[i].green, level);
      EXPECT_EQ(got.palette[i].blue, level);
    }
    ExpectLooksLike(got, picture, 12);
  }
}

TEST_F(JpegLoading, QuantizesForPaletteDisplays) {
  const JpegPicture picture{64, 48, JpegColour::Rgb};
  Put(EncodeJpeg(picture));
  const CollectedPicture got = Decode(true);
  ASSERT_EQ(got.bitsPerPixel, 8);
  EXPECT_GT(got.palette.size(), 16u);
  EXPECT_LE(got.palette.size(), 236u);
  ExpectLooksLike(got, picture, 40);  // dithered
}

TEST_F(JpegLoading, ShowsInvertedCmykAsTheColoursItHolds) {
  const JpegPicture picture{24, 16, JpegColour::Cmyk};
  Put(EncodeJpeg(picture));
  for (bool paletteDisplay : {false, true}) {
    const CollectedPicture got = Decode(paletteDisplay);
    EXPECT_EQ(got.bitsPerPixel, 24);
    ExpectLooksLike(got, picture, 12);
  }
}

TEST_F(JpegLoading, ToleratesACutOffFile) {
  Bytes bytes = EncodeJpeg({200, 100, JpegColour::Rgb});
  Put(Truncated(bytes, bytes.size() * 2 / 3));
  EXPECT_EQ(CheckError(), "(nothing raised)");
  EXPECT_EQ(Decode().rows.size(), 100u);
}

// A segment claiming more bytes than the file has left is skipped to the end
// once, not read two bytes of the fake end marker at a time.
TEST_F(JpegLoading, ASkipPastTheEndStopsThere) {
  Put({0xFF, 0xD8, 0xFF, 0xE2, 0xFF, 0xFF, 'x'});  // an APP2 segment of 65533 bytes, cut off
  EXPECT_NE(CheckError(), "(nothing raised)");
  EXPECT_LT(files.reads, 10u);
}

TEST_F(JpegLoading, StopsWhenTheSinkSaysSo) {
  Put(EncodeJpeg({64, 64}));
  CollectedPicture picture;
  picture.rowsWanted = 10;
  EXPECT_FALSE(DecodeJpeg(files, kPath, false, picture));
  EXPECT_EQ(picture.rows.size(), 10u);
}

// Reads only a window of the picture, each row it is given kept by its number.
JpegPicture Coded(JpegPicture picture, bool arithmetic, int restartInterval) {
  picture.arithmetic = arithmetic;
  picture.restartInterval = restartInterval;
  return picture;
}

struct WindowedPicture : RowSink {
  bool Begin(int w, int h, int, const std::vector<PaletteEntry>&) override {
    width = w, height = h;
    window = {2 * block, 2 * block, 6 * block, 6 * block};
    return true;
  }
  bool Row(int y, const uint8_t* pixels) override {
    rows[y].assign(pixels, pixels + static_cast<size_t>(width) * 3);
    return true;
  }
  PictureWindow Needs() const override { return window; }

  // The sides lie on boundaries of the largest blocks, where a part cut
  // without care would show its own edges.
  int block = 16;
  int width = 0, height = 0;
  PictureWindow window;
  std::map<int, Bytes> rows;
};

// Decodes the picture at `eighths` whole and through `part`'s window: every row
// of the window comes out as in the whole decode.
void ExpectWindowAsWhole(FileSystem& files, int eighths, WindowedPicture& part) {
  CollectedPicture whole;
  ASSERT_TRUE(DecodeJpeg(files, kPath, false, whole, eighths));
  ASSERT_TRUE(DecodeJpeg(files, kPath, false, part, eighths));
  const PictureWindow& w = part.window;
  for (int y = w.top; y < w.bottom; ++y) {
    ASSERT_EQ(part.rows.count(y), 1u) << "row " << y;
    const auto wanted = whole.rows.at(y).begin() + 3 * w.left, given = part.rows[y].begin() + 3 * w.left;
    EXPECT_TRUE(std::equal(wanted, wanted + 3 * (w.right - w.left), given)) << "row " << y;
  }
}

// The rows and columns the sink reads come out as in a whole decode; what lies
// well outside them is left out.
TEST_F(JpegLoading, DecodesOnlyTheWindowTheSinkReadsAsAWholeDecodeWould) {
  const JpegPicture pictures[] = {
      {203, 157, JpegColour::Rgb, false, 2, 2, true}, {203, 157, JpegColour::Rgb, false, 2, 1, true},
      {203, 157, JpegColour::Rgb, false, 1, 2, true}, {203, 157, JpegColour::Rgb, false, 1, 1, true},
      {203, 157, JpegColour::Rgb, true, 2, 2, true},  {203, 157, JpegColour::Cmyk, false, 1, 1, true},
      // Sampled 4:1:0 and 2x4, whose colour planes libjpeg-turbo's crop left empty
      // from the window's middle on at 4/8 and 2/8; and the others phones and
      // scanners write, progressive too (a window cut on both sides once never ended).
      {203, 157, JpegColour::Rgb, false, 4, 2, true}, {203, 157, JpegColour::Rgb, true, 4, 2, true},
      {203, 257, JpegColour::Rgb, false, 2, 4, true}, {203, 257, JpegColour::Rgb, true, 2, 4, true},
      {203, 157, JpegColour::Rgb, false, 4, 1, true}, {203, 257, JpegColour::Rgb, false, 1, 4, true},
      {203, 157, JpegColour::Rgb, false, 3, 1, true}, {203, 157, JpegColour::Rgb, true, 1, 2, true},
      // Arithmetic coding, and restart markers, which a skip must count.
      Coded({203, 157, JpegColour::Rgb, false, 2, 2, true}, true, 0),
      Coded({203, 157, JpegColour::Rgb, true, 2, 1, true}, true, 0),
      Coded({203, 157, JpegColour::Rgb, false, 2, 2, true}, false, 3),
      Coded({203, 257, JpegColour::Rgb, false, 2, 4, true}, false, 5),
      Coded({203, 157, JpegColour::Rgb, false, 4, 2, true}, true, 2),
  };
  for (const JpegPicture& picture : pictures) {
    Put(EncodeJpeg(picture));
    for (int eighths : {8, 4, 2, 1}) {
      SCOPED_TRACE(::testing::Message() << picture.lumaAcross << "x" << picture.lumaDown << " progressive "
                                      << picture.progressive << " arithmetic " << picture.arithmetic << " restarts "
                                      << picture.restartInterval << " colour " << static_cast<int>(picture.colour)
                                      << " at " << eighths << "/8");
      WindowedPicture part;
      // Past a block of margin above: taller blocks need a window further down.
      part.block = std::max(2, picture.lumaDown) * eighths;
      ExpectWindowAsWhole(files, eighths, part);
      const PictureWindow& w = part.window;
      // Past the margin (a block, two in a progressive file), nothing is decoded.
      const int margin = (picture.progressive ? 2 : 1) * picture.lumaDown * eighths;
      if (w.top > margin) EXPECT_EQ(part.rows.count(0), 0u);
      if (part.height - w.bottom > margin) EXPECT_EQ(part.rows.count(part.height - 1), 0u);
    }
  }
}

// A file cut short (a partial download): a progressive one's blocks are
// smoothed from two blocks around, and the window's edges must not show it;
// the others end where their data ends, as a whole decode ends them.
TEST_F(JpegLoading, AFileCutShortDecodesItsWindowAsAWholeDecodeWould) {
  const JpegPicture pictures[] = {
      {203, 157, JpegColour::Rgb, true, 2, 2, true},
      {203, 157, JpegColour::Rgb, false, 2, 2, true},
      Coded({203, 157, JpegColour::Rgb, false, 2, 2, true}, true, 0),
      Coded({203, 157, JpegColour::Rgb, false, 2, 2, true}, false, 3),
  };
  for (const JpegPicture& picture : pictures) {
    const Bytes full = EncodeJpeg(picture);
    for (const size_t kept : {full.size() / 3, full.size() / 2, full.size() * 3 / 4}) {
      Put(Truncated(full, kept));
      for (int eighths : {8, 4, 2, 1}) {
        SCOPED_TRACE(::testing::Message() << "progressive " << picture.progressive << " arithmetic "
                                          << picture.arithmetic << " restarts " << picture.restartInterval << ", "
                                          << kept << " bytes at " << eighths << "/8");
        WindowedPicture part;
        part.block = 2 * eighths;
        ExpectWindowAsWhole(files, eighths, part);
      }
    }
  }
}

TEST_F(JpegLoading, BadDataRaisesTheDecodersMessageNumberInBothPasses) {
  const Bytes good = EncodeJpeg({64, 64, JpegColour::Rgb});
  Bytes badPrecision = good;
  for (size_t i = 0; i + 4 < badPrecision.size(); ++i) {
    if (badPrecision[i] == 0xFF && badPrecision[i + 1] == 0xC0) {
      badPrecision[i + 4] = 12;  // sample precision of the frame
      break;
    }
  }
  const std::pair<Bytes, int> cases[] = {
      {{}, JERR_INPUT_EMPTY},
      {{'B', 'M', 0, 0, 0, 0}, JERR_NO_SOI},
      {Truncated(good, 20), JERR_NO_IMAGE},  // the markers end before the frame
      {badPrecision, JERR_BAD_PRECISION},
  };
  for (const auto& [bytes, code] : cases) {
    Put(bytes);
    const std::string expected = "JPEG error #" + std::to_string(code);
    EXPECT_EQ(CheckError(), expected);
    EXPECT_EQ(DecodeError(), expected);
  }
}

TEST_F(JpegLoading, AMissingOrLockedFileCannotBeOpened) {
  EXPECT_EQ(CheckError(), "Cannot open file " + kPath);
  Put(EncodeJpeg({8, 8}));
  files.Lock(kPath);
  EXPECT_EQ(CheckError(), "Cannot open file " + kPath);
  EXPECT_EQ(DecodeError(), "Cannot open file " + kPath);
}

}  // namespace
}  // namespace quellar
