#pragma once
#include <cstdint>
#include <new>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFileSystem.h"
#include "core/Exception.h"
#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "wallpaper/ScreenPicture.h"

// Saves `write`'s picture at `path`: exactly `width` x `height` in 24 bits, or
// out of memory.
template <typename Write>
void CheckScreenSave(FuzzFileSystem& files, const std::string& path, int width, int height, Write write) {
  try {
    write();
  } catch (const std::bad_alloc&) {
    return;
  } catch (const quellar::Exception& error) {
    FUZZ_CHECK(error.Message() == quellar::EOutOfMemory().Message());
    return;
  }
  const std::vector<uint8_t>* saved = files.Bytes(path);
  FUZZ_CHECK(saved != nullptr);
  const uint64_t stride = (static_cast<uint64_t>(width) * 3 + 3) / 4 * 4;
  FUZZ_CHECK(saved->size() == 54 + stride * static_cast<uint64_t>(height));
  FUZZ_CHECK((*saved)[18] == width && (*saved)[22] == height && (*saved)[28] == 24);
}

// The bitmap, already saved at full size without an error, saved again as the
// picture made for a small screen: landscape or portrait by `portrait`. It must
// give exactly the screen's size in 24 bits; only memory may run out.
inline void CheckComposedSave(FuzzFileSystem& files, const std::string& path, const quellar::TBitmap& bitmap,
                              bool portrait) {
  const quellar::ScreenSize screen = portrait ? quellar::ScreenSize{18, 32} : quellar::ScreenSize{40, 24};
  CheckScreenSave(files, path, screen.width, screen.height,
                  [&] { quellar::SaveScreenPicture(files, path, bitmap, screen); });
}
