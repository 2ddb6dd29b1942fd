#include "platform/win32/Win32WindowsVersion.h"

#include "platform/win32/WindowsSupport.h"

namespace quellar {

namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

}  // namespace

// GetVersionEx reports what the manifest declares support for (or 6.2 without
// one); ntdll's own call reports the system as it is.
VersionNumber Win32WindowsVersion::Number() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  if (!ntdll) return {};
  const auto rtlGetVersion =
      reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
  if (!rtlGetVersion) return {};
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  if (rtlGetVersion(&info) != 0) return {};
  return {static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion)};
}

}  // namespace quellar
