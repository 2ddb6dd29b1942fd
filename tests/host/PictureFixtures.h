#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quellar {

enum class JpegColour { Rgb, Grey, Cmyk };

struct JpegPicture {
  int width = 16;
  int height = 8;
  JpegColour colour = JpegColour::Rgb;
  bool progressive = false;
};

// A real JPEG file of a known picture: red grows to the right, green downwards,
// blue is 128; greyscale is the green channel; CMYK is stored inverted, as
// Adobe writes it, and shows the same colours.
std::vector<uint8_t> EncodeJpeg(const JpegPicture& picture);

using Bytes = std::vector<uint8_t>;

// The first bytes of a Windows bitmap file: its file header and an info header of
// `infoSize` bytes (12: the old core header), pixels starting at `offset`.
Bytes BitmapHeader(int32_t width, int32_t height, uint16_t bits, uint32_t infoSize = 40, uint32_t offset = 54);
// `header` followed by `pixelBytes` bytes of pixels.
Bytes WithPixels(Bytes header, size_t pixelBytes);
// A whole 24-bit bitmap file.
Bytes Bitmap24(int width, int height);
Bytes Truncated(Bytes bytes, size_t size);

struct Rgb {
  int red, green, blue;
};
Rgb ExpectedColour(const JpegPicture& picture, int x, int y);

}  // namespace quellar
