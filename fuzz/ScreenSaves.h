#pragma once
#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/Exception.h"
#include "platform/memory/MemoryFileSystem.h"
#include "wallpaper/Bitmap.h"
#include "wallpaper/BitmapFile.h"
#include "wallpaper/SpanPicture.h"

// Saves `write`'s picture at `path`: exactly `width` x `height` in 24 bits, or
// out of memory.
template <typename Write>
void CheckScreenSave(quellar::MemoryFileSystem& files, const std::string& path, int width, int height, Write write) {
  try {
    write();
  } catch (const std::bad_alloc&) {
    return;
  } catch (const quellar::Exception& error) {
    FUZZ_CHECK(error.Message() == quellar::EOutOfMemory().Message());
    return;
  }
  const quellar::MemoryFileSystem::File* saved = files.Get(path);
  FUZZ_CHECK(saved != nullptr);
  const uint64_t stride = (static_cast<uint64_t>(width) * 3 + 3) / 4 * 4;
  FUZZ_CHECK(saved->bytes.size() == 54 + stride * static_cast<uint64_t>(height));
  FUZZ_CHECK(saved->bytes[18] == width && saved->bytes[22] == height && saved->bytes[28] == 24);
}

// The bitmap, already saved at full size without an error, saved again filling
// a small screen of about its own shape, and over two monitors (one turned,
// left of the primary and higher) with the picture on each.
inline void CheckFilledAndSpannedSaves(quellar::MemoryFileSystem& files, const std::string& path,
                                       const quellar::TBitmap& bitmap) {
  const int screenWidth = std::clamp(bitmap.Width() / 3, 1, 40);
  const int screenHeight =
      static_cast<int>(std::clamp<int64_t>(int64_t{bitmap.Height()} * screenWidth / std::max(bitmap.Width(), 1), 1, 40));
  CheckScreenSave(files, path, screenWidth, screenHeight,
                  [&] { quellar::SaveBitmapFile(files, path, bitmap, quellar::ScreenSize{screenWidth, screenHeight}); });

  const std::vector<quellar::MonitorPicture> pictures = {
      {{0, 0, 24, 16, true}, *bitmap.Source(), bitmap.Width(), bitmap.Height()},
      {{-12, -4, 12, 20, false}, *bitmap.Source(), bitmap.Width(), bitmap.Height()}};
  CheckScreenSave(files, path, 36, 20, [&] {
    quellar::SaveBitmapFile(files, path,
                            [&](quellar::RunSink& writer) { return quellar::MakeSpanPicture(files, pictures, writer); });
  });
}
