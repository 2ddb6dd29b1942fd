#pragma once
#include <string>

#include "platform/Screen.h"

namespace quellar {

// "2" (stretched) for a bitmap, JPEG, PNG, WebP or system-decoded picture that reaches 1/1.37 of the screen
// on one side and whose shape is within 3/4..4/3 of the screen's; else "0".
// A picture exactly the screen's size gets "0".
std::string WallpaperStyle(char kind, int width, int height, ScreenSize screen);

}  // namespace quellar
