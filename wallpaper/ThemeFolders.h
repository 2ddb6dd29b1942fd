#pragma once
#include <string>
#include <vector>

namespace quellar {

class Locale;

// Windows' light or dark mode, which folders named for it follow.
enum class ThemeMode { Light, Dark };

// Whether the listed picture `name` (its path below the program folder) counts
// in `mode`'s choice by its own folders: false when a folder on its path is named
// for the other mode ("dark" or "深色", "light" or "浅色", in any letter case).
// A choice that would keep no picture keeps them all: see PicturesOfMode.
bool FitsThemeMode(const std::string& name, ThemeMode mode, const Locale& locale);

// The pictures a choice in `mode` draws from: those of `names` that fit it, in
// their order, or all of `names` when none does.
std::vector<std::string> PicturesOfMode(const std::vector<std::string>& names, ThemeMode mode, const Locale& locale);

}  // namespace quellar
