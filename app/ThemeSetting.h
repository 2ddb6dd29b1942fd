#pragma once
#include "wallpaper/ThemeFolders.h"

namespace quellar {

class RegistryStore;

// The user's mode: dark only where "SystemUsesLightTheme" is a readable DWORD 0;
// a missing key or value, another type or a refused read is light.
ThemeMode ReadThemeMode(RegistryStore& store);

}  // namespace quellar
