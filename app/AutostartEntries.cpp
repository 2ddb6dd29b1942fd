#include "app/AutostartEntries.h"

#include <memory>

#include "core/Exception.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

AutostartEntries::AutostartEntries(TRegistry& registry, MachineKind machine) : registry(registry), machine(machine) {
  if (machine == MachineKind::V) {
    places = {{RegistryRoot::LocalMachine, layout::kRunServicesKey, false}};
  } else {
    // The user's own Run key may be missing on a new profile; the machine's
    // missing counts as refused, as for a start that may not write there.
    places = {{RegistryRoot::LocalMachine, layout::kRunKey, false}, {RegistryRoot::CurrentUser, layout::kRunKey, true}};
  }
}

bool AutostartEntries::Register(const std::string& command, const std::string& userSid) {
  bool registered = false;
  for (const Place& place : places) registered = registered || Read(place) == command;
  if (!registered) {
    Write(command, userSid);
  } else if (Read(places.front()) == command && Installer().empty()) {
    RecordInstaller(userSid);
  }
  TakeOver();
  return registered;
}

bool AutostartEntries::RemoveAll() {
  // The user's own entry first: a standard user, refused the administrator's
  // entry, still loses their own.
  bool removed = false;
  for (auto place = places.rbegin(); place != places.rend(); ++place) removed = Remove(*place) || removed;
  return removed;
}

void AutostartEntries::RemoveMachineWide(const std::string& command) {
  if (Read(places.front()) != command) return;
  try {
    Remove(places.front());
  } catch (const ERegistryException&) {
    registry.CloseKey();
  }
}

bool AutostartEntries::StartsForEveryUser(const std::string& command, RegistryStore& store) {
  const std::optional<RegistryRoot> root = RootOf(command);
  if (root) return *root == places.front().root;
  std::unique_ptr<RegistryKey> key;
  return store.Open(places.front().root, places.front().key, RegistryAccess::Full, key) == RegistryStatus::Ok;
}

std::string AutostartEntries::TrustedUser(const std::string& command, const std::string& userSid) {
  const std::string installer = Read(places.front()) == command ? Installer() : std::string();
  return installer.empty() ? userSid : installer;
}

std::optional<RegistryRoot> AutostartEntries::RootOf(const std::string& command) {
  for (const Place& place : places) {
    if (Read(place) == command) return place.root;
  }
  return std::nullopt;
}

bool AutostartEntries::Remove(const Place& place) {
  registry.SetRootKey(place.root);
  registry.OpenKey(place.key, false);
  const bool present = registry.ValueExists(layout::kAutostartValue);
  // A refused delete raises: a standard user cannot remove an administrator's
  // entry and must not be told it is gone.
  if (present) registry.DeleteValue(layout::kAutostartValue);
  registry.CloseKey();
  const bool machineWide = &place == &places.front();
  if (machineWide && machine == MachineKind::N) {
    registry.SetRootKey(RegistryRoot::LocalMachine);
    registry.DeleteKey(layout::kInstallerKey);
  }
  return present;
}

std::string AutostartEntries::Read(const Place& place) {
  registry.SetRootKey(place.root);
  registry.OpenKey(place.key, false);
  const std::string entry = registry.ReadString(layout::kAutostartValue);
  registry.CloseKey();
  return entry;
}

void AutostartEntries::Write(const std::string& command, const std::string& userSid) {
  // Beside an administrator's entry a user's own would be removed by the next
  // run (see TakeOver): a refusal there is shown, not worked around.
  const bool machineWideEntry = !Read(places.front()).empty();
  for (size_t place = 0;; ++place) {
    registry.SetRootKey(places[place].root);
    registry.OpenKey(places[place].key, places[place].createKey);
    try {
      registry.WriteString(layout::kAutostartValue, command);
      registry.CloseKey();
      if (place == 0) RecordInstaller(userSid);
      return;
    } catch (const ERegistryException& error) {
      registry.CloseKey();
      // A start that is not elevated may not write below HKEY_LOCAL_MACHINE; on
      // N machines logon also runs the user's own entry, which every user may
      // write. Any other failure is a fault to show, not to work around.
      const bool refused =
          error.Status() == RegistryStatus::AccessDenied || error.Status() == RegistryStatus::NotFound;
      if (!refused || machineWideEntry || place + 1 == places.size()) throw;
    }
  }
}

std::string AutostartEntries::Installer() {
  if (machine != MachineKind::N) return std::string();
  registry.SetRootKey(RegistryRoot::LocalMachine);
  registry.OpenKey(layout::kInstallerKey, false);
  const std::string installer = registry.ReadRecord(layout::kInstalledByValue);
  registry.CloseKey();
  return installer;
}

void AutostartEntries::RecordInstaller(const std::string& userSid) {
  if (machine != MachineKind::N || userSid.empty()) return;
  registry.SetRootKey(RegistryRoot::LocalMachine);
  try {
    registry.OpenKey(layout::kInstallerKey, true);
    registry.WriteString(layout::kInstalledByValue, userSid);
  } catch (const ERegistryException&) {
    // Without the record, runs trust the user running them, as before it.
  }
  registry.CloseKey();
}

void AutostartEntries::TakeOver() {
  if (Read(places.front()).empty()) return;
  for (size_t place = 1; place < places.size(); ++place) {
    try {
      Remove(places[place]);
    } catch (const ERegistryException& error) {
      if (error.Status() != RegistryStatus::AccessDenied) throw;
    }
  }
}

}  // namespace quellar
