#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace quellar {

using Bytes = std::vector<uint8_t>;

enum PngColour : uint8_t { kGrey = 0, kRgb = 2, kIndexed = 3, kGreyAlpha = 4, kRgba = 6 };

// A picture as a PNG stores it: `samples` row by row, left to right, each pixel
// its channels in order (16-bit samples as their value). Built into a real file
// with zlib, rows unfiltered, Adam7-interlaced when asked.
struct PngPicture {
  int width = 1;
  int height = 1;
  PngColour colour = kGrey;
  int depth = 8;
  std::vector<unsigned> samples = {};
  bool interlaced = false;
  Bytes palette = {};       // PLTE: red, green, blue for each entry
  Bytes transparency = {};  // tRNS as stored
  // Chunks written before the pixel data, as type and data.
  std::vector<std::pair<std::string, Bytes>> extraChunks = {};
};

Bytes EncodePng(const PngPicture& picture);
// An 8-bit RGB picture of one colour.
Bytes FlatPng(int width, int height, uint8_t red, uint8_t green, uint8_t blue);
// The zlib stream of the picture's scanlines: the data of its IDAT chunk.
Bytes PngData(const PngPicture& picture);
// A zlib stream of `bytes`.
Bytes Deflate(const Bytes& bytes);

// One chunk with its length and CRC.
Bytes PngChunk(const std::string& type, const Bytes& data);
// The 8-byte signature and an IHDR chunk.
Bytes PngHeader(uint32_t width, uint32_t height, int depth, PngColour colour, bool interlaced = false);
// The parts one after another, as a file of chunks.
Bytes Joined(std::initializer_list<Bytes> parts);
// The position of the first chunk of `type` (its length field) in a PNG file.
size_t FindChunk(const Bytes& png, const std::string& type);

}  // namespace quellar
