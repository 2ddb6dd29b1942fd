#pragma once
#include <string>
#include <vector>

#include "app/DayChoice.h"
#include "app/MonitorWallpapers.h"
#include "app/RunPicture.h"

namespace quellar {

class TBitmap;
class TRegistry;

// What an N machine's desktop is handed, and what it is made from.
struct NMachineWallpaper {
  const PictureFolder& folder;
  const DayChoice& day;
  const RunPicture& picture;
  const std::vector<Monitor>& screens;  // empty where pictures are not made for the screen
  const MonitorPictures& monitors;
  const std::string& convertedPicturePath;
};

// Makes Wallpaper1.bmp where the picture is converted and new (or made again),
// records the choice and the screens, and writes the style. Returns the file
// the desktop is to be handed.
std::string MakeNMachineWallpaper(Platform& platform, TRegistry& registry, const ProgramCopy& copy,
                                  const NMachineWallpaper& wallpaper, TBitmap& bitmap);

}  // namespace quellar
