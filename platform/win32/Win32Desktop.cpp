#include "platform/win32/Win32Desktop.h"

#include "platform/win32/WindowsSupport.h"

namespace quellar {

void Win32Desktop::SetSessionWallpaper(const std::string& path) {
  // No SPIF_ flags: the change is for this session only and is not broadcast.
  // The call's signature is not const-correct; it does not write to the path.
  ::SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(path.c_str()), 0);
}

// Through the A function, as it was set: the same bytes come back.
std::string Win32Desktop::SessionWallpaper() {
  char path[MAX_PATH + 1] = {};
  if (!::SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0)) return std::string();
  return path;
}

uint32_t Win32Desktop::BackgroundColour() {
  const COLORREF colour = ::GetSysColor(COLOR_DESKTOP);  // 0x00BBGGRR
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

}  // namespace quellar
