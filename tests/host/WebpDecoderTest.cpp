/*
 * Checks how WebP files are measured, refused and decoded, using files encoded on the spot and
 * held in an in-memory file system. Each test puts its bytes at one fixed path, then calls
 * CheckWebp, ReadWebpHeader or DecodeWebp on it. Decoded rows go into a CollectedPicture, whose
 * colours are compared with values worked out by hand or with libwebp's own decode. Refusals are
 * compared by their message, and the file system's byte counter shows how much was read, so it has
 * to be set to zero just before the call being measured.
 */
#include "picture/WebpDecoder.h"

#include <gtest/gtest.h>

#include <webp/decode.h>

#include "ErrorOf.h"
#include "PictureFixtures.h"
#include "WebpFixtures.h"
#include "core/Exception.h"
#include "platform/memory/MemoryFileSystem.h"

namespace quellar {
namespace {

using testing::ErrorOf;

const std::string kPath = "C:\\P\\picture.webp";
// Red 16, green 32 and blue 48: three different values, so a swapped channel shows up in the
// blended colours.
const Rgb24 kBackground = 0x102030;

// Three pixels opaque, half and fully transparent, then one of each again.
const Rgba kPixels = {
    200, 100, 50, 255, 200, 100, 50, 128, 200, 100, 50, 0,  //
    0,   255, 7,  255, 9,   1,   254, 1, 255, 255, 255, 254,
};

class WebpDecoding : public ::testing::Test {
 protected:
  // Tests with several cases call this repeatedly and count on the new bytes taking the place of
  // the old ones at the same path.
  void Put(Bytes bytes) { files.AddFile(kPath, std::move(bytes)); }

  // For pictures that must decode completely: a false result, which a stopping sink causes, fails
  // the test here.
  CollectedPicture Decode(Rgb24 background = kBackground) {
    CollectedPicture picture;
    EXPECT_TRUE(DecodeWebp(files, kPath, background, picture));
    return picture;
  }
  std::string CheckError() {
    return ErrorOf([&] { CheckWebp(files, kPath); });
  }
  std::string DecodeError() {
    return ErrorOf([&] {
      CollectedPicture picture;
      DecodeWebp(files, kPath, kBackground, picture);
    });
  }

  MemoryFileSystem files;
};

// Flattens the picture row by row from the top, so the pixel at (x, y) has index y × width + x. It
// counts the rows received, not a declared height.
std::vector<Rgb> Colours(const CollectedPicture& picture) {
  std::vector<Rgb> colours;
  for (int y = 0; y < static_cast<int>(picture.rows.size()); ++y) {
    for (int x = 0; x < picture.width; ++x) colours.push_back(picture.ColourAt(x, y));
  }
  return colours;
}

void ExpectColours(const CollectedPicture& picture, const std::vector<Rgb>& want) {
  const std::vector<Rgb> got = Colours(picture);
  // Stops this helper before the loop could index past the end of a shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].red, want[i].red) << "pixel " << i;
    EXPECT_EQ(got[i].green, want[i].green) << "pixel " << i;
    EXPECT_EQ(got[i].blue, want[i].blue) << "pixel " << i;
  }
}

// The same samples are encoded with and without alpha. For the half transparent pixel, red is (200
// × 128 + 16 × 127 + 127) / 255 = 108 after integer division. With alpha 1, blue is (254 + 48 ×
// 254 + 127) / 255 = 49, so even the faintest pixel moves the background.
TEST_F(WebpDecoding, LosslessPicturesGiveTheirOwnPixelsAndTransparencyLiesOverTheBackground) {
  Put(EncodeWebp(3, 2, kPixels, WebpKind::Lossless, true));
  const PictureInfo info = CheckWebp(files, kPath);
  EXPECT_EQ(info.width, 3);
  EXPECT_EQ(info.height, 2);
  const CollectedPicture picture = Decode();
  EXPECT_EQ(picture.bitsPerPixel, 24);
  // (c × a + b × (255 − a) + 127) / 255 over red 0x10, green 0x20, blue 0x30
  ExpectColours(picture, {{200, 100, 50}, {108, 66, 49}, {16, 32, 48}, {0, 255, 7}, {16, 32, 49}, {254, 254, 254}});

  // Without declared alpha nothing is blended: the third pixel, fully transparent above, now shows
  // its own 200, 100, 50.
  Put(EncodeWebp(3, 2, kPixels, WebpKind::Lossless, false));
  ExpectColours(Decode(), {{200, 100, 50}, {200, 100, 50}, {200, 100, 50}, {0, 255, 7}, {9, 1, 254}, {255, 255, 255}});
}

// Lossy pixels are libwebp's own decode, as dwebp gives it, then blended here.
TEST_F(WebpDecoding, LossyPicturesGiveWhatLibwebpDecodesBlendedOverTheBackground) {
  const int width = 37, height = 21;
  Rgba pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The first two samples stay within a byte, at most 252 and 240. The product and the alpha
      // wrap: at x = 36, y = 20 the alpha is 336 − 256 = 80.
      pixels.insert(pixels.end(), {uint8_t(x * 7), uint8_t(y * 12), uint8_t(x * y), uint8_t((x + y) * 6)});
    }
  }
  for (bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "with alpha" : "opaque");
    const Bytes file = EncodeWebp(width, height, pixels, WebpKind::Lossy, alpha);
    Put(file);
    int w = 0, h = 0;
    // Lossy coding alters the samples, so the source pixels cannot serve as the expected values.
    // The buffer belongs to the caller until WebPFree.
    uint8_t* reference = WebPDecodeRGBA(file.data(), file.size(), &w, &h);
    ASSERT_NE(reference, nullptr);
    std::vector<Rgb> want;
    for (int i = 0; i < w * h; ++i) {
      const uint8_t* p = reference + 4 * i;
      // Serves the opaque pass too: with alpha 255 it gives (c × 255 + 127) / 255 = c.
      auto blend = [&](int c, int b) { return (c * p[3] + b * (255 - p[3]) + 127) / 255; };
      want.push_back({blend(p[0], 0x10), blend(p[1], 0x20), blend(p[2], 0x30)});
    }
    WebPFree(reference);
    ExpectColours(Decode(), want);
  }
}

TEST_F(WebpDecoding, AnAnimationShowsItsFirstFrameComposedOnAnEmptyCanvas) {
  // The first frame covers the canvas's lower right quarter; the second would
  // paint it all black.
  const Rgba quarter = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 0, 100, 110, 120, 51};
  Rgba black(4 * 4 * 4, 0);
  // Every fourth byte is alpha. Left at 0, the second frame would be invisible and could not
  // betray a decoder that went past the first.
  for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
  Put(EncodeAnimatedWebp(4, 4, {{2, 2, 2, 2, quarter}, {0, 0, 4, 4, black}}));
  const PictureInfo info = CheckWebp(files, kPath);
  // The canvas's size, not the 2 x 2 of the first frame.
  EXPECT_EQ(info.width, 4);
  EXPECT_EQ(info.height, 4);
  // The background, expected wherever the frame does not reach and also under the frame's own
  // pixel of alpha 0.
  const Rgb b = {16, 32, 48};
  // 51 of 255: (100 × 51 + 16 × 204 + 127) / 255 = 33, and so on
  ExpectColours(Decode(), {b, b, b, b, b, b, b, b, b, b, {10, 20, 30}, {40, 50, 60}, b, b, b, {33, 48, 62}});
}

// Each broken file must fail in both calls with the same message, so that a file passed by the
// check is not refused later for one of these faults.
TEST_F(WebpDecoding, ChecksAndDecodesRefuseTheSameBrokenFiles) {
  const Bytes still = EncodeWebp(64, 48, Rgba(64 * 48 * 4, 90), WebpKind::Lossy, false);
  const Bytes animated = EncodeAnimatedWebp(8, 8, {{0, 0, 8, 8, Rgba(256, 77)}, {0, 0, 8, 8, Rgba(256, 200)}});
  Bytes badSignature = still;
  // "RIFF" and the 32-bit size fill the first eight bytes, so index 8 is the first letter of the
  // "WEBP" tag.
  badSignature[8] = 'X';  // "XEBP"
  Bytes badData = still;
  // The container, chunk and frame headers of a simple lossy file end at byte 30. Starting at 40
  // keeps them intact, so only the compressed data is wrong.
  for (size_t i = 40; i < badData.size(); ++i) badData[i] ^= 0x5A;
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"a JPEG", EncodeJpeg({})},
      {"bad signature", badSignature},
      {"header only", Truncated(still, 30)},
      {"cut short", Truncated(still, still.size() - 10)},
      {"damaged data", badData},
      {"animation cut short", Truncated(animated, animated.size() - 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.bytes);
    EXPECT_EQ(CheckError(), "WebP image is not valid.");
    EXPECT_EQ(DecodeError(), "WebP image is not valid.");
  }
  EXPECT_EQ(ErrorOf([&] { CheckWebp(files, "C:\\P\\missing.webp"); }), "Cannot open file C:\\P\\missing.webp");
}

// 11586 × 11586 × 8 is 1,073,883,168 bytes, just above the 1,073,741,824 of 1 GiB, while a side of
// 11585 would stay below. The file holds only a 2 x 2 picture's data, so the message must come
// from the claimed size.
TEST_F(WebpDecoding, APictureBeyondTheMemoryBoundIsRefusedByTheCheckBeforeDecoding) {
  // 8 bytes a pixel: 11586 × 11586 just passes 1 GiB.
  const struct {
    int width, height;
  } cases[] = {{16384, 16384}, {11586, 11586}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    Put(WebpClaiming(c.width, c.height));
    EXPECT_EQ(CheckError(), "Out of memory");
    EXPECT_EQ(DecodeError(), "Out of memory");
  }
}

// Lowest byte first, as RIFF stores its numbers: 1000 becomes E8 03 00 00.
Bytes Le32(uint32_t value) { return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)}; }

// An extended file whose colour profile lies between the VP8X chunk and the
// picture's own: its size comes from the canvas until the whole file is read.
Bytes WithColourProfile(const Bytes& simple, int width, int height) {
  Bytes body = {'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0, 0x20, 0, 0, 0};
  // VP8X stores each canvas side less one in 24 bits, so 64 x 48 is written as 63 and 47.
  for (int side : {width - 1, height - 1}) body.insert(body.end(), {uint8_t(side), uint8_t(side >> 8), uint8_t(side >> 16)});
  // An even length, so the chunk needs no padding byte. It also pushes the picture's own chunk to
  // offset 1038, far beyond the 64 bytes a header read may take.
  const Bytes profile(1000, 7);
  body.insert(body.end(), {'I', 'C', 'C', 'P'});
  const Bytes size = Le32(uint32_t(profile.size()));
  body.insert(body.end(), size.begin(), size.end());
  body.insert(body.end(), profile.begin(), profile.end());
  // Skips the simple file's "RIFF", size and "WEBP", which this file supplies itself, and keeps
  // its picture chunk whole.
  body.insert(body.end(), simple.begin() + 12, simple.end());
  Bytes file = {'R', 'I', 'F', 'F'};
  // Taken once the body is complete. It counts "WEBP" and all that follows, but not the eight
  // bytes of "RIFF" and this size.
  const Bytes riffSize = Le32(uint32_t(body.size()));
  file.insert(file.end(), riffSize.begin(), riffSize.end());
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// Good or bad, each file must be settled within 64 bytes read. A good one is then read exactly
// once in full by the decode, and a bad one is refused by the full check just as cheaply.
TEST_F(WebpDecoding, TheHeaderGivesTheSizeOrRefusesTheFileFromItsFirstBytes) {
  const Bytes lossy = EncodeWebp(64, 48, Rgba(64 * 48 * 4, 90), WebpKind::Lossy, false);
  Bytes junk(8 << 20, 'x');
  const struct {
    const char* name;
    Bytes bytes;
    std::string error;  // empty: the header gives 64 x 48
  } cases[] = {
      {"lossy", lossy, ""},
      {"lossless with alpha", EncodeWebp(64, 48, Rgba(64 * 48 * 4, 200), WebpKind::Lossless, true), ""},
      {"animation", EncodeAnimatedWebp(64, 48, {{0, 0, 8, 8, Rgba(256, 77)}}), ""},
      {"size behind a colour profile", WithColourProfile(lossy, 64, 48), ""},
      {"8 MB of junk", junk, "WebP image is not valid."},
      {"past the memory bound", WebpClaiming(16384, 16384), "Out of memory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.bytes);
    files.bytesRead = 0;
    // The size expectations inside run only when the header is accepted; a refusal leaves the
    // lambda before them, and its message is compared below.
    const std::string error = ErrorOf([&] {
      const PictureInfo info = ReadWebpHeader(files, kPath);
      EXPECT_EQ(info.width, 64);
      EXPECT_EQ(info.height, 48);
    });
    EXPECT_EQ(error, c.error.empty() ? "(nothing raised)" : c.error);
    EXPECT_LE(files.bytesRead, 64u);
    if (c.error.empty()) {
      files.bytesRead = 0;
      EXPECT_EQ(Decode().width, 64);
      EXPECT_EQ(files.bytesRead, c.bytes.size());  // once
    } else {
      files.bytesRead = 0;
      EXPECT_EQ(CheckError(), c.error);
      EXPECT_LE(files.bytesRead, 64u);
    }
  }
}

// The picture has two rows but the sink wants one. Stopping is reported by the false result, not
// by an error, and no further row may be delivered.
TEST_F(WebpDecoding, StopsWhenTheSinkDoes) {
  Put(EncodeWebp(3, 2, kPixels, WebpKind::Lossless, true));
  CollectedPicture picture;
  picture.rowsWanted = 1;
  EXPECT_FALSE(DecodeWebp(files, kPath, kBackground, picture));
  EXPECT_EQ(picture.rows.size(), 1u);
}

}  // namespace
}  // namespace quellar
