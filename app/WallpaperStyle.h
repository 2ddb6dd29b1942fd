#pragma once
#include <string>

#include "app/ProgramCopy.h"
#include "wallpaper/StyleRule.h"

namespace quellar {

class TBitmap;
class TRegistry;

// How the desktop shows the run's picture of kind `kindText`, from the bitmap's
// size; `spans` where it is one picture over several monitors.
Layout ChosenLayout(Platform& platform, const ProgramCopy& copy, const std::string& kindText, const TBitmap& bitmap,
                    bool spans);

// Writes "WallpaperStyle" (and "TileWallpaper" where it scales) for `chosen`:
// into "Control Panel\desktop" for a one-character kindText, else into the key
// the caller has open.
void WriteWallpaperStyle(TRegistry& registry, const std::string& kindText, Layout chosen);

}  // namespace quellar
