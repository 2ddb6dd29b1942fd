#pragma once
#include <string>

#include "platform/Platform.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

class TRegistry;

// The running copy of the program: where it lies, and the machine it runs on.
struct ProgramCopy {
  std::string exePath;
  std::string programFolder;  // ends with a backslash
  MachineKind machine = MachineKind::N;
  VersionNumber version;

  // The user's task, the desktop menu and Installed apps (see HasDailyStarts).
  bool HasDailyStarts() const;
  // The desktop menu's lock screen switch (see HasLockScreenSwitch).
  bool HasLockScreenSwitch() const;
};

// Before anything is written or deleted: raises where the code page's calls
// cannot use the program's own path.
ProgramCopy TakeProgramCopy(Platform& platform, TRegistry& registry);

}  // namespace quellar
