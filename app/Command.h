#pragma once
#include <string>

#include "platform/WindowsVersion.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

// What a start asks of the run, from its first argument.
enum class Command {
  Logon,          // no argument, or one this machine knows nothing of
  Daily,          // "/daily": the user's task, at unlock and at midnight
  Next,           // "/next": the desktop menu's next picture
  Never,          // "/never": the menu's "never show this picture again"
  Show,           // "/show": the menu's "open the picture's folder"
  LockScreen,     // "/lockscreen": the menu's lock screen switch
  Previous,       // "/previous": the menu's step back to the pictures before
  Pause,          // "/pause": the menu's pause of the picture's changes
  Hourly,         // "/hourly": the menu's switch to a new picture every hour
  Uninstall,      // "/uninstall": Installed apps' removal
  DeferredApply,  // "/temp": the start planted by a V machine's bitmap day
};

// The command of a start with `commandLine`. The task's and the menu's
// arguments mean something only where those starts exist (see HasDailyStarts),
// the lock screen's only where its switch is, "/temp" only on V machines;
// everywhere else a start is a logon run, as before they existed.
Command ReadCommand(const std::string& commandLine, MachineKind machine, VersionNumber version);

// Started by the user's task or by an entry of the desktop's menu.
bool StartedByTaskOrMenu(Command command);

}  // namespace quellar
