/*
 * Puts the program's places on Windows in order and takes them away again. Keep runs Register and
 * then KeepStarts; Remove clears the entries, files and records, while Withdraw and
 * RemoveLeftoverStarts go only for what starts this copy. The autostart queries go by one command
 * string, and steps that exist on some machines only ask the copy first. All steps share one
 * registry object whose root carries over between calls, so Register and RemoveRecords set it
 * before they open a key.
 */
#include "app/Installation.h"

#include "app/DailyStarts.h"
#include "app/InstalledApp.h"
#include "app/LockScreenPicture.h"
#include "app/LockScreenRun.h"
#include "app/MonitorWallpapers.h"
#include "app/ProfileFolder.h"
#include "core/PathText.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

// Holds references to all three, which must outlive it. `copy` must be filled in by now, as the
// command is built from its path just once.
Installation::Installation(Platform& platform, TRegistry& registry, const ProgramCopy& copy)
    : platform(platform), registry(registry), copy(copy), autostart(registry, copy.machine),
      command(Quoted(copy.exePath)) {}

bool Installation::Started() { return autostart.RootOf(command).has_value(); }

bool Installation::ForEveryUser() { return autostart.StartsForEveryUser(command, platform.registry); }

std::string Installation::TrustedUser() { return autostart.TrustedUser(command, platform.process.UserSid()); }

bool Installation::TurnedOffInStartupSettings() {
  // The setting is looked up under the same root as the entry that starts this copy. Without such
  // an entry, key or value the answer is false: no record counts as turned on. The order of the
  // tests matters, as `root` and `key` may be used only once the test before has passed.
  const std::optional<RegistryRoot> root = autostart.RootOf(command);
  std::unique_ptr<RegistryKey> key;
  RegistryValue value;
  if (!root || platform.registry.Open(*root, layout::kStartupApprovedKey, RegistryAccess::ReadOnly, key) !=
                   RegistryStatus::Ok ||
      key->Query(layout::kAutostartValue, value) != RegistryStatus::Ok) {
    return false;
  }
  // Windows writes 02 (on) or 03 (off) and the time; an odd first byte is off.
  return value.type == kRegBinary && !value.data.empty() && (value.data[0] & 1) != 0;
}

bool Installation::Keep() {
  // Comes first: the Installed apps entry goes under the autostart entry's root, which a new
  // install has only after this.
  const bool registered = Register();
  KeepStarts();
  return registered;
}

bool Installation::Register() {
  const bool registered = autostart.Register(command, platform.process.UserSid());
  // Emptied on every registering run, before any picture is applied.
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kDesktopKey, true);
  registry.WriteString(layout::kWallpaperValue, "");
  registry.CloseKey();
  registry.OpenKey(layout::kGeneralKey, false);
  if (copy.machine == MachineKind::V) {
    registry.DeleteValue(layout::kBackupWallpaperValue);
    registry.DeleteValue(layout::kWallpaperFileTimeValue);
  }
  // A new install (or one from another folder) chooses afresh.
  if (!registered) {
    registry.DeleteValue(layout::kLastDateValue);
    if (copy.HasDailyStarts()) registry.DeleteValue(layout::kLastHourValue);
    registry.DeleteValue(layout::kLastWallpaperValue);
  }
  registry.CloseKey();
  return registered;
}

void Installation::KeepStarts() {
  if (copy.HasDailyStarts()) {
    KeepDailyStarts(platform, registry, copy);
    KeepInstalledApp(platform, registry, copy.machine, copy.exePath);
  }
}

bool Installation::Remove() {
  if (copy.machine == MachineKind::N) RemoveUserFiles();
  if (copy.HasDailyStarts()) RemoveDailyStarts(platform, registry);
  if (copy.HasLockScreenSwitch()) RemoveLockScreenSwitch(platform, registry, copy.programFolder);
  // Raises when the delete is refused; the Installed apps entry and the records, which come after
  // it, then stay.
  const bool removed = autostart.RemoveAll();
  if (copy.HasDailyStarts()) RemoveInstalledApp(registry);
  RemoveRecords();
  return removed;
}

void Installation::Withdraw() {
  // The next administrator to log on would run whatever was put in its place.
  autostart.RemoveMachineWide(command);
  // Unlike Remove, this leaves the records and the user's files as they are.
  if (!copy.HasDailyStarts()) return;
  RemoveStartsOfThisCopy();
  RemoveMachineWideInstalledApp(registry, copy.exePath);
}

void Installation::RemoveLeftoverStarts() {
  if (copy.HasDailyStarts()) RemoveStartsOfThisCopy();
}

void Installation::RemoveStartsOfThisCopy() {
  RemoveDailyStartsOf(platform, registry, copy.exePath);
}

void Installation::RemoveUserFiles() {
  for (const std::string& path : {RoundStatePath(registry, copy.programFolder),
                                  LeftOutListPath(registry, copy.programFolder),
                                  HistoryPath(registry, copy.programFolder)}) {
    // An empty path stands for no usable place, so there is nothing to delete.
    if (!path.empty()) platform.files.Delete(path);
  }
}

void Installation::RemoveRecords() {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, false);
  registry.DeleteValue(layout::kLastDateValue);
  registry.DeleteValue(layout::kLastWallpaperValue);
  if (copy.HasDailyStarts()) {
    for (const char* value : {layout::kLastHourValue, layout::kPausedValue, layout::kHourlyValue}) {
      registry.DeleteValue(value);
    }
  }
  // Closed before ForgetScreens, which works through the same registry object.
  registry.CloseKey();
  ForgetScreens(registry);
}

}  // namespace quellar
