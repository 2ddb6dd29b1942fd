#include "app/DailyEarlyEnd.h"

#include "app/ProfileFolder.h"
#include "app/ThemeSetting.h"
#include "app/UserSwitches.h"
#include "core/PathText.h"
#include "picture/ReplacedFile.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/Screens.h"

namespace quellar {

// A session is unlocked many times a day: this must cost no more than a few
// registry reads, and must not repaint the desktop.
bool TodaysPictureIsShown(Platform& platform, TRegistry& registry, const std::string& programFolder) {
  // Records that cannot be read are no records: the whole run mends them.
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, false);
  const std::string recordedDate = registry.ReadRecord(layout::kLastDateValue);
  const std::string recordedHour = registry.ReadRecord(layout::kLastHourValue);
  const std::string recordedScreens = registry.ReadRecord(layout::kLastScreensValue);
  const std::vector<Monitor> screens =
      MonitorsMadeFor(platform.screen.Monitors(), platform.screen.Size(), platform.version.Number());
  std::vector<std::string> recordedPictures;
  for (size_t i = 0; i < screens.size(); ++i) recordedPictures.push_back(registry.ReadRecord(layout::MonitorWallpaperValue(i)));
  registry.CloseKey();
  const std::string& recordedPicture = recordedPictures.front();
  // Paused, the recorded pictures stand on any day; every hour, only in their hour.
  const bool sameTime = Paused(platform.registry) ||
                        (recordedDate == platform.clock.TodayShortDate() &&
                         (!Hourly(platform.registry) || recordedHour == HourText(platform.clock.LocalHour())));
  if (recordedPicture.empty() || !sameTime || recordedScreens != ScreensText(screens)) return false;
  // People switch modes at dusk and dawn, and every monitor's picture must be of
  // the mode. Whether the mode would leave out every picture needs the listing:
  // the whole run decides that.
  const ThemeMode mode = ReadThemeMode(platform.registry);
  for (const std::string& picture : recordedPictures) {
    if (!IsBelowFolder(picture, programFolder) ||
        !FitsThemeMode(picture.substr(programFolder.size()), mode, platform.locale)) {
      return false;
    }
  }
  // The desktop shows the file, so it must still be there (whatever its date:
  // a search, not FileExists, and no file opened).
  const std::string shown = platform.desktop.SessionWallpaper();
  if (shown.empty() || platform.files.Find(shown).empty()) return false;
  if (shown == recordedPicture) return true;
  // As the run names it: the short form where the code page cannot hold the long one.
  const std::string localAppData = LocalAppDataFolder(registry, TemporaryPathOf(kConvertedPictureTail).size());
  return !localAppData.empty() && shown == localAppData + kConvertedPictureTail;
}

}  // namespace quellar
