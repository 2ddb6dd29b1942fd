#include "picture/SystemDecoder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Exception.h"
#include "picture/BitmapFile.h"
#include "picture/Transparency.h"
#include "platform/SystemDecoders.h"

namespace quellar {

namespace {

// The program's own buffers for one picture, as for the other decoders; the
// decoder's own memory is the system's.
constexpr uint64_t kMaxOwnMemory = uint64_t{1} << 30;
// Rows are copied a band at a time: a few MB, however wide the picture.
constexpr size_t kBandBytes = size_t{4} << 20;

[[noreturn]] void Raise(DecoderStatus status, const std::string& path, const std::string& formatName) {
  if (status == DecoderStatus::CannotOpen) throw EFOpenError(path);
  if (status == DecoderStatus::OutOfMemory) throw EOutOfMemory();
  throw ESystemPictureError(formatName);
}

int BytesPerPixel(const SystemPictureInfo& info) { return info.hasAlpha ? 4 : 3; }

struct Frame {
  std::unique_ptr<SystemPicture> picture;
  SystemPictureInfo info;
};

// The bounds come from the frame's size alone, before any pixel is copied: the
// bitmap file's 4 GiB, and at least one row of each buffer on the way to it (a
// copied row, its blend, and a turned picture's band) within the 1 GiB.
Frame Open(SystemDecoders& decoders, const std::string& path, const std::string& formatName) {
  DecoderStatus status = DecoderStatus::Refused;
  Frame frame{decoders.Open(path, status), {}};
  if (!frame.picture) Raise(status, path, formatName);
  frame.info = frame.picture->Info();
  const SystemPictureInfo& info = frame.info;
  if (info.width <= 0 || info.height <= 0) throw ESystemPictureError(formatName);
  const uint64_t width = static_cast<uint64_t>(info.width);
  if (!FitsBitmapFile(width, static_cast<uint64_t>(info.height), 24)) throw EOutOfMemory();
  if (width * (static_cast<uint64_t>(BytesPerPixel(info)) + 3 + 3) > kMaxOwnMemory) throw EOutOfMemory();
  if (info.orientation < 1 || info.orientation > 8) frame.info.orientation = 1;
  return frame;
}

}  // namespace

PictureInfo CheckSystemPicture(SystemDecoders& decoders, const std::string& path, const std::string& formatName) {
  const SystemPictureInfo info = Open(decoders, path, formatName).info;
  return {info.width, info.height, info.orientation};
}

bool DecodeSystemPicture(SystemDecoders& decoders, const std::string& path, const std::string& formatName,
                         Rgb24 background, RowSink& sink) {
  const Frame frame = Open(decoders, path, formatName);
  const int width = frame.info.width;
  const int height = frame.info.height;
  const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(BytesPerPixel(frame.info));
  const int bandRows = static_cast<int>(std::clamp<size_t>(kBandBytes / stride, 1, static_cast<size_t>(height)));
  // Not value-initialised: the decoder writes every byte it reports as copied.
  std::unique_ptr<uint8_t[]> band(new uint8_t[stride * static_cast<size_t>(bandRows)]);
  std::vector<uint8_t> blended(frame.info.hasAlpha ? static_cast<size_t>(width) * 3 : 0);
  if (!sink.Begin(width, height, 24, {})) return false;
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    const DecoderStatus status = frame.picture->CopyRows(top, rows, band.get(), stride);
    if (status != DecoderStatus::Ok) Raise(status, path, formatName);
    for (int y = 0; y < rows; ++y) {
      const uint8_t* row = band.get() + static_cast<size_t>(y) * stride;
      if (frame.info.hasAlpha) {
        OverBackgroundRow(row, width, background, blended.data());
        row = blended.data();
      }
      if (!sink.Row(top + y, row)) return false;
    }
  }
  return true;
}

}  // namespace quellar
