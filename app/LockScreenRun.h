#pragma once
#include <string>
#include <vector>

#include "app/ProgramCopy.h"
#include "wallpaper/Screens.h"

namespace quellar {

class TRegistry;

// After the wallpaper is set, on machines with the lock screen's switch: a
// "/lockscreen" run (`turnOver`) turns the switch over, and while it is on a new
// picture (`newPicture`) goes to the lock screen too, cut from `shownPath`, the
// bitmap the desktop was handed for `screens`. True when turning it on was
// refused: the user is then told, and nothing more is read or written.
bool FollowLockScreen(Platform& platform, TRegistry& registry, const ProgramCopy& copy, bool turnOver,
                      bool newPicture, const std::string& shownPath, const std::vector<Monitor>& screens);

// Uninstalling: the choice and the files go (the menu goes with the daily starts).
void RemoveLockScreenSwitch(Platform& platform, TRegistry& registry, const std::string& programFolder);

}  // namespace quellar
