#pragma once
#include <string>

#include "platform/Screen.h"

namespace quellar {

// The screens a picture made now is made for, as the record keeps them: "WxH+X+Y"
// for each, primary first, comma-separated. Known only by the primary screen's
// size, that is the one screen at 0,0.
std::string ScreensRecord(Screen& screen);

}  // namespace quellar
