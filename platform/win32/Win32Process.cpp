#include "platform/win32/Win32Process.h"

#include <algorithm>
#include <optional>

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar {

namespace {

// Calls `get(buffer, size)`, which returns the length it wrote or, when cut
// short, one that fills the buffer or more: grows the buffer and asks again.
template <typename Get>
std::wstring GrowingCall(Get get) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = get(&text[0], static_cast<DWORD>(text.size()));
    if (length == 0) return std::wstring();
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    if (text.size() >= 65536) return std::wstring();
    text.resize(std::max<size_t>(text.size() * 2, length + 1));
  }
}

}  // namespace

// Asked for in UTF-16: the A function would hand out a name the code page cannot
// hold with "?" in place of the lost characters, and the program would look for
// its pictures, and register itself, in a folder that does not exist.
ModulePath Win32Process::ModuleFileName() {
  const std::wstring longPath =
      GrowingCall([](wchar_t* buffer, DWORD size) { return ::GetModuleFileNameW(nullptr, buffer, size); });
  if (std::optional<std::string> path = ExactAnsiFrom(longPath)) return ModulePath{*path, true};
  const std::wstring shortPath = GrowingCall(
      [&](wchar_t* buffer, DWORD size) { return ::GetShortPathNameW(longPath.c_str(), buffer, size); });
  if (std::optional<std::string> path = ExactAnsiFrom(shortPath)) {
    if (!path->empty()) return ModulePath{*path, true};
  }
  return ModulePath{LossyAnsiFrom(longPath), false};
}

std::string Win32Process::CommandLine() {
  const char* line = ::GetCommandLineA();
  return line ? std::string(line) : std::string();
}

}  // namespace quellar
