#pragma once

#include "platform/Platform.h"

namespace quellar {

// One whole run of the program; returns the process exit code.
int RunProgram(Platform& platform);

}  // namespace quellar
