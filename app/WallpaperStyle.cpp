/*
 * Chooses a layout from the picture's class and size and the screen, and stores it as registry
 * text. ChosenLayout writes nothing; its result is what callers pass to WriteWallpaperStyle.
 */
#include "app/WallpaperStyle.h"

#include "picture/Bitmap.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

Layout ChosenLayout(Platform& platform, const ProgramCopy& copy, const std::string& kindText, const TBitmap& bitmap,
                    bool spans) {
  if (spans) return Layout::Span;
  // Only the first character decides, so "B1" is classed as "B" is.
  const std::string kind = kindText.substr(0, 1);
  PictureClass picture = PictureClass::Other;
  if (kind == "B" || kind == "D") {
    picture = PictureClass::Bitmap;
  } else if (ConvertedFormat(kind, copy.machine)) {
    picture = PictureClass::Converted;
  }
  return PictureLayout(picture, bitmap.Width(), bitmap.Height(), platform.screen.Size(), copy.machine, copy.version);
}

void WriteWallpaperStyle(TRegistry& registry, const std::string& kindText, Layout chosen) {
  const bool ownKey = kindText.size() == 1;
  if (ownKey) registry.OpenKey(layout::kDesktopKey, true);
  registry.WriteString(layout::kWallpaperStyleValue, StyleValue(chosen));
  // For other layouts an existing tiling value stays as it was.
  if (NeedsTilingOff(chosen)) registry.WriteString(layout::kTileWallpaperValue, "0");
  if (ownKey) registry.CloseKey();
}

}  // namespace quellar
