#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "picture/RowSink.h"

namespace quellar {

enum class JpegColour { Rgb, Grey, Cmyk };

using Bytes = std::vector<uint8_t>;

struct JpegPicture {
  int width = 16;
  int height = 8;
  JpegColour colour = JpegColour::Rgb;
  bool progressive = false;
  // Luma's sampling factors, against chroma's one by one (colour pictures).
  int lumaAcross = 2, lumaDown = 2;
  // Colours from a hash of each place, so that every pixel differs from its
  // neighbours, in place of the smooth ramps.
  bool textured = false;
  // The payloads of APP1 segments written after the header, in order.
  std::vector<Bytes> app1Segments = {};
  // Arithmetic coding in place of Huffman's.
  bool arithmetic = false;
  // A restart marker after every this many MCUs; none when 0.
  int restartInterval = 0;
};

// A real JPEG file of a known picture: red grows to the right, green downwards,
// blue is 128 (unless textured); greyscale is the green channel; CMYK is stored inverted, as
// Adobe writes it, and shows the same colours.
std::vector<uint8_t> EncodeJpeg(const JpegPicture& picture);

enum class ByteOrder { Intel, Motorola };

// An Exif block as cameras write it: its first IFD holds a "Make" entry, then
// the orientation tag (SHORT, one value) unless `orientation` is 0, and no
// further IFD. The orientation entry's type lies at kExifOrientationType, its
// count at +2 and its value at +6; the IFD's entry count at kExifEntryCount.
Bytes ExifBlock(int orientation, ByteOrder order = ByteOrder::Intel);
constexpr size_t kExifIfdOffset = 10;
constexpr size_t kExifEntryCount = 14;
constexpr size_t kExifOrientationType = 30;
// `bytes` with a 16- or 32-bit number put at `at` in the given order.
Bytes With16(Bytes bytes, size_t at, uint16_t value, ByteOrder order = ByteOrder::Intel);
Bytes With32(Bytes bytes, size_t at, uint32_t value, ByteOrder order = ByteOrder::Intel);

// The first bytes of a Windows bitmap file: its file header and an info header of
// `infoSize` bytes (12: the old core header), pixels starting at `offset`.
Bytes BitmapHeader(int32_t width, int32_t height, uint16_t bits, uint32_t infoSize = 40, uint32_t offset = 54);
// `header` followed by `pixelBytes` bytes of pixels.
Bytes WithPixels(Bytes header, size_t pixelBytes);
// Sets the info header's compression and declared image size.
Bytes WithCompression(Bytes header, uint32_t compression, uint32_t imageSize);
// A whole 24-bit bitmap file.
Bytes Bitmap24(int width, int height);
Bytes Truncated(Bytes bytes, size_t size);

struct Rgb {
  int red, green, blue;
};
Rgb ExpectedColour(const JpegPicture& picture, int x, int y);

// A decoded picture gathered row by row; it stops after `rowsWanted` rows.
struct CollectedPicture : RowSink {
  bool Begin(int w, int h, int bits, const std::vector<PaletteEntry>& colours) override {
    width = w, height = h, bitsPerPixel = bits, palette = colours;
    return true;
  }
  bool Row(int y, const uint8_t* pixels) override {
    if (y != static_cast<int>(rows.size())) return false;
    rows.emplace_back(pixels, pixels + static_cast<size_t>(width) * bitsPerPixel / 8);
    return static_cast<int>(rows.size()) < rowsWanted;
  }
  Rgb ColourAt(int x, int y) const {
    const Bytes& row = rows.at(y);
    if (bitsPerPixel == 24) return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    const PaletteEntry& entry = palette.at(row[x]);
    return {entry.red, entry.green, entry.blue};
  }

  int width = 0, height = 0, bitsPerPixel = 0;
  std::vector<PaletteEntry> palette;
  std::vector<Bytes> rows;
  int rowsWanted = 1 << 30;
};

// The stored place (x, y) of the pixel shown at (sx, sy), as the Exif standard
// defines each orientation, for a picture stored `width` x `height`.
std::pair<int, int> StoredPlace(int orientation, int sx, int sy, int width, int height);

}  // namespace quellar
