#pragma once
#include <string>

namespace quellar {

class TRegistry;

// An entry of the desktop's own right-click menu (Windows 7 and later) that
// starts this program with an argument.
struct DesktopMenuEntry {
  const char* key;       // below HKEY_CURRENT_USER
  std::string text;      // the menu's words, CP936
  const char* argument;
};

// Makes sure the entry shows `text` with the program's icon at the menu's
// bottom and starts `exePath` with its argument. Writes only what differs, the
// words through the wide functions so that any code page shows them. Raises
// ERegistryException.
void KeepDesktopMenuEntry(TRegistry& registry, const DesktopMenuEntry& entry, const std::string& exePath);

// Deletes the entry at `key` (below HKEY_CURRENT_USER) where its command starts
// `exePath`; an entry that may not be deleted stays, without a word.
void RemoveDesktopMenuEntryStarting(TRegistry& registry, const char* key, const std::string& exePath);

}  // namespace quellar
