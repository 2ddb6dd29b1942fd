#include "app/DailyEarlyEnd.h"

#include "app/ScreensRecord.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

// A session is unlocked many times a day: this must cost no more than a few
// registry reads, and must not repaint the desktop.
bool TodaysPictureIsShown(Platform& platform, TRegistry& registry, const std::string& convertedPictureTail) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, false);
  const std::string recordedDate = registry.ReadString(layout::kLastDateValue);
  const std::string recordedPicture = registry.ReadString(layout::kLastWallpaperValue);
  const std::string recordedScreens = registry.ReadString(layout::kLastScreensValue);
  registry.CloseKey();
  if (recordedPicture.empty() || recordedDate != platform.clock.TodayShortDate() ||
      recordedScreens != ScreensRecord(platform.screen)) {
    return false;
  }
  const std::string shown = platform.desktop.SessionWallpaper();
  if (shown.empty()) return false;
  if (shown == recordedPicture) return true;
  registry.OpenKey(layout::kShellFoldersKey, false);
  const std::string localAppData = registry.ReadString(layout::kLocalAppDataValue);
  registry.CloseKey();
  return !localAppData.empty() && shown == localAppData + convertedPictureTail;
}

}  // namespace quellar
