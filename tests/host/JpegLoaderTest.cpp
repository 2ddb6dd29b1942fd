#include "wallpaper/JpegLoader.h"

#include <gtest/gtest.h>
#include <jerror.h>

#include <cstdlib>

#include "PictureFixtures.h"
#include "core/Exception.h"
#include "platform/memory/MemoryFileSystem.h"
#include "wallpaper/Bitmap.h"

namespace quellar {
namespace {

const std::string kPath = "C:\\P\\photo.jpg";

class JpegLoading : public ::testing::Test {
 protected:
  void Put(std::vector<uint8_t> bytes) { files.AddFile(kPath, std::move(bytes)); }

  std::string ErrorOf(JpegPixels pixels) {
    try {
      LoadJpeg(files, kPath, bitmap, pixels, false);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "(nothing raised)";
  }

  // The pixel's colour as the bitmap stores it (BGR, or a palette index).
  Rgb ColourAt(int x, int y) {
    const uint8_t* row = bitmap.Row(y);
    if (bitmap.BitsPerPixel() == 24) return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    const PaletteEntry& entry = bitmap.palette.at(row[x]);
    return {entry.red, entry.green, entry.blue};
  }

  void ExpectLooksLike(const JpegPicture& picture, int tolerance) {
    for (int y : {0, picture.height / 2, picture.height - 1}) {
      for (int x : {0, picture.width / 2, picture.width - 1}) {
        const Rgb want = ExpectedColour(picture, x, y), got = ColourAt(x, y);
        EXPECT_NEAR(got.red, want.red, tolerance) << x << "," << y;
        EXPECT_NEAR(got.green, want.green, tolerance) << x << "," << y;
        EXPECT_NEAR(got.blue, want.blue, tolerance) << x << "," << y;
      }
    }
  }

  void ExpectZeroPadding() {
    const size_t used = static_cast<size_t>(bitmap.Width()) * bitmap.BitsPerPixel() / 8;
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (size_t i = used; i < bitmap.Stride(); ++i) ASSERT_EQ(bitmap.Row(y)[i], 0) << "row " << y;
    }
  }

  MemoryFileSystem files;
  TBitmap bitmap;
};

TEST_F(JpegLoading, DecodesColourPicturesTo24BitRowsTopRowLast) {
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const JpegPicture picture{37, 21, JpegColour::Rgb, progressive};  // odd width: padded rows
    Put(EncodeJpeg(picture));
    LoadJpeg(files, kPath, bitmap, JpegPixels::Decode, false);
    ASSERT_EQ(bitmap.Width(), 37);
    ASSERT_EQ(bitmap.Height(), 21);
    ASSERT_EQ(bitmap.BitsPerPixel(), 24);
    EXPECT_EQ(bitmap.Stride(), 112u);
    // Stored bottom row first, as a bitmap file keeps them.
    EXPECT_EQ(bitmap.Row(20), bitmap.Pixels());
    ExpectLooksLike(picture, 12);
    ExpectZeroPadding();
  }
}

TEST_F(JpegLoading, GivesGreyPicturesA236LevelPalette) {
  const JpegPicture picture{30, 40, JpegColour::Grey};
  Put(EncodeJpeg(picture));
  LoadJpeg(files, kPath, bitmap, JpegPixels::Decode, false);
  ASSERT_EQ(bitmap.BitsPerPixel(), 8);
  ASSERT_EQ(bitmap.palette.size(), 236u);
  for (int i = 0; i < 236; ++i) {
    const int level = (i * 255 + 235 / 2) / 235;
    EXPECT_EQ(bitmap.palette[i].red, level);
    EXPECT_EQ(bitmap.palette[i].green, level);
    EXPECT_EQ(bitmap.palette[i].blue, level);
  }
  ExpectLooksLike(picture, 12);
  ExpectZeroPadding();
}

TEST_F(JpegLoading, QuantizesForPaletteDisplays) {
  const JpegPicture picture{64, 48, JpegColour::Rgb};
  Put(EncodeJpeg(picture));
  LoadJpeg(files, kPath, bitmap, JpegPixels::Decode, true);
  ASSERT_EQ(bitmap.BitsPerPixel(), 8);
  EXPECT_GT(bitmap.palette.size(), 16u);
  EXPECT_LE(bitmap.palette.size(), 236u);
  ExpectLooksLike(picture, 40);  // dithered
}

TEST_F(JpegLoading, ShowsInvertedCmykAsTheColoursItHolds) {
  const JpegPicture picture{24, 16, JpegColour::Cmyk};
  Put(EncodeJpeg(picture));
  for (bool paletteDisplay : {false, true}) {
    LoadJpeg(files, kPath, bitmap, JpegPixels::Decode, paletteDisplay);
    ASSERT_EQ(bitmap.BitsPerPixel(), 24);
    ExpectLooksLike(picture, 12);
  }
}

TEST_F(JpegLoading, SizeOnlyKeepsTheFullSizeAndNoPixels) {
  for (bool progressive : {false, true}) {
    Put(EncodeJpeg({1000, 600, JpegColour::Rgb, progressive}));
    LoadJpeg(files, kPath, bitmap, JpegPixels::SizeOnly, false);
    EXPECT_EQ(bitmap.Width(), 1000);
    EXPECT_EQ(bitmap.Height(), 600);
    EXPECT_FALSE(bitmap.HasPixels());
  }
}

TEST_F(JpegLoading, AToleratesACutOffFile) {
  std::vector<uint8_t> bytes = EncodeJpeg({200, 100, JpegColour::Rgb});
  bytes.resize(bytes.size() * 2 / 3);
  Put(bytes);
  for (JpegPixels pixels : {JpegPixels::Decode, JpegPixels::SizeOnly}) {
    EXPECT_EQ(ErrorOf(pixels), "(nothing raised)");
    EXPECT_EQ(bitmap.Width(), 200);
  }
}

struct BadFile {
  const char* name;
  std::vector<uint8_t> bytes;
  int code;
};

TEST_F(JpegLoading, BadDataRaisesTheDecodersMessageNumberInBothModes) {
  std::vector<uint8_t> good = EncodeJpeg({64, 64, JpegColour::Rgb});
  std::vector<uint8_t> noFrame(good.begin(), good.begin() + 20);  // markers end before the frame
  std::vector<uint8_t> badPrecision = good;
  for (size_t i = 0; i + 4 < badPrecision.size(); ++i) {
    if (badPrecision[i] == 0xFF && badPrecision[i + 1] == 0xC0) {
      badPrecision[i + 4] = 12;  // sample precision of the frame
      break;
    }
  }
  const BadFile cases[] = {
      {"empty file", {}, JERR_INPUT_EMPTY},
      {"not a JPEG", {'B', 'M', 0, 0, 0, 0}, JERR_NO_SOI},
      {"ends before the frame", noFrame, JERR_NO_IMAGE},
      {"12-bit samples", badPrecision, JERR_BAD_PRECISION},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.bytes);
    const std::string expected = "JPEG error #" + std::to_string(c.code);
    EXPECT_EQ(ErrorOf(JpegPixels::Decode), expected);
    EXPECT_EQ(ErrorOf(JpegPixels::SizeOnly), expected);
  }
}

TEST_F(JpegLoading, AMissingOrLockedFileCannotBeOpened) {
  EXPECT_EQ(ErrorOf(JpegPixels::Decode), "Cannot open file " + kPath);
  Put(EncodeJpeg({8, 8}));
  files.Lock(kPath);
  EXPECT_EQ(ErrorOf(JpegPixels::SizeOnly), "Cannot open file " + kPath);
}

}  // namespace
}  // namespace quellar
