#include "platform/win32/Win32Screen.h"

#include "platform/win32/ScopedHandle.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar {

// Physical pixels only because the manifest declares the program DPI-aware;
// otherwise a scaled display reports a smaller, virtual size.
ScreenSize Win32Screen::Size() {
  ScreenSize size;
  size.width = ::GetSystemMetrics(SM_CXSCREEN);
  size.height = ::GetSystemMetrics(SM_CYSCREEN);
  return size;
}

int Win32Screen::BitsPerPixel() {
  ScopedScreenDC dc;
  return dc.Get() ? ::GetDeviceCaps(dc.Get(), BITSPIXEL) : 0;
}

}  // namespace quellar
