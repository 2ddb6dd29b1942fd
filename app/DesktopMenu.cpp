/*
 * Builds, keeps and removes the program's desktop submenu in the current user's part of the
 * registry. DesktopMenuCommands turns the switches into a list of entries, and KeepDesktopMenu
 * writes the submenu's own values and then, for each entry, its text and command line. The helpers
 * open and close keys under whatever root is set, so the functions that call them select the
 * user's root first. Removal also covers the entries of earlier versions.
 */
#include "app/DesktopMenu.h"

#include <cstdint>

#include "app/Texts.h"
#include "core/PathText.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

namespace {

constexpr uint32_t kSeparatorBefore = 0x20;

// Earlier versions put each command on the menu itself.
const char* const kOldEntries[] = {layout::kOldNeverVerbKey, layout::kOldShowVerbKey, layout::kOldLockScreenVerbKey};

struct MenuValue {
  std::string key;
  const char* name;
  std::string text;
  // The menu's own words, as against a path in the system's code page.
  bool fixedText = false;
};

void KeepValue(TRegistry& registry, const MenuValue& value) {
  registry.OpenKey(value.key, false);
  // Comparing text is not enough: a missing value reads as empty and would pass for the submenu
  // value that must exist with empty text, so its existence is checked too.
  const bool same =
      (value.fixedText ? registry.ReadFixedText(value.name) : registry.ReadString(value.name)) == value.text &&
      registry.ValueExists(value.name);
  registry.CloseKey();
  if (same) return;
  // Opened again, this time allowing the key to be created; the first opening must not leave an
  // empty key behind.
  registry.OpenKey(value.key, true);
  if (value.fixedText) {
    registry.WriteFixedText(value.name, value.text);
  } else {
    registry.WriteString(value.name, value.text);
  }
  registry.CloseKey();
}

void KeepSeparator(TRegistry& registry, const std::string& key) {
  registry.OpenKey(key, false);
  const bool same = registry.ReadDword(layout::kMenuFlagsValue) == kSeparatorBefore;
  registry.CloseKey();
  if (same) return;
  registry.OpenKey(key, true);
  registry.WriteInteger(layout::kMenuFlagsValue, static_cast<int32_t>(kSeparatorBefore));
  registry.CloseKey();
}

std::string CommandKeyOf(const char* name) {
  return std::string(layout::kMenuCommandsKey) + "\\" + name;
}

// The command an entry's "command" subkey holds; empty where none can be read.
std::string CommandAt(TRegistry& registry, const std::string& key) {
  // Opened without creating, so looking for an entry never makes one.
  registry.OpenKey(key + layout::kMenuCommandSubkey, false);
  const std::string command = registry.ReadRecord(layout::kDefaultValue);
  registry.CloseKey();
  return command;
}

}  // namespace

std::vector<DesktopMenuCommand> DesktopMenuCommands(bool paused, bool hourly, std::optional<bool> lockScreenFollows) {
  // The two-digit prefixes make the key names sort in the order of this list. The switch entries
  // name what a click will do, not the present state: while paused, "05Pause" carries the resume
  // text. RemoveDesktopMenuStarting looks up "01Next" by name, so the two must change together.
  std::vector<DesktopMenuCommand> commands = {
      {"01Next", texts::kNextPicture, layout::kNextArgument},
      {"02Previous", texts::kPreviousPicture, layout::kPreviousArgument},
      {"03Never", texts::kNeverShow, layout::kNeverArgument},
      {"04Show", texts::kShowFolder, layout::kShowArgument},
      {"05Pause", paused ? texts::kResume : texts::kPause, layout::kPauseArgument, true},
      {"06Hourly", hourly ? texts::kEveryDay : texts::kEveryHour, layout::kHourlyArgument},
  };
  if (lockScreenFollows) {
    commands.push_back({"07LockScreen", *lockScreenFollows ? texts::kLockScreenTurnOff : texts::kLockScreenTurnOn,
                        layout::kLockScreenArgument});
  }
  return commands;
}

void KeepDesktopMenu(TRegistry& registry, const std::vector<DesktopMenuCommand>& commands, const std::string& exePath) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  // Done on every call, before the new entries are written, so that a user coming from an earlier
  // version does not see the same command twice.
  for (const char* old : kOldEntries) registry.DeleteKey(old);
  // An entry with a command of its own would not open its submenu.
  registry.DeleteKey(layout::kOldNextCommandKey);
  const std::string entry = layout::kMenuKey;
  for (const MenuValue& value : {MenuValue{entry, layout::kMenuTextValue, texts::kMenuTitle, true},
                                 MenuValue{entry, layout::kMenuIconValue, Quoted(exePath) + ",0"},
                                 MenuValue{entry, layout::kMenuPositionValue, "Bottom"},
                                 MenuValue{entry, layout::kMenuSubCommandsValue, ""}}) {
    KeepValue(registry, value);
  }
  for (const DesktopMenuCommand& command : commands) {
    const std::string key = CommandKeyOf(command.name);
    KeepValue(registry, {key, layout::kMenuTextValue, command.text, true});
    if (command.separatorBefore) KeepSeparator(registry, key);
    // The path is quoted because it may contain spaces, giving for example "C:\My Pictures\a.exe"
    // /next. RemoveDesktopMenuStarting relies on this form, quotes and following space included.
    KeepValue(registry, {key + layout::kMenuCommandSubkey, layout::kDefaultValue,
                         Quoted(exePath) + " " + command.argument});
  }
}

void RemoveDesktopMenu(TRegistry& registry) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.DeleteKey(layout::kMenuKey);
  for (const char* old : kOldEntries) registry.DeleteKey(old);
}

void RemoveDesktopMenuStarting(TRegistry& registry, const std::string& exePath) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: the argument after the path does not matter, but the path must agree byte for byte,
  // including case. A missing command reads as empty and never matches.
  const auto starts = [&](const std::string& key) { return CommandAt(registry, key).rfind(Quoted(exePath) + " ", 0) == 0; };
  // This version's entry by its first command, an earlier one's by its own.
  if (starts(CommandKeyOf("01Next")) || starts(layout::kMenuKey)) registry.DeleteKey(layout::kMenuKey);
  // Each old entry is judged by its own command, so one that starts another copy stays.
  for (const char* old : kOldEntries) {
    if (starts(old)) registry.DeleteKey(old);
  }
}

}  // namespace quellar
