// The run's steps for the lock screen's switch (N machines, Windows 10 and later).
#include "app/LockScreenPicture.h"
#include "app/Main.h"
#include "app/Texts.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/Screens.h"

namespace quellar {

void TMainForm::FollowLockScreen() {
  // A run that has told the user of its install reads and writes nothing more.
  if (!registered) return;
  const bool follows = LockScreenFollows(platform.registry);
  const bool turnOver = startArgument == layout::kLockScreenArgument;
  if (!turnOver && !(follows && (pictureChanged || remake))) return;
  LockScreenFiles files(platform.files, LocalAppDataFolder(LockScreenFiles::NameRoom()), programFolder);
  registry->SetRootKey(RegistryRoot::CurrentUser);
  if (turnOver && follows) {
    // The lock screen keeps what it shows until the user picks another.
    registry->OpenKey(layout::kGeneralKey, false);
    registry->DeleteValue(layout::kLockScreenValue);
    registry->CloseKey();
    KeepLockScreenSwitch(*registry, exePath, false);
    files.DeleteAll();
    return;
  }
  // The primary monitor's part of what the desktop shows: the same pixels, no second decode.
  const PictureWindow primary = screens.size() > 1 ? PrimaryWindow(screens) : PictureWindow{};
  const bool taken = files.HandOver(platform.lockScreen, picturePath, primary, platform.clock.UtcFileTime());
  // While following, a refusal is silent: the next new picture tries again.
  if (!turnOver) return;
  if (!taken) {
    TellUser(texts::kCannotSetLockScreen, kMbOk | kMbIconError);
    return;
  }
  registry->OpenKey(layout::kGeneralKey, true);
  registry->WriteInteger(layout::kLockScreenValue, 1);
  registry->CloseKey();
  KeepLockScreenSwitch(*registry, exePath, true);
}

void TMainForm::ForgetLockScreen() {
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->DeleteKey(layout::kLockScreenVerbKey);
  registry->OpenKey(layout::kGeneralKey, false);
  registry->DeleteValue(layout::kLockScreenValue);
  registry->CloseKey();
  LockScreenFiles(platform.files, LocalAppDataFolder(LockScreenFiles::NameRoom()), programFolder).DeleteAll();
}

}  // namespace quellar
