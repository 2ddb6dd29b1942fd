#include "app/ProfileFolder.h"

#include "core/Exception.h"
#include "picture/ReplacedFile.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/ChangeHistory.h"
#include "wallpaper/LeftOutList.h"
#include "wallpaper/RoundState.h"

namespace quellar {

namespace {

// `tail` below the folder, with room for its temporary file.
std::string InLocalAppData(TRegistry& registry, const std::string& tail) {
  const std::string folder = LocalAppDataFolder(registry, TemporaryPathOf(tail).size());
  return folder.empty() ? std::string() : folder + tail;
}

}  // namespace

std::string LocalAppDataFolder(TRegistry& registry, size_t room) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kShellFoldersKey, false);
  CodePagePath folder;
  try {
    folder = registry.ReadPath(layout::kLocalAppDataValue, room);
  } catch (const ERegistryException&) {
    folder = CodePagePath{};
  }
  registry.CloseKey();
  return folder.form == CodePagePath::Form::Usable ? folder.path : std::string();
}

// Read as the program's own folder is: a profile folder the code page cannot
// spell would otherwise give a path with "?" that no file can be created in.
// The save writes a temporary file first: its path too must be one the code
// page's calls take.
std::string ConvertedPicturePath(TRegistry& registry) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kShellFoldersKey, false);
  const CodePagePath folder =
      registry.ReadPath(layout::kLocalAppDataValue, TemporaryPathOf(kConvertedPictureTail).size());
  registry.CloseKey();
  if (folder.form != CodePagePath::Form::Usable) {
    throw EFolderNameError(folder.path + "\\", folder.form == CodePagePath::Form::TooLong);
  }
  return folder.path + kConvertedPictureTail;
}

std::string RoundStatePath(TRegistry& registry, const std::string& programFolder) {
  return InLocalAppData(registry, "\\" + RoundStateName(programFolder));
}

std::string LeftOutListPath(TRegistry& registry, const std::string& programFolder) {
  return InLocalAppData(registry, "\\" + LeftOutListName(programFolder));
}

std::string HistoryPath(TRegistry& registry, const std::string& programFolder) {
  return InLocalAppData(registry, "\\" + HistoryName(programFolder));
}

}  // namespace quellar
