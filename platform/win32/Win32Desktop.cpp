#include "platform/win32/Win32Desktop.h"

#include "platform/win32/WindowsSupport.h"

namespace quellar {

void Win32Desktop::SetSessionWallpaper(const std::string& path) {
  // No SPIF_ flags: the change is for this session only and is not broadcast.
  // The call's signature is not const-correct; it does not write to the path.
  ::SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(path.c_str()), 0);
}

uint32_t Win32Desktop::BackgroundColour() {
  const COLORREF colour = ::GetSysColor(COLOR_DESKTOP);  // 0x00BBGGRR
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

}  // namespace quellar
