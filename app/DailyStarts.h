#pragma once
#include <string>

#include "app/ProgramCopy.h"
#include "platform/Platform.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

class TRegistry;

// Beside the logon's autostart entry, on N machines with Windows 7 or later: the
// user's own Task Scheduler task, which starts a "/daily" run at unlock and at
// midnight (every hour while the user asks for it), and the desktop menu's
// entry "每日壁纸", whose commands start the menu's runs (see DesktopMenu).
bool HasDailyStarts(MachineKind machine, VersionNumber version);

// Makes sure both start the copy, as the user's switches stand, writing only
// what differs. Where the Task Scheduler or the registry refuses, that start
// stays as it is and the run goes on without a word.
void KeepDailyStarts(Platform& platform, TRegistry& registry, const ProgramCopy& copy);

// The menu alone, as KeepDailyStarts keeps it: after a switch of the menu's.
void KeepDesktopMenuOf(Platform& platform, TRegistry& registry, const ProgramCopy& copy);

// Deletes both; what cannot be deleted stays, without a word.
void RemoveDailyStarts(Platform& platform, TRegistry& registry);

// Deletes the task and each menu entry where it starts `exePath`; what cannot
// be deleted stays, without a word.
void RemoveDailyStartsOf(Platform& platform, TRegistry& registry, const std::string& exePath);

// The user's own task: task names are shared by every user of the machine.
std::string DailyTaskName(const std::string& userSid);

}  // namespace quellar
