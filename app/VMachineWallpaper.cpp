/*
 * Hands the picture to the desktop through registry settings, by one of two paths. Bitmap kinds
 * plant a Run entry, and the start it causes goes through ApplyDeferred, which reads the recorded
 * path back and makes the system call. Other kinds are set at once. Both functions work on the
 * caller's TRegistry, whose root and open key carry over between calls.
 */
#include "app/VMachineWallpaper.h"

#include "app/WallpaperStyle.h"
#include "core/PathText.h"
#include "picture/BitmapFile.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/ShellState.h"

namespace quellar {

void ApplyOnVMachine(Platform& platform, TRegistry& registry, const ProgramCopy& copy, const RunPicture& picture,
                     const TBitmap& bitmap, bool pictureChanged) {
  if (picture.kindText == "B" || picture.kindText == "D") {
    registry.OpenKey(layout::kExplorerKey, true);
    registry.WriteBinaryData(layout::kShellStateValue, ShellStateRecord(false));
    registry.CloseKey();
    // The shell applies bitmaps only through the system call, which the next
    // start makes (see ApplyDeferred).
    registry.SetRootKey(RegistryRoot::LocalMachine);
    registry.OpenKey(layout::kRunKey, true);
    registry.WriteString(layout::kDeferredApplyValue, Quoted(copy.exePath) + " " + layout::kDeferredApplyArgument);
    registry.CloseKey();
    // The registry is still rooted at the local machine here, which is why ApplyDeferred sets its
    // root first.
    return;
  }
  registry.OpenKey(layout::kComponentsKey, true);
  registry.WriteInteger(layout::kGeneralFlagsValue, 1);
  registry.CloseKey();
  registry.OpenKey(layout::kExplorerKey, true);
  registry.WriteBinaryData(layout::kShellStateValue, ShellStateRecord(true));
  registry.CloseKey();
  // The flags and shell state above are written even for an unchanged picture.
  if (!pictureChanged) return;
  const Layout chosen = ChosenLayout(platform, copy, picture.kindText, bitmap, false);
  // A one-character kind makes this open and close the desktop key itself, so it comes before the
  // general key is opened.
  WriteWallpaperStyle(registry, picture.kindText, chosen);
  registry.OpenKey(layout::kGeneralKey, true);
  WriteWallpaperStyle(registry, picture.kindText + "1", chosen);  // "1": into the general key just opened
  registry.WriteString(layout::kWallpaperValue, picture.picturePath);
  registry.CloseKey();
}

void ApplyDeferred(Platform& platform, TRegistry& registry, const ProgramCopy& copy, TBitmap& bitmap) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, false);
  const std::string picturePath = registry.ReadString(layout::kLastWallpaperValue);
  registry.CloseKey();
  // The layout is chosen from the bitmap's width and height, so the size is loaded first.
  LoadBitmapSize(platform.files, picturePath, bitmap);
  WriteWallpaperStyle(registry, "B", ChosenLayout(platform, copy, "B", bitmap, false));
  platform.desktop.SetSessionWallpaper(picturePath);
}

}  // namespace quellar
