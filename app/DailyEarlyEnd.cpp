#include "app/DailyEarlyEnd.h"

#include "app/ThemeSetting.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/Screens.h"

namespace quellar {

// A session is unlocked many times a day: this must cost no more than a few
// registry reads, and must not repaint the desktop.
bool TodaysPictureIsShown(Platform& platform, TRegistry& registry, const std::string& programFolder,
                          const std::string& convertedPictureTail) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, false);
  const std::string recordedDate = registry.ReadString(layout::kLastDateValue);
  const std::string recordedPicture = registry.ReadString(layout::kLastWallpaperValue);
  const std::string recordedScreens = registry.ReadString(layout::kLastScreensValue);
  registry.CloseKey();
  const std::string screensNow = ScreensText(
      MonitorsMadeFor(platform.screen.Monitors(), platform.screen.Size(), platform.version.Number()));
  if (recordedPicture.empty() || recordedDate != platform.clock.TodayShortDate() || recordedScreens != screensNow) {
    return false;
  }
  // People switch modes at dusk and dawn. Whether the mode would leave out every
  // picture needs the listing: the whole run decides that.
  if (recordedPicture.compare(0, programFolder.size(), programFolder) != 0 ||
      !FitsThemeMode(recordedPicture.substr(programFolder.size()), ReadThemeMode(platform.registry),
                     platform.locale)) {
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
