#include "picture/PngDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <spng.h>
#include <zlib.h>

#include "core/Exception.h"
#include "picture/BitmapFile.h"
#include "picture/Transparency.h"
#include "platform/FileSystem.h"

namespace quellar {

namespace {

// The same cap as libjpeg's: text, profile and other side chunks may take a
// small part of it, the pixel rows the rest.
constexpr uint64_t kMaxDecoderMemory = uint64_t{1} << 30;
constexpr size_t kMaxChunkMemory = size_t{64} << 20;

struct ContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

uint32_t Get32(const uint8_t* p) { return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

constexpr size_t kSignatureSize = 8;
constexpr size_t kChunkHeaderSize = 8;  // length and type
constexpr uint64_t kCrcSize = 4;
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

// Reads and drops `count` bytes; false when the file ends first.
bool Skip(InputFile& file, uint64_t count) {
  uint8_t scratch[64 * 1024];
  while (count > 0) {
    const size_t got = file.Read(scratch, static_cast<size_t>(std::min<uint64_t>(count, sizeof scratch)));
    if (got == 0) return false;
    count -= got;
  }
  return true;
}

// The file as libspng reads it, without the side chunks the conversion has no
// use for (text, Exif, colour profiles, suggested palettes, unknown ones).
// libspng keeps those in memory, and past its limits on their number and size
// it refuses the picture: a valid picture must not be refused for its metadata.
// Critical chunks, tRNS and any chunk with a length no PNG has go on to libspng,
// which judges them.
class SideChunkFilter {
 public:
  explicit SideChunkFilter(InputFile& file) : file(file) {}

  // Fewer bytes than `size` only at the end of the file.
  size_t Read(uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
      if (headerAt < headerSize) {
        const size_t count = std::min(size - done, headerSize - headerAt);
        std::memcpy(out + done, header + headerAt, count);
        headerAt += count;
        done += count;
      } else if (passing > 0) {
        const size_t got = file.Read(out + done, static_cast<size_t>(std::min<uint64_t>(size - done, passing)));
        if (got == 0) break;
        passing -= got;
        done += got;
      } else if (!NextKeptChunk()) {
        break;
      }
    }
    return done;
  }

 private:
  bool NextKeptChunk() {
    for (;;) {
      headerSize = file.Read(header, kChunkHeaderSize);
      headerAt = 0;
      if (headerSize < kChunkHeaderSize) return headerSize > 0;  // libspng refuses the cut
      const uint32_t length = Get32(header);
      const bool ancillary = (header[4] & 0x20) != 0;
      if (!ancillary || std::memcmp(header + 4, "tRNS", 4) == 0 || length > kMaxChunkLength) {
        passing = length + kCrcSize;
        return true;
      }
      if (!Skip(file, length + kCrcSize)) return false;
    }
  }

  InputFile& file;
  uint8_t header[kChunkHeaderSize] = {};
  size_t headerSize = 0;
  size_t headerAt = 0;
  uint64_t passing = kSignatureSize;
};

int ReadFromFile(spng_ctx*, void* filter, void* destination, size_t length) {
  return static_cast<SideChunkFilter*>(filter)->Read(static_cast<uint8_t*>(destination), length) == length
             ? SPNG_OK
             : SPNG_IO_EOF;
}

[[noreturn]] void Refuse(int error) {
  if (error == SPNG_EMEM || error == SPNG_ECHUNK_LIMITS) throw EOutOfMemory();
  throw EPngError();
}

void Must(int error) {
  if (error != SPNG_OK) Refuse(error);
}

int Channels(uint8_t colourType) {
  switch (colourType) {
    case SPNG_COLOR_TYPE_TRUECOLOR:
      return 3;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
      return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
      return 4;
    default:
      return 1;
  }
}

// A PNG file opened for one pass over its rows, its header read and its sizes
// checked against the program's bounds before anything is allocated for them.
class PngFile {
 public:
  PngFile(FileSystem& files, const std::string& path) : file(files.OpenRead(path)), context(spng_ctx_new(0)) {
    if (!file) throw EFOpenError(path);
    if (!context) throw EOutOfMemory();
    filter = std::make_unique<SideChunkFilter>(*file);
    Must(spng_set_chunk_limits(context.get(), kMaxChunkMemory, kMaxChunkMemory));
    Must(spng_set_png_stream(context.get(), ReadFromFile, filter.get()));
    Must(spng_get_ihdr(context.get(), &header));
    if (!FitsBitmapFile(header.width, header.height, 24)) throw EOutOfMemory();
    rowBytes = (uint64_t{header.width} * Channels(header.color_type) * header.bit_depth + 7) / 8;
    // libspng keeps two filtered rows and one row for a pass; interlaced
    // pictures are held whole in their stored form.
    const uint64_t rows = Interlaced() ? header.height : 1;
    const uint64_t memory = 3 * (rowBytes + 1) + rows * rowBytes + uint64_t{header.width} * 3;
    if (memory > kMaxDecoderMemory - kMaxChunkMemory) throw EOutOfMemory();
    Must(spng_decode_image(context.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE));
  }

  spng_ctx* Context() const { return context.get(); }
  const spng_ihdr& Header() const { return header; }
  bool Interlaced() const { return header.interlace_method != SPNG_INTERLACE_NONE; }
  // The bytes of one row as stored, without its filter byte.
  size_t RowBytes() const { return static_cast<size_t>(rowBytes); }

  // Reads the chunks after the pixels up to the end marker, so that a file
  // cut short there is refused as well.
  void Finish() { Must(spng_decode_chunks(context.get())); }

 private:
  std::unique_ptr<InputFile> file;
  std::unique_ptr<SideChunkFilter> filter;
  std::unique_ptr<spng_ctx, ContextFree> context;
  spng_ihdr header{};
  uint64_t rowBytes = 0;
};

// The last row gives SPNG_EOI rather than SPNG_OK.
void Expect(int status) {
  if (status != SPNG_OK && status != SPNG_EOI) Refuse(status);
}

using Bgr = std::array<uint8_t, 3>;

Bgr Blend(Bgr colour, unsigned alpha, Bgr background) {
  return {OverBackground(colour[0], alpha, background[0]), OverBackground(colour[1], alpha, background[1]),
          OverBackground(colour[2], alpha, background[2])};
}

uint8_t Scale16(unsigned sample) { return static_cast<uint8_t>((sample * 255 + 32767) / 65535); }

// Turns rows in the stored form into 24-bit rows, transparency laid over the
// background.
class RowConverter {
 public:
  RowConverter(const PngFile& png, Rgb24 backgroundColour) : header(png.Header()) {
    BackgroundBgr(backgroundColour, background.data());
    spng_trns transparency{};
    hasKey = spng_get_trns(png.Context(), &transparency) == SPNG_OK;
    key = {transparency.red, transparency.green, transparency.blue};
    if (header.color_type == SPNG_COLOR_TYPE_GRAYSCALE) key = {transparency.gray, transparency.gray, transparency.gray};
    if (header.color_type == SPNG_COLOR_TYPE_INDEXED) {
      spng_plte palette{};
      Must(spng_get_plte(png.Context(), &palette));
      // Indices past the palette show black, as libpng's padded palette does.
      for (uint32_t i = 0; i < palette.n_entries; ++i) {
        const spng_plte_entry& entry = palette.entries[i];
        const unsigned alpha = hasKey && i < transparency.n_type3_entries ? transparency.type3_alpha[i] : 255;
        table[i] = Blend({entry.blue, entry.green, entry.red}, alpha, background);
      }
    } else if (header.color_type == SPNG_COLOR_TYPE_GRAYSCALE && header.bit_depth <= 8) {
      const unsigned levels = (1u << header.bit_depth) - 1;
      for (unsigned v = 0; v <= levels; ++v) {
        const uint8_t grey = static_cast<uint8_t>(v * (255 / levels));
        table[v] = hasKey && v == transparency.gray ? background : Bgr{grey, grey, grey};
      }
    }
  }

  void operator()(const uint8_t* row, uint8_t* bgr) const {
    const bool indexed = header.color_type == SPNG_COLOR_TYPE_INDEXED;
    if (indexed || (header.color_type == SPNG_COLOR_TYPE_GRAYSCALE && header.bit_depth <= 8)) {
      FromTable(row, bgr);
    } else if (header.bit_depth == 8) {
      FromSamples<uint8_t>(row, bgr);
    } else {
      FromSamples<uint16_t>(row, bgr);
    }
  }

  template <typename Sample>
  void FromSamples(const uint8_t* row, uint8_t* bgr) const {
    switch (header.color_type) {
      case SPNG_COLOR_TYPE_GRAYSCALE:
        return FromSamples<Sample, 1>(row, bgr);
      case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
        return FromSamples<Sample, 2>(row, bgr);
      case SPNG_COLOR_TYPE_TRUECOLOR:
        return FromSamples<Sample, 3>(row, bgr);
      default:
        return FromSamples<Sample, 4>(row, bgr);
    }
  }

 private:
  void FromTable(const uint8_t* row, uint8_t* bgr) const {
    const unsigned depth = header.bit_depth;
    const unsigned mask = (1u << depth) - 1;
    for (uint32_t x = 0; x < header.width; ++x, bgr += 3) {
      const size_t bit = size_t{x} * depth;
      const unsigned index = (row[bit / 8] >> (8 - depth - bit % 8)) & mask;
      std::memcpy(bgr, table[index].data(), 3);
    }
  }

  // Grey or colour samples of 8 or 16 bits (host order), with or without alpha;
  // fixed at compile time, as this loop is most of a conversion's own work.
  template <typename Sample, int channels>
  void FromSamples(const uint8_t* row, uint8_t* bgr) const {
    constexpr bool colour = channels >= 3;
    constexpr bool alpha = channels % 2 == 0;
    auto to8 = [](unsigned sample) { return sizeof(Sample) == 1 ? static_cast<uint8_t>(sample) : Scale16(sample); };
    for (uint32_t x = 0; x < header.width; ++x, bgr += 3, row += channels * sizeof(Sample)) {
      Sample samples[channels];
      std::memcpy(samples, row, sizeof samples);
      const unsigned red = samples[0];
      const unsigned green = colour ? samples[1] : red;
      const unsigned blue = colour ? samples[2] : red;
      Bgr pixel = {to8(blue), to8(green), to8(red)};
      if (alpha) {
        pixel = Blend(pixel, to8(samples[channels - 1]), background);
      } else if (hasKey && red == key[0] && green == key[1] && blue == key[2]) {
        pixel = background;
      }
      std::memcpy(bgr, pixel.data(), 3);
    }
  }

  spng_ihdr header;
  Bgr background{};
  bool hasKey = false;
  std::array<unsigned, 3> key{};
  std::array<Bgr, 256> table{};
};

// The bytes of the scanlines (each with its filter byte) the header claims,
// pass by pass for an interlaced picture.
uint64_t ScanlineBytes(const spng_ihdr& header) {
  struct Pass {
    uint32_t x0, y0, dx, dy;
  };
  static constexpr Pass kWhole[] = {{0, 0, 1, 1}};
  static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  const bool interlaced = header.interlace_method != SPNG_INTERLACE_NONE;
  const uint64_t bitsPerPixel = uint64_t{header.bit_depth} * Channels(header.color_type);
  uint64_t bytes = 0;
  for (size_t i = 0; i < (interlaced ? 7u : 1u); ++i) {
    const Pass& pass = interlaced ? kAdam7[i] : kWhole[0];
    if (header.width <= pass.x0 || header.height <= pass.y0) continue;
    const uint64_t columns = (header.width - pass.x0 + pass.dx - 1) / pass.dx;
    const uint64_t rows = (header.height - pass.y0 + pass.dy - 1) / pass.dy;
    bytes += rows * ((columns * bitsPerPixel + 7) / 8 + 1);
  }
  return bytes;
}

struct InflateEnd {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// Inflates the pixel data, without unfiltering it, until it has given the
// bytes of every row; refuses the file when the data ends first.
void InflateRows(InputFile& file, uint64_t wanted) {
  uint8_t bytes[kSignatureSize];
  if (file.Read(bytes, kSignatureSize) != kSignatureSize) throw EPngError();
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw EOutOfMemory();
  const std::unique_ptr<z_stream, InflateEnd> ending(&stream);
  std::vector<uint8_t> in(64 * 1024), out(256 * 1024);
  while (wanted > 0) {
    uint8_t header[kChunkHeaderSize];
    if (file.Read(header, kChunkHeaderSize) != kChunkHeaderSize) throw EPngError();
    uint64_t left = Get32(header);
    if (std::memcmp(header + 4, "IDAT", 4) != 0) {
      if (!Skip(file, left + kCrcSize)) throw EPngError();
      continue;
    }
    while (left > 0 && wanted > 0) {
      const size_t got = file.Read(in.data(), static_cast<size_t>(std::min<uint64_t>(left, in.size())));
      if (got == 0) throw EPngError();
      left -= got;
      stream.next_in = in.data();
      stream.avail_in = static_cast<uInt>(got);
      while (stream.avail_in > 0 && wanted > 0) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        const uint64_t given = out.size() - stream.avail_out;
        wanted -= std::min(wanted, given);
        if (status == Z_STREAM_END && wanted > 0) throw EPngError();
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) throw EPngError();
      }
    }
    if (!Skip(file, left + kCrcSize) && wanted > 0) throw EPngError();
  }
}

}  // namespace

PictureInfo CheckPngBeforeConversion(FileSystem& files, const std::string& path) {
  const PngFile png(files, path);
  return {static_cast<int>(png.Header().width), static_cast<int>(png.Header().height), 1};
}

void CheckPngRows(FileSystem& files, const std::string& path) {
  spng_ihdr header;
  {
    const PngFile png(files, path);
    header = png.Header();
  }
  std::unique_ptr<InputFile> file = files.OpenRead(path);
  if (!file) throw EFOpenError(path);
  InflateRows(*file, ScanlineBytes(header));
}

PictureInfo CheckPng(FileSystem& files, const std::string& path) {
  PngFile png(files, path);
  // The stored rows are unfiltered and checked, but neither deinterlaced nor coloured.
  std::vector<uint8_t> row(png.RowBytes());
  int status;
  do {
    status = spng_decode_scanline(png.Context(), row.data(), row.size());
  } while (status == SPNG_OK);
  Expect(status);
  png.Finish();
  return {static_cast<int>(png.Header().width), static_cast<int>(png.Header().height), 1};
}

bool DecodePng(FileSystem& files, const std::string& path, Rgb24 background, RowSink& sink) {
  PngFile png(files, path);
  const RowConverter convert(png, background);
  const int width = static_cast<int>(png.Header().width);
  const int height = static_cast<int>(png.Header().height);
  if (!sink.Begin(width, height, 24, {})) return false;
  std::vector<uint8_t> bgr(size_t{png.Header().width} * 3);
  if (!png.Interlaced()) {
    std::vector<uint8_t> row(png.RowBytes());
    for (int y = 0; y < height; ++y) {
      Expect(spng_decode_row(png.Context(), row.data(), row.size()));
      convert(row.data(), bgr.data());
      if (!sink.Row(y, bgr.data())) return false;
    }
  } else {
    // Each pass fills its pixels into rows already begun; packed samples are
    // OR-ed in, so the picture starts zeroed.
    std::vector<uint8_t> picture(png.RowBytes() * height);
    // libspng says the image has ended through its row info: a last row from
    // any pass but the seventh (one row high, one column wide) still gives SPNG_OK.
    for (;;) {
      spng_row_info info{};
      const int status = spng_get_row_info(png.Context(), &info);
      if (status == SPNG_EOI) break;
      Must(status);
      Expect(spng_decode_row(png.Context(), picture.data() + png.RowBytes() * info.row_num, png.RowBytes()));
    }
    for (int y = 0; y < height; ++y) {
      convert(picture.data() + png.RowBytes() * y, bgr.data());
      if (!sink.Row(y, bgr.data())) return false;
    }
  }
  png.Finish();
  return true;
}

}  // namespace quellar
