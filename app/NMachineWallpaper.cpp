/*
 * Decides which file the desktop gets, the joined or converted bitmap or the picture itself, and
 * makes that bitmap only when the picture is new or must be remade. The registry is written last,
 * from the same values.
 */
#include "app/NMachineWallpaper.h"

#include "app/WallpaperStyle.h"
#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "registry/Registry.h"
#include "wallpaper/ScreenPicture.h"

namespace quellar {

std::string MakeNMachineWallpaper(Platform& platform, TRegistry& registry, const ProgramCopy& copy,
                                  const NMachineWallpaper& wallpaper, TBitmap& bitmap) {
  const std::string& kindText = wallpaper.picture.kindText;
  const bool spans = wallpaper.screens.size() > 1;
  const bool made = wallpaper.day.pictureChanged || wallpaper.monitors.remake;
  const bool converted = spans || ConvertedFormat(kindText, copy.machine).has_value();
  const std::string path = converted ? wallpaper.convertedPicturePath : wallpaper.picture.picturePath;
  if (spans) {
    if (made) {
      SaveAcrossMonitors(platform, wallpaper.folder, wallpaper.screens, wallpaper.day.chosenPath, wallpaper.monitors,
                         path);
    }
  } else if (kindText == "B" || kindText == "D") {
    // The file is only measured: ChosenLayout below takes the size from `bitmap`.
    LoadBitmapSize(platform.files, path, bitmap);
  } else if (converted && made) {
    if (MakesPicturesForScreen(copy.machine, copy.version)) {
      SaveScreenPicture(platform.files, path, bitmap, platform.screen.Size());
    } else {
      SaveBitmapFile(platform.files, path, bitmap);
    }
  }
  // Comes after the file work, so if a save above raises, the old record stands and does not name
  // a picture that was never made.
  RecordChoice(platform, registry, wallpaper.day, wallpaper.folder);
  RecordScreens(registry, wallpaper.screens, wallpaper.monitors, made);
  WriteWallpaperStyle(registry, kindText, ChosenLayout(platform, copy, kindText, bitmap, spans));
  return path;
}

}  // namespace quellar
