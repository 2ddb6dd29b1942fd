/*
 * Writes and removes one entry of the desktop's menu: a key with its text, icon and position, and
 * a subkey holding the command. Removal recognises the program by the start of that command, so
 * both functions must build it alike.
 */
#include "app/DesktopMenu.h"

#include "core/PathText.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

namespace {

struct MenuValue {
  std::string key;
  const char* name;
  std::string text;
  // The menu's own words, as against a path in the system's code page.
  bool fixedText = false;
};

}  // namespace

void KeepDesktopMenuEntry(TRegistry& registry, const DesktopMenuEntry& entry, const std::string& exePath) {
  const std::string commandKey = std::string(entry.key) + layout::kMenuCommandSubkey;
  const MenuValue values[] = {
      {entry.key, layout::kMenuTextValue, entry.text, true},
      {entry.key, layout::kMenuIconValue, Quoted(exePath) + ",0"},
      {entry.key, layout::kMenuPositionValue, "Bottom"},
      {commandKey, layout::kDefaultValue, Quoted(exePath) + " " + entry.argument},
  };
  registry.SetRootKey(RegistryRoot::CurrentUser);
  // An exception here leaves the key open and the later values unwritten; KeepDailyStarts catches
  // it and closes the key.
  for (const MenuValue& value : values) {
    // Opened without creating it, so that a missing key is only made below, when a value is
    // written.
    registry.OpenKey(value.key, false);
    const bool same =
        (value.fixedText ? registry.ReadFixedText(value.name) : registry.ReadString(value.name)) == value.text;
    registry.CloseKey();
    if (same) continue;
    registry.OpenKey(value.key, true);
    if (value.fixedText) {
      registry.WriteFixedText(value.name, value.text);
    } else {
      registry.WriteString(value.name, value.text);
    }
    registry.CloseKey();
  }
}

void RemoveDesktopMenuEntryStarting(TRegistry& registry, const char* key, const std::string& exePath) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(std::string(key) + layout::kMenuCommandSubkey, false);
  const std::string command = registry.ReadRecord(layout::kDefaultValue);
  registry.CloseKey();
  // Searching backwards from position 0 can match only at the very start. The space ends the
  // program's path, and whatever argument follows is not compared.
  if (command.rfind(Quoted(exePath) + " ", 0) == 0) registry.DeleteKey(key);
}

}  // namespace quellar
