#include "app/ThemeSetting.h"

#include <memory>

#include "platform/RegistryStore.h"
#include "registry/RegistryLayout.h"

namespace quellar {

ThemeMode ReadThemeMode(RegistryStore& store) {
  std::unique_ptr<RegistryKey> key;
  if (store.Open(RegistryRoot::CurrentUser, layout::kPersonalizeKey, RegistryAccess::ReadOnly, key) !=
      RegistryStatus::Ok) {
    return ThemeMode::Light;
  }
  RegistryValue value;
  const bool dark = key->Query(layout::kSystemUsesLightThemeValue, value) == RegistryStatus::Ok &&
                    value.type == kRegDword && value.data.size() == 4 &&
                    (value.data[0] | value.data[1] | value.data[2] | value.data[3]) == 0;
  return dark ? ThemeMode::Dark : ThemeMode::Light;
}

}  // namespace quellar
