#pragma once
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

struct Rgb {
  int red, green, blue;
};
Rgb ExpectedColour(const JpegPicture& picture, int x, int y);

}  // namespace quellar
