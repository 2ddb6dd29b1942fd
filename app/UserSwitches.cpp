/*
 * Reads and flips the user's on/off values under one registry key, asking the registry afresh on
 * each call.
 */
#include "app/UserSwitches.h"

#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

namespace {

bool IsOn(RegistryStore& store, const char* value) {
  return QueryDword(store, RegistryRoot::CurrentUser, layout::kGeneralKey, value) == 1u;
}

}  // namespace

bool Paused(RegistryStore& store) { return IsOn(store, layout::kPausedValue); }

bool Hourly(RegistryStore& store) { return IsOn(store, layout::kHourlyValue); }

std::string HourText(int hour) {
  // Hour 7 gives '0' then '7'; outside 0 to 99 the characters would not be digits.
  return std::string(1, static_cast<char>('0' + hour / 10)) + static_cast<char>('0' + hour % 10);
}

void TurnOver(TRegistry& registry, RegistryStore& store, const char* value) {
  const bool on = IsOn(store, value);
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, true);
  // A stored 2 reads as off, so it is overwritten with 1, not deleted.
  if (on) {
    registry.DeleteValue(value);
  } else {
    registry.WriteInteger(value, 1);
  }
  registry.CloseKey();
}

}  // namespace quellar
