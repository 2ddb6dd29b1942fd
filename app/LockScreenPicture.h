#pragma once
#include <cstdint>
#include <string>

#include "picture/RowSink.h"
#include "platform/Platform.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

class TRegistry;

// The lock screen showing the day's picture too, on N machines with Windows 10
// and later, once the user turns it on from the desktop's menu.
bool HasLockScreenSwitch(MachineKind machine, VersionNumber version);

// The user's choice, "LockScreen" 1; missing, 0 or unreadable is off.
bool LockScreenFollows(RegistryStore& store);

// The files a program folder hands the lock screen, in the user's local
// application-data folder. Windows takes no file of the name it was given last,
// so each has a name of its own: "QuellarLockScreen-<folder's key>-<time>.bmp".
class LockScreenFiles {
 public:
  // `localAppData` is empty where it cannot be used: nothing is then handed over.
  LockScreenFiles(FileSystem& files, std::string localAppData, const std::string& programFolder);

  // The longest name put after the folder, with the temporary file's ending.
  static size_t NameRoom();

  // Copies `primary` of the bitmap file the desktop shows into a new file made at
  // `now` (a file time) and hands it over; then deletes the earlier files, of
  // any program folder, once it is taken, or the new one when it is not. False
  // when it was not taken.
  bool HandOver(LockScreen& lockScreen, const std::string& shownPath, const PictureWindow& primary, uint64_t now);

  // The switch is off or the program goes: every file made for this user's
  // lock screen goes too, whichever program folder made it.
  void DeleteAll() { DeleteAllBut(std::string()); }

 private:
  void DeleteAllBut(const std::string& kept);

  FileSystem& files;
  std::string localAppData;
  std::string namePrefix;
};

}  // namespace quellar
