/*
 * Keeps the program's uninstall entry under the same registry root as its autostart entry.
 * KeepInstalledApp finds that root, clears the entry under the other one and has WriteEntry
 * compare the stored values with the wanted ones before it writes. The uninstall command also
 * serves as the entry's identity: RemoveMachineWideInstalledApp deletes only an entry whose
 * command names this copy.
 */
#include "app/InstalledApp.h"

#include <cstdint>
#include <memory>

#include "app/AutostartEntries.h"
#include "app/Texts.h"
#include "core/Exception.h"
#include "core/PathText.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

#ifndef QUELLAR_VERSION_TEXT
#error "the build gives the version record's four numbers"
#endif

namespace quellar {

namespace {

constexpr RegistryRoot kRoots[] = {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser};

// Written and compared in this one form; if it changes, entries already stored no longer count as
// this copy's.
std::string UninstallString(const std::string& exePath) { return Quoted(exePath) + " " + layout::kUninstallArgument; }

// The file's size in KiB, rounded up; 0 when it cannot be opened.
uint32_t SizeInKiB(FileSystem& files, const std::string& path) {
  const std::unique_ptr<InputFile> file = files.OpenRead(path);
  // Adding 1023 rounds up: 1024 bytes give 2047 / 1024 = 1, and 1025 give 2048 / 1024 = 2.
  return file ? static_cast<uint32_t>((file->Size() + 1023) / 1024) : 0;
}

// The caller sets the root first and closes the key if a registry call raises.
void WriteEntry(Platform& platform, TRegistry& registry, const std::string& exePath) {
  const std::string folder = ExtractFilePath(exePath, platform.locale);
  // The install location loses its closing backslash, so "C:\Pics\" becomes "C:\Pics". A drive's
  // root such as "C:\" has just 3 characters and stays whole, since "C:" alone means the current
  // folder of that drive.
  const struct {
    const char* name;
    std::string text;
  } texts[] = {
      {layout::kDisplayIconValue, Quoted(exePath) + ",0"},
      {layout::kDisplayVersionValue, QUELLAR_VERSION_TEXT},
      {layout::kPublisherValue, "Quellar"},
      {layout::kInstallLocationValue, folder.size() > 3 ? folder.substr(0, folder.size() - 1) : folder},
      {layout::kUninstallStringValue, UninstallString(exePath)},
  };
  const struct {
    const char* name;
    uint32_t value;
  } numbers[] = {
      {layout::kNoModifyValue, 1},
      {layout::kNoRepairValue, 1},
      {layout::kEstimatedSizeValue, SizeInKiB(platform.files, exePath)},
  };
  registry.OpenKey(layout::kUninstallKey, false);
  bool same = true;
  try {
    same = registry.ReadFixedText(layout::kDisplayNameValue) == texts::kDisplayName;
    // After the first difference `same` stays false and the remaining values are not read.
    for (const auto& text : texts) same = same && registry.ReadString(text.name) == text.text;
  } catch (const ERegistryException&) {
    same = false;  // a value of another type is written again
  }
  for (const auto& number : numbers) same = same && registry.ReadDword(number.name) == number.value;
  registry.CloseKey();
  if (same) return;
  // One difference rewrites the whole entry, not just the value that differs.
  registry.OpenKey(layout::kUninstallKey, true);
  registry.WriteFixedText(layout::kDisplayNameValue, texts::kDisplayName);
  for (const auto& text : texts) registry.WriteString(text.name, text.text);
  for (const auto& number : numbers) registry.WriteInteger(number.name, static_cast<int32_t>(number.value));
  registry.CloseKey();
}

}  // namespace

void KeepInstalledApp(Platform& platform, TRegistry& registry, MachineKind machine, const std::string& exePath) {
  const std::optional<RegistryRoot> root = AutostartEntries(registry, machine).RootOf(Quoted(exePath));
  // Without an autostart entry for this copy, nothing is written and no entry is deleted.
  if (!root) return;
  try {
    for (const RegistryRoot other : kRoots) {
      registry.SetRootKey(other);
      if (other != *root) registry.DeleteKey(layout::kUninstallKey);
    }
    // The loop ends with CurrentUser set, so the root is chosen again before writing.
    registry.SetRootKey(*root);
    WriteEntry(platform, registry, exePath);
  } catch (const ERegistryException&) {
    // The picture matters more than the entry: the run goes on.
    registry.CloseKey();
  }
}

void RemoveInstalledApp(TRegistry& registry) {
  for (const RegistryRoot root : kRoots) {
    registry.SetRootKey(root);
    registry.DeleteKey(layout::kUninstallKey);
  }
}

void RemoveMachineWideInstalledApp(TRegistry& registry, const std::string& exePath) {
  registry.SetRootKey(RegistryRoot::LocalMachine);
  registry.OpenKey(layout::kUninstallKey, false);
  const bool ours = registry.ReadRecord(layout::kUninstallStringValue) == UninstallString(exePath);
  // Closed before the delete, so that this object no longer holds the key open.
  registry.CloseKey();
  if (ours) registry.DeleteKey(layout::kUninstallKey);
}

}  // namespace quellar
