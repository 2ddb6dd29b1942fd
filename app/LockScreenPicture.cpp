/*
 * Decides whether the lock screen can follow the desktop, and manages the bitmap files handed to
 * it. A file's name joins a hash of the program folder with the time, so each handover makes a new
 * name, and the shared start and ending let one search find the files of every folder.
 */
#include "app/LockScreenPicture.h"

#include <utility>

#include "core/Exception.h"
#include "core/Fnv1a.h"
#include "picture/BitmapWindow.h"
#include "picture/ReplacedFile.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

namespace {

constexpr const char* kNameStart = "\\QuellarLockScreen-";
constexpr const char* kNameEnd = ".bmp";

}  // namespace

bool HasLockScreenSwitch(MachineKind machine, VersionNumber version) {
  return machine == MachineKind::N && version.major >= 10;
}

bool LockScreenFollows(RegistryStore& store) {
  return QueryDword(store, RegistryRoot::CurrentUser, layout::kGeneralKey, layout::kLockScreenValue) == 1u;
}

LockScreenFiles::LockScreenFiles(FileSystem& files, std::string localAppData, const std::string& programFolder)
    : files(files), localAppData(std::move(localAppData)), namePrefix(kNameStart + Hex16(Fnv1a64(programFolder)) + "-") {}

// Only the length counts, so zeros fill the places of key and time; the leading backslash is
// counted too.
size_t LockScreenFiles::NameRoom() {
  return TemporaryPathOf(kNameStart + Hex16(0) + "-" + Hex16(0) + kNameEnd).size();
}

bool LockScreenFiles::HandOver(LockScreen& lockScreen, const std::string& shownPath, const PictureWindow& primary,
                               uint64_t now) {
  if (localAppData.empty()) return false;
  const std::string path = localAppData + namePrefix + Hex16(now) + kNameEnd;
  try {
    SaveBitmapWindow(files, shownPath, primary, path);
  } catch (const Exception&) {
    return false;
  }
  if (!lockScreen.SetImageFile(path)) {
    files.Delete(path);
    return false;
  }
  // Not before the new file is taken: after a refusal the earlier one is still there.
  DeleteAllBut(path);
  return true;
}

void LockScreenFiles::DeleteAllBut(const std::string& kept) {
  if (localAppData.empty()) return;
  // Every folder's: the switch is one per user, and a copy moved elsewhere
  // leaves its last file behind.
  for (const DirectoryEntry& entry : files.Find(localAppData + kNameStart + "*" + kNameEnd)) {
    const std::string path = localAppData + "\\" + entry.name;
    // An empty `kept` equals no path, since each holds at least the backslash, so DeleteAll spares
    // nothing.
    if (path != kept) files.Delete(path);
  }
}

}  // namespace quellar
