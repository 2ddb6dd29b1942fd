#pragma once
#include "platform/RegistryStore.h"

namespace quellar {

// The one mapping from a Windows error code (as GetLastError or the Reg*
// functions return it) to the platform layer's status values.
RegistryStatus StatusFromWindowsError(unsigned long code);

}  // namespace quellar
