#include "picture/PngDecoder.h"

#include <gtest/gtest.h>

#include <array>

#include "ErrorOf.h"
#include "PictureFixtures.h"
#include "PngFixtures.h"
#include "core/Exception.h"
#include "platform/memory/MemoryFileSystem.h"

namespace quellar {
namespace {

using testing::ErrorOf;
using Colour = std::array<int, 3>;  // red, green, blue

const std::string kPath = "C:\\P\\picture.png";
const Rgb24 kBackground = 0x204060;
const Colour kShowsBackground = {0x20, 0x40, 0x60};
const std::string kNotValid = "PNG image is not valid.";
const std::string kOutOfMemory = "Out of memory";

class PngDecoding : public ::testing::Test {
 protected:
  void Put(Bytes bytes) { files.AddFile(kPath, std::move(bytes)); }

  std::vector<Colour> Decode() {
    CollectedPicture picture;
    EXPECT_TRUE(DecodePng(files, kPath, kBackground, picture));
    std::vector<Colour> pixels;
    for (int y = 0; y < static_cast<int>(picture.rows.size()); ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const Rgb c = picture.ColourAt(x, y);
        pixels.push_back({c.red, c.green, c.blue});
      }
    }
    return pixels;
  }

  std::string CheckError() {
    return ErrorOf([&] { CheckPng(files, kPath); });
  }
  std::string DecodeError() {
    return ErrorOf([&] {
      CollectedPicture picture;
      DecodePng(files, kPath, kBackground, picture);
    });
  }

  MemoryFileSystem files;
};

Bytes Palette(std::initializer_list<Colour> colours) {
  Bytes bytes;
  for (const Colour& c : colours) bytes.insert(bytes.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])});
  return bytes;
}

struct PixelCase {
  const char* name;
  PngPicture picture;
  std::vector<Colour> expected;  // left to right, top row first
};

TEST_F(PngDecoding, EveryColourTypeAndDepthGivesItsExactColours) {
  const PixelCase cases[] = {
      {"1-bit grey", {.width = 2, .depth = 1, .samples = {0, 1}}, {{0, 0, 0}, {255, 255, 255}}},
      {"2-bit grey", {.width = 4, .depth = 2, .samples = {0, 1, 2, 3}},
       {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}}},
      {"4-bit grey", {.width = 3, .depth = 4, .samples = {0, 7, 15}}, {{0, 0, 0}, {119, 119, 119}, {255, 255, 255}}},
      {"8-bit grey", {.width = 3, .depth = 8, .samples = {0, 100, 255}}, {{0, 0, 0}, {100, 100, 100}, {255, 255, 255}}},
      {"16-bit grey, rounded to nearest",
       {.width = 4, .depth = 16, .samples = {0x00FF, 0xFF00, 0x8080, 0xFFFF}},
       {{1, 1, 1}, {254, 254, 254}, {128, 128, 128}, {255, 255, 255}}},
      {"8-bit colour", {.width = 2, .colour = kRgb, .samples = {10, 20, 30, 255, 0, 128}}, {{10, 20, 30}, {255, 0, 128}}},
      {"16-bit colour", {.colour = kRgb, .depth = 16, .samples = {0x00FF, 0xFF00, 0x8080}}, {{1, 254, 128}}},
      {"1-bit palette",
       {.width = 2, .colour = kIndexed, .depth = 1, .samples = {1, 0}, .palette = Palette({{255, 0, 0}, {0, 0, 255}})},
       {{0, 0, 255}, {255, 0, 0}}},
      {"2-bit palette, an index past the palette shows black",
       {.width = 4, .colour = kIndexed, .depth = 2, .samples = {0, 1, 2, 3},
        .palette = Palette({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})},
       {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 0}}},
      {"4-bit palette",
       {.width = 2, .colour = kIndexed, .depth = 4, .samples = {15, 9},
        .palette = Palette({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7},
                            {8, 8, 8}, {9, 90, 9}, {10, 10, 10}, {11, 11, 11}, {12, 12, 12}, {13, 13, 13},
                            {14, 14, 14}, {15, 150, 250}})},
       {{15, 150, 250}, {9, 90, 9}}},
      {"8-bit palette", {.width = 2, .colour = kIndexed, .samples = {1, 0}, .palette = Palette({{9, 8, 7}, {6, 5, 4}})},
       {{6, 5, 4}, {9, 8, 7}}},
      {"palette with tRNS: clear, half, opaque, and an entry tRNS leaves out",
       {.width = 4, .colour = kIndexed, .samples = {0, 1, 2, 3},
        .palette = Palette({{200, 100, 50}, {200, 100, 50}, {200, 100, 50}, {200, 100, 50}}),
        .transparency = {0, 128, 255}},
       {kShowsBackground, {116, 82, 73}, {200, 100, 50}, {200, 100, 50}}},
      {"8-bit grey with tRNS", {.width = 2, .samples = {100, 101}, .transparency = {0, 100}},
       {kShowsBackground, {101, 101, 101}}},
      {"2-bit grey with tRNS", {.width = 2, .depth = 2, .samples = {2, 3}, .transparency = {0, 2}},
       {kShowsBackground, {255, 255, 255}}},
      {"16-bit grey with tRNS, matched on all 16 bits",
       {.width = 2, .depth = 16, .samples = {0x1234, 0x1235}, .transparency = {0x12, 0x34}},
       {kShowsBackground, {18, 18, 18}}},
      {"8-bit colour with tRNS",
       {.width = 2, .colour = kRgb, .samples = {10, 20, 30, 10, 20, 31}, .transparency = {0, 10, 0, 20, 0, 30}},
       {kShowsBackground, {10, 20, 31}}},
      {"16-bit colour with tRNS, matched on all 16 bits",
       {.width = 2, .colour = kRgb, .depth = 16,
        .samples = {0x0102, 0x0304, 0x0506, 0x0102, 0x0304, 0x0507}, .transparency = {1, 2, 3, 4, 5, 6}},
       {kShowsBackground, {1, 3, 5}}},
      {"8-bit grey and alpha", {.width = 3, .colour = kGreyAlpha, .samples = {200, 0, 200, 128, 200, 255}},
       {kShowsBackground, {116, 132, 148}, {200, 200, 200}}},
      {"16-bit grey and alpha, both scaled before the blend",
       {.colour = kGreyAlpha, .depth = 16, .samples = {0xFFFF, 0x8080}}, {{144, 160, 176}}},
      {"8-bit colour and alpha",
       {.width = 3, .colour = kRgba, .samples = {200, 100, 50, 128, 1, 2, 3, 0, 9, 8, 7, 255}},
       {{116, 82, 73}, kShowsBackground, {9, 8, 7}}},
      {"16-bit colour and alpha", {.colour = kRgba, .depth = 16, .samples = {0xFF00, 0x00FF, 0x8080, 0xFF00}},
       {{253, 1, 128}}},
      {"colour-management and background chunks change nothing",
       {.colour = kRgb, .samples = {10, 20, 30},
        .extraChunks = {{"gAMA", {0, 0, 0x3A, 0x98}},
                        {"cHRM", Bytes(32, 1)},
                        {"sRGB", {0}},
                        {"iCCP", Joined({{'p', 0, 0}, Deflate(Bytes(200, 9))})},
                        {"bKGD", {0, 255, 0, 255, 0, 255}}}},
       {{10, 20, 30}}},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Put(EncodePng(c.picture));
    const PictureInfo info = CheckPng(files, kPath);
    EXPECT_EQ(info.width, c.picture.width);
    EXPECT_EQ(info.height, c.picture.height);
    EXPECT_EQ(Decode(), c.expected);
  }
}

// Adam7 passes come short or empty in these shapes; in a picture one row high
// or one column wide the last pass with pixels is not the seventh.
TEST_F(PngDecoding, InterlacedPicturesGiveEveryPixelInItsPlace) {
  const struct {
    int width, height;
  } shapes[] = {{9, 7}, {1, 1}, {64, 1}, {1, 64}, {3, 3}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    PngPicture colour{.width = shape.width, .height = shape.height, .colour = kRgb, .interlaced = true};
    PngPicture bits{.width = shape.width, .height = shape.height, .depth = 1, .interlaced = true};
    std::vector<Colour> colourWanted, bitsWanted;
    for (int y = 0; y < shape.height; ++y) {
      for (int x = 0; x < shape.width; ++x) {
        colour.samples.insert(colour.samples.end(), {unsigned(x * 4), unsigned(y * 3), unsigned(x + y + 1)});
        colourWanted.push_back({x * 4, y * 3, x + y + 1});
        const unsigned bit = (x * 3 + y) % 5 < 2;
        bits.samples.push_back(bit);
        bitsWanted.push_back({int(bit * 255), int(bit * 255), int(bit * 255)});
      }
    }
    Put(EncodePng(colour));
    EXPECT_EQ(CheckError(), "(nothing raised)");
    EXPECT_EQ(Decode(), colourWanted);
    Put(EncodePng(bits));
    EXPECT_EQ(Decode(), bitsWanted);
  }
}

const PngPicture kFourRows = {.width = 4, .height = 4, .colour = kRgb, .samples = std::vector<unsigned>(48, 7)};

Bytes Changed(Bytes bytes, size_t at) {
  bytes.at(at) ^= 0x01;
  return bytes;
}

// Past libspng's own limits on the number (1000) and size of the side chunks
// it keeps; none of them changes a pixel.
TEST_F(PngDecoding, MuchMetadataIsSkipped) {
  PngPicture picture{.width = 2, .height = 1, .colour = kRgb, .samples = {10, 20, 30, 40, 50, 60}};
  const Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
  for (int i = 0; i < 1500; ++i) picture.extraChunks.push_back({"tEXt", text});
  picture.extraChunks.push_back({"eXIf", Bytes{'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0}});
  picture.extraChunks.push_back({"prVt", Bytes(70u << 20, 0)});  // a private chunk past the 64 MiB cache
  Put(EncodePng(picture));
  EXPECT_EQ(CheckError(), "(nothing raised)");
  EXPECT_EQ(ErrorOf([&] { CheckPngBeforeConversion(files, kPath); }), "(nothing raised)");
  EXPECT_EQ(Decode(), (std::vector<Colour>{{10, 20, 30}, {40, 50, 60}}));
}

// Before a conversion only the header and the amount of pixel data are read:
// damage the inflating cannot see is left to the conversion.
TEST_F(PngDecoding, TheCheckBeforeAConversionRefusesAHeaderClaimingRowsTheDataLacks) {
  const Bytes good = EncodePng(kFourRows);
  const struct {
    const char* name;
    Bytes png;
    std::string error;
  } cases[] = {
      {"whole", good, "(nothing raised)"},
      {"bad CRC in the pixel data", Changed(good, FindChunk(good, "IEND") - 1), "(nothing raised)"},
      {"no end marker", Truncated(good, FindChunk(good, "IEND")), "(nothing raised)"},
      {"more rows claimed than the data holds",
       Joined({PngHeader(4, 5, 8, kRgb), PngChunk("IDAT", PngData(kFourRows)), PngChunk("IEND", {})}), kNotValid},
      {"more interlaced rows claimed",
       Joined({PngHeader(4, 5, 8, kRgb, true), PngChunk("IDAT", PngData(kFourRows)), PngChunk("IEND", {})}), kNotValid},
      {"cut short in the pixel data", Truncated(good, FindChunk(good, "IDAT") + 12), kNotValid},
      {"a bitmap past 4 GiB", PngHeader(40000, 40000, 8, kRgb), kOutOfMemory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.png);
    EXPECT_EQ(ErrorOf([&] {
                CheckPngBeforeConversion(files, kPath);
                CheckPngRows(files, kPath);
              }),
              c.error);
  }
}

TEST_F(PngDecoding, TheCheckRefusesWhatTheDecodeRefuses) {
  const Bytes good = EncodePng(kFourRows);
  Bytes damagedData = PngData(kFourRows);
  damagedData.back() ^= 0x01;  // the zlib stream's checksum
  const struct {
    const char* name;
    Bytes png;
  } cases[] = {
      {"empty file", {}},
      {"bad signature", Changed(good, 1)},
      {"bad CRC in the header", Changed(good, 32)},
      {"bad CRC in the pixel data", Changed(good, FindChunk(good, "IEND") - 1)},
      {"damaged compressed data", Joined({PngHeader(4, 4, 8, kRgb), PngChunk("IDAT", damagedData), PngChunk("IEND", {})})},
      {"cut short in the pixel data", Truncated(good, FindChunk(good, "IDAT") + 12)},
      {"no end marker", Truncated(good, FindChunk(good, "IEND"))},
      {"more rows claimed than the data holds",
       Joined({PngHeader(4, 8, 8, kRgb), PngChunk("IDAT", PngData(kFourRows)), PngChunk("IEND", {})})},
      {"unsupported depth", Joined({PngHeader(4, 4, 3, kGrey), Bytes(good.begin() + 33, good.end())})},
      {"palette picture without a palette", EncodePng({.colour = kIndexed, .samples = {0}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.png);
    EXPECT_EQ(CheckError(), kNotValid);
    EXPECT_EQ(DecodeError(), kNotValid);
  }
}

TEST_F(PngDecoding, AHeaderClaimingMoreRowsStopsAtTheFirstMissingRow) {
  Put(Joined({PngHeader(4, 1000, 8, kRgb), PngChunk("IDAT", PngData(kFourRows)), PngChunk("IEND", {})}));
  CollectedPicture picture;
  EXPECT_EQ(ErrorOf([&] { DecodePng(files, kPath, kBackground, picture); }), kNotValid);
  // libspng reads each row together with the next one's filter byte, so the
  // last whole row may go unreported too; no row past the data ever comes.
  EXPECT_LE(picture.rows.size(), 4u);
}

TEST_F(PngDecoding, TooLargeAPictureIsRefusedFromItsHeaderAlone) {
  const struct {
    const char* name;
    Bytes header;
    std::string error;
  } cases[] = {
      {"a 24-bit bitmap past 4 GiB", PngHeader(40000, 40000, 8, kRgb), kOutOfMemory},
      {"a row wider than a bitmap holds", PngHeader(0x7FFFFFFF, 1, 1, kGrey), kOutOfMemory},
      {"an interlaced picture past 1 GiB as stored", PngHeader(16384, 16384, 16, kRgba, true), kOutOfMemory},
      // Streamed, the same picture needs one row: only its missing data is wrong.
      {"the same picture not interlaced", PngHeader(16384, 16384, 16, kRgba, false), kNotValid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.header);
    EXPECT_EQ(CheckError(), c.error);
    EXPECT_EQ(DecodeError(), c.error);
  }
}

TEST_F(PngDecoding, StopsWhenTheSinkDoes) {
  Put(EncodePng(kFourRows));
  CollectedPicture picture;
  picture.rowsWanted = 1;
  EXPECT_FALSE(DecodePng(files, kPath, kBackground, picture));
  EXPECT_EQ(picture.rows.size(), 1u);
}

}  // namespace
}  // namespace quellar
