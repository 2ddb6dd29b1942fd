#pragma once
#include <string>

#include "platform/Platform.h"

namespace quellar {

class TRegistry;

// True when a run the user's task started has nothing to do: the record is
// today's, its picture is the session's wallpaper (itself, or Wallpaper1.bmp),
// it lies in no folder of the other light or dark mode, and it was made for the
// screens the machine has now. Reads a few registry values, no file.
bool TodaysPictureIsShown(Platform& platform, TRegistry& registry, const std::string& programFolder);

}  // namespace quellar
