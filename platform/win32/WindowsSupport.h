#pragma once
// The one way windows.h enters the program: every Windows file includes this.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// Windows 7 is the oldest system the program is built for.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#undef WINVER
#define WINVER 0x0601

#include <windows.h>

// The platform interfaces have methods of these names; the program calls the
// A functions by their full names, so the A/W-switching macros are not wanted.
#undef MessageBox
#undef SetCurrentDirectory
