// Photos shown upright: the Exif orientation tag, and the sink that turns the
// decoded picture by it on its way into the bitmap file.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>

#include "PictureFixtures.h"
#include "picture/ExifOrientation.h"
#include "picture/JpegLoader.h"
#include "picture/OrientedSink.h"
#include "platform/memory/MemoryFileSystem.h"

namespace quellar {
namespace {

int OrientationOf(const Bytes& block) { return ExifOrientation(block.data(), block.size()); }

// An unreadable block also gives 1, so the values 2 to 8 are what show that the tag was really
// found. Both byte orders matter because the same value is stored as 06 00 in Intel order and 00
// 06 in Motorola order.
TEST(ExifOrientation, ReadsEveryValueInBothByteOrders) {
  for (ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola}) {
    for (int value = 1; value <= 8; ++value) EXPECT_EQ(OrientationOf(ExifBlock(value, order)), value);
  }
}

TEST(ExifOrientation, LeavesThePictureAsStoredForOddValuesAndMalformedBlocks) {
  // It says 6, so an answer of 1 for a block made from it shows that the altered part was noticed.
  const Bytes intact = ExifBlock(6);
  const Bytes noTag = ExifBlock(0);
  // Numbers are put in Intel order here, so 0x4D49 at 6 becomes the bytes "IM", neither "II" nor
  // "MM". Forty entries of 12 bytes would need 480 bytes where the whole block has 48. The loop
  // case sends the next-IFD pointer back to offset 8, the first IFD itself, so a reader that
  // followed it without a limit would never return.
  const struct {
    const char* name;
    Bytes block;
  } cases[] = {
      {"no orientation tag", noTag},
      {"value 0", With16(intact, kExifOrientationType + 6, 0)},
      {"value 9", With16(intact, kExifOrientationType + 6, 9)},
      {"value 0xFFFF", With16(intact, kExifOrientationType + 6, 0xFFFF)},
      {"not an Exif block", Bytes(intact.begin() + 6, intact.end())},
      {"Exif header alone", Bytes(intact.begin(), intact.begin() + 6)},
      {"unknown byte order", With16(intact, 6, 0x4D49)},
      {"wrong TIFF magic", With16(intact, 8, 43)},
      {"first IFD past the segment", With32(intact, kExifIfdOffset, 0x7FFFFFF0)},
      {"first IFD offset that wraps", With32(intact, kExifIfdOffset, 0xFFFFFFFF)},
      {"entry count overruns the segment", With16(intact, kExifEntryCount, 40)},
      {"cut inside the orientation entry", Bytes(intact.begin(), intact.begin() + kExifOrientationType + 4)},
      {"wrong type (LONG)", With16(intact, kExifOrientationType, 4)},
      {"wrong type (ASCII)", With16(intact, kExifOrientationType, 2)},
      {"two values", With32(intact, kExifOrientationType + 2, 2)},
      // The next-IFD pointer of a one-entry IFD follows its entry, at 28.
      {"IFDs in a loop, no tag", With32(noTag, 28, 8)},
  };
  for (const auto& c : cases) EXPECT_EQ(OrientationOf(c.block), 1) << c.name;
}

// A picture assembled from whatever the turned rows and runs put where, one
// letter a pixel ('.' where nothing came), every byte of a pixel checked.
class ShownPicture : public RunSink {
 public:
  // The '.' fill serves two checks: a place that gets no pixel stays visible in Text(), and a
  // place that gets two is caught in Run.
  bool Begin(int w, int h, int bits, const std::vector<PaletteEntry>&) override {
    width = w, height = h, pixelBytes = bits / 8;
    cells.assign(static_cast<size_t>(w) * h, '.');
    return true;
  }
  // A whole row is a run from column 0, so both ways of delivering pixels pass the same checks.
  bool Row(int y, const uint8_t* pixels) override { return Run(y, 0, pixels, width); }
  bool Run(int y, int x, const uint8_t* pixels, int count) override {
    EXPECT_TRUE(y >= 0 && y < height && x >= 0 && x + count <= width) << y << "," << x << "+" << count;
    for (int i = 0; i < count; ++i) {
      const uint8_t* p = pixels + static_cast<size_t>(i) * pixelBytes;
      // A 24-bit pixel for 'a' arrives as 'a', 'b', 'c'. Turning must move pixels as units, so a
      // sink that reversed a row byte by byte would fail here. At 8 bits there is only p[0] and
      // the loop does nothing.
      for (int b = 1; b < pixelBytes; ++b) EXPECT_EQ(p[b], p[0] + b) << "pixel bytes out of order";
      char& cell = cells[static_cast<size_t>(y) * width + x + i];
      EXPECT_EQ(cell, '.') << "written twice";
      cell = static_cast<char>(p[0]);
    }
    return true;
  }
  // Rows joined by "/".
  std::string Text() const {
    std::string text;
    for (int y = 0; y < height; ++y) text += (y ? "/" : "") + cells.substr(static_cast<size_t>(y) * width, width);
    return text;
  }

 private:
  int width = 0, height = 0, pixelBytes = 0;
  std::string cells;
};

// The stored picture "abc/def", each pixel its letter (then letter+1, letter+2).
std::string Turned(int orientation, int bitsPerPixel, size_t bandBytes) {
  // The sink under test sits between the made-up rows and `shown`, which records what comes out.
  // Band size may change how the work is divided but not the text returned.
  ShownPicture shown;
  OrientedSink sink(orientation, shown, bandBytes);
  EXPECT_TRUE(sink.Begin(3, 2, bitsPerPixel, {}));
  for (int y = 0; y < 2; ++y) {
    Bytes row;
    for (int x = 0; x < 3; ++x) {
      // Row 1, column 0 takes letter 3, 'd', stored as 'd' alone at 8 bits or as 'd', 'e', 'f' at
      // 24 bits.
      for (int b = 0; b < bitsPerPixel / 8; ++b) row.push_back(static_cast<uint8_t>("abcdef"[3 * y + x] + b));
    }
    EXPECT_TRUE(sink.Row(y, row.data()));
  }
  // Nothing tells the sink that the picture has ended, so it must have passed on its last band by
  // the time the last Row returns.
  return shown.Text();
}

// Orientation 6 shows the picture as "da/eb/fc": its top left pixel is 'd', the bottom left one as
// stored, and the stored first column, read upwards, becomes the top row.
TEST(OrientedSink, TurnsAndMirrorsAsTheExifStandardDefines) {
  const std::map<int, std::string> shown = {
      {2, "cba/fed"},     // mirrored left-right
      {3, "fed/cba"},     // turned 180°
      {4, "def/abc"},     // mirrored top-bottom
      {5, "ad/be/cf"},    // transposed
      {6, "da/eb/fc"},    // turned 90° clockwise
      {7, "fc/eb/da"},    // transversed
      {8, "cf/be/ad"},    // turned 90° counter-clockwise
  };
  for (const auto& [orientation, want] : shown) {
    for (int bits : {8, 24}) {
      // A band of one row, of a row and a half, and of the whole picture.
      for (size_t rowsInBand : {2, 3, 100}) {
        // `rowsInBand` counts half rows of 3 pixels. At 8 bits, 2 gives 3 bytes, exactly one row,
        // and 3 gives 4 bytes, as 4.5 is rounded down. At 24 bits they give 9 and 13. With 100 the
        // band is 150 or 450 bytes, far above the 6 or 18 of the picture.
        EXPECT_EQ(Turned(orientation, bits, rowsInBand * bits / 8 * 3 / 2), want)
            << "orientation " << orientation << ", " << bits << " bits, band " << rowsInBand;
      }
    }
  }
}

// Pixels of a shown picture, each place written once.
class ShownPixels : public RunSink {
 public:
  bool Begin(int newWidth, int newHeight, int bits, const std::vector<PaletteEntry>&) override {
    width = newWidth, height = newHeight, pixelBytes = bits / 8;
    pixels.assign(static_cast<size_t>(width) * height * pixelBytes, 0);
    // Zero is a real pixel value here, as the stored pixel (0, 0) has it at 8 bits, so a separate
    // flag has to tell a written place from an untouched one.
    written.assign(static_cast<size_t>(width) * height, false);
    return true;
  }
  bool Row(int y, const uint8_t* row) override { return Run(y, 0, row, width); }
  bool Run(int y, int x, const uint8_t* run, int count) override {
    for (int i = 0; i < count; ++i) {
      const size_t place = static_cast<size_t>(y) * width + x + i;
      // at() throws when a place lies past the last pixel, which ends the test before the copy
      // below could write outside `pixels`.
      EXPECT_FALSE(written.at(place)) << "written twice";
      written[place] = true;
      std::copy_n(run + static_cast<size_t>(i) * pixelBytes, pixelBytes, pixels.begin() + place * pixelBytes);
    }
    return true;
  }
  int width = 0, height = 0, pixelBytes = 0;
  Bytes pixels;
  std::vector<bool> written;
};


// Wider than the columns gathered at once, in bands of 3 stored rows of which
// the last holds 2.
TEST(OrientedSink, SeveralBandsAndAPartialLastBandPutEveryPixelInItsPlace) {
  // The sides differ, so mixing up width and height shows. Eleven rows in bands of three make 3 +
  // 3 + 3 + 2.
  const int width = 37, height = 11;
  for (int orientation = 2; orientation <= 8; ++orientation) {
    for (int bits : {8, 24}) {
      SCOPED_TRACE("orientation " + std::to_string(orientation) + ", " + std::to_string(bits) + " bits");
      const int pixelBytes = bits / 8;
      // Each pixel's bytes name its stored place: x, y (24 bits), or x + 37y (8 bits, 407 mod 256).
      auto storedPixel = [&](int x, int y) {
        // At 8 bits two places share a value when their numbers are 256 apart, such as (0, 0) and
        // (34, 6), where 34 + 37 × 6 = 256. The 24-bit run has no such pairs, as x and y have a
        // byte each.
        return pixelBytes == 1 ? Bytes{uint8_t(x + width * y)} : Bytes{uint8_t(x), uint8_t(y), uint8_t(orientation)};
      };
      ShownPixels shown;
      OrientedSink sink(orientation, shown, static_cast<size_t>(width) * pixelBytes * 3);
      ASSERT_TRUE(sink.Begin(width, height, bits, {}));
      for (int y = 0; y < height; ++y) {
        Bytes row;
        for (int x = 0; x < width; ++x) {
          const Bytes pixel = storedPixel(x, y);
          row.insert(row.end(), pixel.begin(), pixel.end());
        }
        ASSERT_TRUE(sink.Row(y, row.data()));
      }
      // Orientations 5 to 8 exchange the sides, so the shown picture is 11 wide and 37 high. The
      // sizes are asserted before the pixels are read, because the loops below take their bounds
      // from them.
      const bool sideways = SwapsSides(orientation);
      ASSERT_EQ(shown.width, sideways ? height : width);
      ASSERT_EQ(shown.height, sideways ? width : height);
      // Together with the "written twice" check this means that every place was written exactly
      // once.
      EXPECT_EQ(std::count(shown.written.begin(), shown.written.end(), false), 0) << "places missed";
      for (int sy = 0; sy < shown.height; ++sy) {
        for (int sx = 0; sx < shown.width; ++sx) {
          // Works backwards from the shown place, independently of the sink. For orientation 6,
          // shown (0, 0) comes from stored (0, 10), whose 8-bit value is 370 mod 256 = 114.
          const auto [x, y] = StoredPlace(orientation, sx, sy, width, height);
          const size_t at = (static_cast<size_t>(sy) * shown.width + sx) * pixelBytes;
          ASSERT_EQ(Bytes(shown.pixels.begin() + at, shown.pixels.begin() + at + pixelBytes), storedPixel(x, y))
              << "shown at " << sx << "," << sy;
        }
      }
    }
  }
}

TEST(JpegCheck, TakesTheOrientationFromTheFirstExifBlock) {
  // An APP1 payload that does not begin with the Exif header, so the search has to go on to the
  // next segment.
  const Bytes xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 0};
  // Only the first block with an Exif header counts. When that one is damaged the answer is 1, not
  // the 7 of the intact block behind it.
  const struct {
    const char* name;
    std::vector<Bytes> app1;
    int orientation;
  } cases[] = {
      {"no APP1 segment", {}, 1},
      {"Exif block", {ExifBlock(6)}, 6},
      {"Motorola byte order", {ExifBlock(8, ByteOrder::Motorola)}, 8},
      {"after an XMP segment", {xmp, ExifBlock(3)}, 3},
      {"the first of two Exif blocks", {ExifBlock(5), ExifBlock(7)}, 5},
      {"a malformed first Exif block is not passed over", {With16(ExifBlock(6), kExifEntryCount, 90), ExifBlock(7)}, 1},
      {"empty APP1 segment", {{}, ExifBlock(2)}, 2},
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.AddFile("C:\\p.jpg", EncodeJpeg({.width = 20, .height = 10, .app1Segments = c.app1}));
    const PictureInfo info = CheckJpeg(files, "C:\\p.jpg");
    EXPECT_EQ(info.orientation, c.orientation) << c.name;
    // Holds for the sideways orientations too: with orientation 6 the picture is shown 10 wide,
    // yet the check still reports 20.
    EXPECT_EQ(info.width, 20) << c.name;  // the size as stored
  }
}

}  // namespace
}  // namespace quellar
