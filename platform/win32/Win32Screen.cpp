#include "platform/win32/Win32Screen.h"

#include <algorithm>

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

namespace {

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM list) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(handle, &info)) return TRUE;
  Monitor monitor;
  monitor.x = info.rcMonitor.left;
  monitor.y = info.rcMonitor.top;
  monitor.width = info.rcMonitor.right - info.rcMonitor.left;
  monitor.height = info.rcMonitor.bottom - info.rcMonitor.top;
  monitor.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  reinterpret_cast<std::vector<Monitor>*>(list)->push_back(monitor);
  return TRUE;
}

}  // namespace

// Per-monitor DPI awareness (the manifest) makes rcMonitor physical pixels on
// every monitor, whatever each one's scale.
std::vector<Monitor> Win32Screen::Monitors() {
  std::vector<Monitor> monitors;
  if (!::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors))) return {};
  std::stable_partition(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
  return monitors;
}

std::optional<Point> Win32Screen::CursorPosition() {
  POINT point;
  if (!::GetCursorPos(&point)) return std::nullopt;
  return Point{point.x, point.y};
}

}  // namespace quellar
