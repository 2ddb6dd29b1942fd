/*
 * Turns one registry value of the current user into a theme mode.
 */
#include "app/ThemeSetting.h"

#include "registry/Registry.h"
#include "registry/RegistryLayout.h"

namespace quellar {

ThemeMode ReadThemeMode(RegistryStore& store) {
  // Only a value actually read as 0 matches; a failed query falls to Light.
  const bool dark = QueryDword(store, RegistryRoot::CurrentUser, layout::kPersonalizeKey,
                               layout::kSystemUsesLightThemeValue) == 0u;
  return dark ? ThemeMode::Dark : ThemeMode::Light;
}

}  // namespace quellar
