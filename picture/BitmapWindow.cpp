/*
 * Saves a rectangle of a Windows bitmap file as a new bitmap file, or copies the file byte for
 * byte when the rectangle covers the whole picture. The size read from the headers decides between
 * the two. Either way the source is read strictly forward, a chunk or a row at a time, and the
 * target is written through a replacing save.
 */
#include "picture/BitmapWindow.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Exception.h"
#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "picture/ReplacedFile.h"
#include "platform/FileSystem.h"

namespace quellar {

namespace {

constexpr size_t kHeadersSize = 54;  // the file header and the 40-byte info header
constexpr size_t kCopyChunk = 1 << 20;

uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

std::unique_ptr<InputFile> Open(FileSystem& files, const std::string& path) {
  std::unique_ptr<InputFile> file = files.OpenRead(path);
  if (!file) throw EFOpenError(path);
  return file;
}

void ReadExactly(InputFile& file, uint8_t* buffer, size_t size) {
  if (file.Read(buffer, size) != size) throw EReadError();
}

void CopyFile(FileSystem& files, const std::string& from, const std::string& to) {
  std::unique_ptr<InputFile> in = Open(files, from);
  ReplaceFile(files, to, [&](OutputFile& out) {
    std::vector<uint8_t> chunk(kCopyChunk);
    uint64_t at = 0;
    for (size_t got; (got = in->Read(chunk.data(), chunk.size())) > 0; at += got) {
      if (!out.WriteAt(at, chunk.data(), got)) return false;
    }
    // A read that stops early also ends the loop, so the total is compared with the size; throwing
    // here abandons the replacement.
    if (at != in->Size()) throw EReadError();
    return true;
  });
}

// The rows of `window`, read bottom row first as the file keeps them.
void CutWindow(FileSystem& files, const std::string& from, const PictureWindow& window, const std::string& to) {
  std::unique_ptr<InputFile> in = Open(files, from);
  uint8_t header[kHeadersSize];
  ReadExactly(*in, header, sizeof header);
  const uint32_t pixelOffset = Get32(header + 10);
  const int32_t width = static_cast<int32_t>(Get32(header + 18));
  const int32_t height = static_cast<int32_t>(Get32(header + 22));
  // The offsets below fit only headers of 40 bytes or more. A negative height (rows top first) is
  // refused because the row loop counts up from the bottom.
  const bool plain24 = header[0] == 'B' && header[1] == 'M' && Get32(header + 14) >= 40 && header[28] == 24 &&
                       header[29] == 0 && Get32(header + 30) == 0 && pixelOffset >= kHeadersSize;
  if (!plain24 || width <= 0 || height <= 0 || window.left < 0 || window.top < 0 || window.right > width ||
      window.bottom > height || window.left >= window.right || window.top >= window.bottom) {
    throw EInvalidGraphic();
  }
  // Rows are padded to four bytes: a width of 5 takes 15 bytes, stored as 16.
  std::vector<uint8_t> row((static_cast<size_t>(width) * 3 + 3) & ~size_t{3});
  // Reads past whatever lies between the headers and the pixels, using the row as scratch space.
  for (size_t skipped = kHeadersSize; skipped < pixelOffset;) {
    const size_t part = std::min<size_t>(row.size(), pixelOffset - skipped);
    ReadExactly(*in, row.data(), part);
    skipped += part;
  }
  SaveBitmapFile(files, to, [&](RunSink& writer) {
    if (!writer.Begin(window.right - window.left, window.bottom - window.top, 24, {})) return false;
    // With height 10 and a window from 2 to 5, rows 9 to 5 are read and dropped, 4 to 2 become 2
    // to 0, and the last two stay unread.
    for (int y = height - 1; y >= window.top; --y) {
      ReadExactly(*in, row.data(), row.size());
      if (y < window.bottom && !writer.Row(y - window.top, row.data() + static_cast<size_t>(window.left) * 3)) {
        return false;
      }
    }
    return true;
  });
}

}  // namespace

void SaveBitmapWindow(FileSystem& files, const std::string& from, const PictureWindow& window, const std::string& to) {
  TBitmap size;
  LoadBitmapSize(files, from, size);
  // A window reaching beyond the picture counts as whole, and the copy also takes formats the cut
  // refuses.
  const bool whole = window.left <= 0 && window.top <= 0 && window.right >= size.Width() && window.bottom >= size.Height();
  if (whole) {
    CopyFile(files, from, to);
  } else {
    CutWindow(files, from, window, to);
  }
}

}  // namespace quellar
