#pragma once
#include <functional>
#include <string>

#include "picture/PictureSource.h"

namespace quellar {

// The picture file at `path` as a run on an N machine converts it: its format
// from its extension by the program's own rule, turned by its orientation, on
// Windows' default desktop colour. Exits with a message for any other file.
PictureSource BenchPicture(const std::string& path);

// Runs `work`: 0, or 1 with the program's error printed when it raises.
int ReportErrors(const std::function<void()>& work);

}  // namespace quellar
