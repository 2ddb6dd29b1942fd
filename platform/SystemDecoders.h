#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quellar {

// How a call into the system's decoders went.
enum class DecoderStatus {
  Ok,
  CannotOpen,  // the file cannot be opened (missing, a folder, locked)
  Refused,     // no installed decoder takes the file, or its decoder fails on it
  OutOfMemory,
};

// What opening a picture finds out, before any pixel is decoded.
struct SystemPictureInfo {
  int width = 0;
  int height = 0;
  // The turn (1 to 8, numbered as the Exif tag) that shows the frame upright,
  // beyond any the decoder makes itself; other values are passed on as read.
  int orientation = 1;
  // The frame carries transparency: rows come with alpha.
  bool hasAlpha = false;
};

// The first frame of a picture file, open in the decoder the system chose for it.
class SystemPicture {
 public:
  virtual ~SystemPicture() = default;
  virtual SystemPictureInfo Info() = 0;
  // Copies `count` whole rows from row `top` into `pixels`, rows `stride` bytes
  // apart: blue, green, red and, with alpha, its straight (not premultiplied) alpha.
  virtual DecoderStatus CopyRows(int top, int count, uint8_t* pixels, size_t stride) = 0;
};

// The picture decoders installed in the system (Windows Imaging Component).
class SystemDecoders {
 public:
  virtual ~SystemDecoders() = default;
  // The file extensions each installed decoder claims, one text per decoder as
  // it gives them (dotted, separated by "," or ";"). Empty without any.
  virtual std::vector<std::string> ClaimedExtensions() = 0;
  // Opens the file's first frame; null, with `status` saying why, when that fails.
  virtual std::unique_ptr<SystemPicture> Open(const std::string& path, DecoderStatus& status) = 0;
};

}  // namespace quellar
