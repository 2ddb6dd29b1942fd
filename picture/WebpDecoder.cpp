#include "picture/WebpDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <webp/decode.h>
#include <webp/demux.h>

#include "core/Exception.h"
#include "picture/Transparency.h"
#include "platform/FileSystem.h"

namespace quellar {

namespace {

// libjpeg's cap on its working memory, for this decoder too. The file's bytes
// count towards it: libwebp reads the data from memory.
constexpr uint64_t kMaxDecoderMemory = uint64_t{1} << 30;

// What a picture needs at most besides its file: the picture in 4 bytes a
// pixel, and as much again for the lossless decoder's own copy; an animation
// keeps a second canvas, the previous frame.
uint64_t WorkingMemory(const WebPBitstreamFeatures& features) {
  const uint64_t pixels = static_cast<uint64_t>(features.width) * static_cast<uint64_t>(features.height);
  return pixels * (features.has_animation ? 12 : 8);
}

// The RIFF header, the first chunk's header and what libwebp reads of that
// chunk to give the picture's size.
constexpr size_t kHeadSize = 64;

uint32_t Get24(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16; }

// The canvas of an extended file, from its VP8X chunk, for a still picture
// whose own size lies behind side chunks (a colour profile, say).
bool ExtendedCanvas(const std::vector<uint8_t>& head, WebPBitstreamFeatures& features) {
  constexpr size_t kVp8xEnd = 30;
  if (head.size() < kVp8xEnd || std::memcmp(head.data(), "RIFF", 4) != 0 ||
      std::memcmp(head.data() + 8, "WEBPVP8X", 8) != 0) {
    return false;
  }
  const uint8_t flags = head[20];
  features.width = static_cast<int>(Get24(head.data() + 24) + 1);
  features.height = static_cast<int>(Get24(head.data() + 27) + 1);
  features.has_alpha = (flags & 0x10) != 0;
  features.has_animation = (flags & 0x02) != 0;
  return true;
}

// A WebP file whose header has been read: a file that is no WebP picture is
// refused from its first bytes, and one past the program's bounds (a 24-bit
// bitmap file past 4 GiB is implied by the 1 GiB) before the rest is read.
class WebpFile {
 public:
  WebpFile(FileSystem& files, const std::string& path) : file(files.OpenRead(path)) {
    if (!file) throw EFOpenError(path);
    size = file->Size();
    head.resize(static_cast<size_t>(std::min<uint64_t>(size, kHeadSize)));
    head.resize(file->Read(head.data(), head.size()));
    const VP8StatusCode status = WebPGetFeatures(head.data(), head.size(), &features);
    const bool sizeFromCanvas = status == VP8_STATUS_NOT_ENOUGH_DATA && head.size() < size && ExtendedCanvas(head, features);
    if (status != VP8_STATUS_OK && !sizeFromCanvas) throw EWebpError();
    CheckBounds();
  }

  const WebPBitstreamFeatures& Features() const { return features; }

  // The whole file, its header included; read once.
  std::vector<uint8_t> ReadWhole() {
    std::vector<uint8_t> data = std::move(head);
    const size_t read = data.size();
    data.resize(static_cast<size_t>(size));
    data.resize(read + file->Read(data.data() + read, data.size() - read));  // a short read leaves a cut-off file
    if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK) throw EWebpError();
    CheckBounds();
    return data;
  }

 private:
  void CheckBounds() const {
    if (size > kMaxDecoderMemory || size + WorkingMemory(features) > kMaxDecoderMemory) throw EOutOfMemory();
  }

  std::unique_ptr<InputFile> file;
  uint64_t size = 0;
  std::vector<uint8_t> head;
  WebPBitstreamFeatures features{};
};

enum class Pass { Check, Decode };

void Refuse(VP8StatusCode status) {
  if (status == VP8_STATUS_OUT_OF_MEMORY) throw EOutOfMemory();
  throw EWebpError();
}

// Hands rows of `bytesPerPixel` (3: blue, green, red; 4: with alpha) to the sink.
bool SendRows(const uint8_t* pixels, int width, int height, int bytesPerPixel, Rgb24 background, RowSink& sink) {
  if (!sink.Begin(width, height, 24, {})) return false;
  const size_t stride = static_cast<size_t>(width) * bytesPerPixel;
  std::vector<uint8_t> blended(bytesPerPixel == 4 ? static_cast<size_t>(width) * 3 : 0);
  for (int y = 0; y < height; ++y, pixels += stride) {
    const uint8_t* row = pixels;
    if (bytesPerPixel == 4) {
      OverBackgroundRow(pixels, width, background, blended.data());
      row = blended.data();
    }
    if (!sink.Row(y, row)) return false;
  }
  return true;
}

// A still picture, as dwebp decodes it: default options, alpha kept only where
// the file has it. The check decodes the same data in the same colour space,
// without the loop filter, so it fails where this would.
bool DecodeStill(const std::vector<uint8_t>& data, const WebPBitstreamFeatures& features, Pass pass,
                 Rgb24 background, RowSink* sink) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) throw EWebpError();
  const int bytesPerPixel = features.has_alpha ? 4 : 3;
  int width = features.width, height = features.height;
  if (pass == Pass::Check) {
    // Rows are decoded down to the last one cropped, so cropping to the
    // bottom-right pixel still reads every byte; only the output is left out.
    config.options.use_cropping = 1;
    config.options.crop_left = width - 1;
    config.options.crop_top = height - 1;
    config.options.crop_width = width = 1;
    config.options.crop_height = height = 1;
    config.options.bypass_filtering = 1;
  } else {
    // The loop filter runs beside the decoding; the pixels are the same.
    config.options.use_threads = 1;
  }
  const size_t stride = static_cast<size_t>(width) * bytesPerPixel;
  const size_t size = stride * static_cast<size_t>(height);
  // Not value-initialised: libwebp writes every byte.
  std::unique_ptr<uint8_t[]> pixels(new uint8_t[size]);
  config.output.colorspace = features.has_alpha ? MODE_BGRA : MODE_BGR;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = pixels.get();
  config.output.u.RGBA.stride = static_cast<int>(stride);
  config.output.u.RGBA.size = size;
  const VP8StatusCode status = WebPDecode(data.data(), data.size(), &config);
  if (status != VP8_STATUS_OK) Refuse(status);
  if (pass == Pass::Check) return true;
  return SendRows(pixels.get(), width, height, bytesPerPixel, background, *sink);
}

struct AnimDecoderDelete {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// An animation's first frame, composed on its canvas by libwebp's animation
// decoder; the check composes it too, as nothing smaller fails alike.
bool DecodeFirstFrame(const std::vector<uint8_t>& data, Pass pass, Rgb24 background, RowSink* sink) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) throw EWebpError();
  options.color_mode = MODE_BGRA;
  const WebPData webp = {data.data(), data.size()};
  std::unique_ptr<WebPAnimDecoder, AnimDecoderDelete> decoder(WebPAnimDecoderNew(&webp, &options));
  WebPAnimInfo info;
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) throw EWebpError();
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) throw EWebpError();
  if (pass == Pass::Check) return true;
  return SendRows(canvas, static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height), 4, background,
                  *sink);
}

struct Outcome {
  WebPBitstreamFeatures features;
  bool completed;
};

Outcome Run(FileSystem& files, const std::string& path, Pass pass, Rgb24 background, RowSink* sink) {
  WebpFile webp(files, path);
  const std::vector<uint8_t> data = webp.ReadWhole();
  const WebPBitstreamFeatures& features = webp.Features();
  const bool completed = features.has_animation ? DecodeFirstFrame(data, pass, background, sink)
                                                : DecodeStill(data, features, pass, background, sink);
  return {features, completed};
}

}  // namespace

PictureInfo ReadWebpHeader(FileSystem& files, const std::string& path) {
  const WebpFile webp(files, path);
  return {webp.Features().width, webp.Features().height, 1};
}

PictureInfo CheckWebp(FileSystem& files, const std::string& path) {
  const Outcome outcome = Run(files, path, Pass::Check, 0, nullptr);
  return {outcome.features.width, outcome.features.height, 1};
}

bool DecodeWebp(FileSystem& files, const std::string& path, Rgb24 background, RowSink& sink) {
  return Run(files, path, Pass::Decode, background, &sink).completed;
}

}  // namespace quellar
