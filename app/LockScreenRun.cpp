#include "app/LockScreenRun.h"

#include "app/DailyStarts.h"
#include "app/LockScreenPicture.h"
#include "app/ProfileFolder.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

namespace {

LockScreenFiles FilesOf(Platform& platform, TRegistry& registry, const std::string& programFolder) {
  return LockScreenFiles(platform.files, LocalAppDataFolder(registry, LockScreenFiles::NameRoom()), programFolder);
}

}  // namespace

bool FollowLockScreen(Platform& platform, TRegistry& registry, const ProgramCopy& copy, bool turnOver,
                      bool newPicture, const std::string& shownPath, const std::vector<Monitor>& screens) {
  const bool follows = LockScreenFollows(platform.registry);
  if (!turnOver && !(follows && newPicture)) return false;
  LockScreenFiles files = FilesOf(platform, registry, copy.programFolder);
  registry.SetRootKey(RegistryRoot::CurrentUser);
  if (turnOver && follows) {
    // The lock screen keeps what it shows until the user picks another.
    registry.OpenKey(layout::kGeneralKey, false);
    registry.DeleteValue(layout::kLockScreenValue);
    registry.CloseKey();
    KeepDesktopMenuOf(platform, registry, copy);
    files.DeleteAll();
    return false;
  }
  // The primary monitor's part of what the desktop shows: the same pixels, no second decode.
  const PictureWindow primary = screens.size() > 1 ? PrimaryWindow(screens) : PictureWindow{};
  const bool taken = files.HandOver(platform.lockScreen, shownPath, primary, platform.clock.UtcFileTime());
  // While following, a refusal is silent: the next new picture tries again.
  if (!turnOver) return false;
  if (!taken) return true;
  registry.OpenKey(layout::kGeneralKey, true);
  registry.WriteInteger(layout::kLockScreenValue, 1);
  registry.CloseKey();
  KeepDesktopMenuOf(platform, registry, copy);
  return false;
}

void RemoveLockScreenSwitch(Platform& platform, TRegistry& registry, const std::string& programFolder) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, false);
  registry.DeleteValue(layout::kLockScreenValue);
  registry.CloseKey();
  FilesOf(platform, registry, programFolder).DeleteAll();
}

}  // namespace quellar
