#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFileSystem.h"
#include "ComposedSave.h"
#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "wallpaper/ScreenPicture.h"
#include "wallpaper/SpanPicture.h"

// The bitmap, already saved at full size without an error, saved again filling
// a small screen of about its own shape, and over two monitors (one turned,
// left of the primary and higher) with the picture on each.
inline void CheckFilledAndSpannedSaves(FuzzFileSystem& files, const std::string& path,
                                       const quellar::TBitmap& bitmap) {
  const int screenWidth = std::clamp(bitmap.Width() / 3, 1, 40);
  const int screenHeight =
      static_cast<int>(std::clamp<int64_t>(int64_t{bitmap.Height()} * screenWidth / std::max(bitmap.Width(), 1), 1, 40));
  CheckScreenSave(files, path, screenWidth, screenHeight,
                  [&] { quellar::SaveScreenPicture(files, path, bitmap, quellar::ScreenSize{screenWidth, screenHeight}); });

  const std::vector<quellar::MonitorPicture> pictures = {
      {{0, 0, 24, 16, true}, *bitmap.Source(), bitmap.Width(), bitmap.Height()},
      {{-12, -4, 12, 20, false}, *bitmap.Source(), bitmap.Width(), bitmap.Height()}};
  CheckScreenSave(files, path, 36, 20, [&] {
    quellar::SaveBitmapFile(files, path,
                            [&](quellar::RunSink& writer) { return quellar::MakeSpanPicture(files, pictures, writer); });
  });
}
