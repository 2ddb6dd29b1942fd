#include "wallpaper/ThemeFolders.h"

#include "core/PathText.h"
#include "platform/Locale.h"

namespace quellar {

namespace {

// Folder names in CP936: "深色" and "浅色".
const std::vector<std::string> kDarkFolderNames = {"dark", "\xC9\xEE\xC9\xAB"};
const std::vector<std::string> kLightFolderNames = {"light", "\xC7\xB3\xC9\xAB"};

// Matching a name as a pattern without wildcards folds only single-byte "A" to
// "Z": the second byte of a Chinese character may be such a letter and must stay.
bool NamedFor(const std::string& folder, const std::vector<std::string>& names, const Locale& locale) {
  for (const std::string& name : names) {
    if (MatchesPattern(name, folder, locale)) return true;
  }
  return false;
}

}  // namespace

bool FitsThemeMode(const std::string& name, ThemeMode mode, const Locale& locale) {
  const std::vector<std::string>& otherModes = mode == ThemeMode::Dark ? kLightFolderNames : kDarkFolderNames;
  std::string folders = ExtractFilePath(name, locale);
  while (!folders.empty()) {
    folders.pop_back();  // its backslash
    if (NamedFor(ExtractFileName(folders, locale), otherModes, locale)) return false;
    folders = ExtractFilePath(folders, locale);
  }
  return true;
}

std::vector<std::string> PicturesOfMode(const std::vector<std::string>& names, ThemeMode mode, const Locale& locale) {
  std::vector<std::string> fitting;
  for (const std::string& name : names) {
    if (FitsThemeMode(name, mode, locale)) fitting.push_back(name);
  }
  return fitting.empty() ? names : fitting;
}

}  // namespace quellar
