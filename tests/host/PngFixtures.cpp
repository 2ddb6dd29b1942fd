#include "PngFixtures.h"

#include <zlib.h>

#include <stdexcept>

namespace quellar {

namespace {

int Channels(PngColour colour) {
  switch (colour) {
    case kRgb:
      return 3;
    case kGreyAlpha:
      return 2;
    case kRgba:
      return 4;
    default:
      return 1;
  }
}

void Put32(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Packs samples most significant bit first, each row starting on a new byte.
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out(out) {}
  void Write(unsigned value, int bits) {
    for (int bit = bits - 1; bit >= 0; --bit) {
      if (used % 8 == 0) out.push_back(0);
      out.back() |= static_cast<uint8_t>(((value >> bit) & 1) << (7 - used % 8));
      ++used;
    }
  }
  void EndRow() { used = 0; }

 private:
  Bytes& out;
  int used = 0;
};

// The filtered scanlines (filter type 0) of the whole picture, pass by pass
// when interlaced.
Bytes Scanlines(const PngPicture& p) {
  struct Pass {
    int x0, dx, y0, dy;
  };
  const std::vector<Pass> passes = p.interlaced
                                       ? std::vector<Pass>{{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                                           {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}}
                                       : std::vector<Pass>{{0, 1, 0, 1}};
  const int channels = Channels(p.colour);
  if (p.samples.size() != static_cast<size_t>(p.width) * p.height * channels) {
    throw std::logic_error("PngPicture: wrong number of samples");
  }
  Bytes out;
  BitWriter writer(out);
  for (const Pass& pass : passes) {
    if (pass.x0 >= p.width) continue;  // an empty pass has no scanlines
    for (int y = pass.y0; y < p.height; y += pass.dy) {
      out.push_back(0);
      for (int x = pass.x0; x < p.width; x += pass.dx) {
        for (int c = 0; c < channels; ++c) writer.Write(p.samples[(static_cast<size_t>(y) * p.width + x) * channels + c], p.depth);
      }
      writer.EndRow();
    }
  }
  return out;
}

}  // namespace

Bytes PngChunk(const std::string& type, const Bytes& data) {
  Bytes chunk;
  Put32(chunk, static_cast<uint32_t>(data.size()));
  chunk.insert(chunk.end(), type.begin(), type.end());
  chunk.insert(chunk.end(), data.begin(), data.end());
  const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  Put32(chunk, static_cast<uint32_t>(crc));
  return chunk;
}

Bytes PngHeader(uint32_t width, uint32_t height, int depth, PngColour colour, bool interlaced) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Put32(header, width);
  Put32(header, height);
  header.insert(header.end(), {static_cast<uint8_t>(depth), colour, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0)});
  const Bytes chunk = PngChunk("IHDR", header);
  png.insert(png.end(), chunk.begin(), chunk.end());
  return png;
}

Bytes FlatPng(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  PngPicture png{.width = width, .height = height, .colour = kRgb};
  for (int i = 0; i < width * height; ++i) png.samples.insert(png.samples.end(), {red, green, blue});
  return EncodePng(png);
}

Bytes EncodePng(const PngPicture& p) {
  Bytes png = PngHeader(static_cast<uint32_t>(p.width), static_cast<uint32_t>(p.height), p.depth, p.colour, p.interlaced);
  auto add = [&png](const std::string& type, const Bytes& data) {
    const Bytes chunk = PngChunk(type, data);
    png.insert(png.end(), chunk.begin(), chunk.end());
  };
  for (const auto& [type, data] : p.extraChunks) add(type, data);
  if (!p.palette.empty()) add("PLTE", p.palette);
  if (!p.transparency.empty()) add("tRNS", p.transparency);
  add("IDAT", PngData(p));
  add("IEND", {});
  return png;
}

Bytes PngData(const PngPicture& p) { return Deflate(Scanlines(p)); }

Bytes Deflate(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes compressed(size);
  if (compress(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) {
    throw std::runtime_error("zlib compress failed");
  }
  compressed.resize(size);
  return compressed;
}

size_t FindChunk(const Bytes& png, const std::string& type) {
  for (size_t at = 8; at + 8 <= png.size();) {
    if (std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8)) == type) return at;
    const uint32_t length = static_cast<uint32_t>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
    at += 12 + length;
  }
  throw std::logic_error("no " + type + " chunk");
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace quellar
