#include "platform/win32/Win32Process.h"

#include "platform/win32/ScopedHandle.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowsSupport.h"

#include <sddl.h>

#include <vector>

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

std::string Win32Process::UserSid() {
  HANDLE opened = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &opened)) return std::string();
  const ScopedHandle<KernelObjectTraits> token(opened);
  DWORD size = 0;
  ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return std::string();
  std::vector<BYTE> buffer(size);
  if (!::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return std::string();
  wchar_t* text = nullptr;
  if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return std::string();
  // A SID's text is digits, letters and dashes: the same in every code page.
  const std::string sid = LossyAnsiFrom(text);
  ::LocalFree(text);
  return sid;
}

}  // namespace quellar
