#include "platform/win32/Win32Process.h"

#include "platform/win32/WindowsSupport.h"

namespace quellar {

std::string Win32Process::ModuleFileName() {
  // A result that fills the buffer means it was cut short: grow and ask again.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 65536) return std::string();
    path.resize(path.size() * 2);
  }
}

std::string Win32Process::CommandLine() {
  const char* line = ::GetCommandLineA();
  return line ? std::string(line) : std::string();
}

}  // namespace quellar
