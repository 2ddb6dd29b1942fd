#include "platform/win32/Win32Process.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar {

// Asked for in UTF-16: the A function would hand out a name the code page cannot
// hold with "?" in place of the lost characters, and the program would look for
// its pictures, and register itself, in a folder that does not exist.
CodePagePath Win32Process::ModuleFileName() {
  const std::wstring path =
      GrowingCall([](wchar_t* buffer, DWORD size) { return ::GetModuleFileNameW(nullptr, buffer, size); });
  // Without its own path the program would look for pictures in the current folder.
  if (path.empty()) return CodePagePath{std::string(), CodePagePath::Form::Unknown};
  return CodePageFormOfPath(path);
}

std::string Win32Process::CommandLine() {
  const char* line = ::GetCommandLineA();
  return line ? std::string(line) : std::string();
}

}  // namespace quellar
