#pragma once
#include <optional>
#include <string>
#include <vector>

namespace quellar {

class TRegistry;

// A command of the desktop menu's entry "每日壁纸" (Windows 7 and later), which
// starts this program with an argument.
struct DesktopMenuCommand {
  const char* name;  // its subkey, "01Next": Windows sorts the submenu by the names
  std::string text;  // the menu's words, CP936
  const char* argument;
  bool separatorBefore = false;
};

// The commands as the user's switches stand: the words of the pause, the
// every-hour switch and, where there is one (`lockScreenFollows`), the lock
// screen's switch say what choosing them does.
std::vector<DesktopMenuCommand> DesktopMenuCommands(bool paused, bool hourly, std::optional<bool> lockScreenFollows);

// Makes sure the menu has the entry "每日壁纸" with the program's icon at its
// bottom, and `commands` in its submenu, each starting `exePath` with its
// argument; earlier versions' entries go. Writes only what differs, the words
// through the wide functions so that any code page shows them. Raises
// ERegistryException.
void KeepDesktopMenu(TRegistry& registry, const std::vector<DesktopMenuCommand>& commands, const std::string& exePath);

// Deletes the entry, its submenu and earlier versions' entries; what may not be
// deleted stays, without a word.
void RemoveDesktopMenu(TRegistry& registry);

// The same, where the entry (or an earlier version's) starts `exePath`.
void RemoveDesktopMenuStarting(TRegistry& registry, const std::string& exePath);

}  // namespace quellar
