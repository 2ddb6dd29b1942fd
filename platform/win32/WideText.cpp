#include "platform/win32/WideText.h"

namespace quellar {

namespace {

std::string AnsiFrom(const std::wstring& wide, DWORD flags) {
  if (wide.empty()) return std::string();
  const int wideLength = static_cast<int>(wide.size());
  const int size = ::WideCharToMultiByte(CP_ACP, flags, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  if (size > 0) ::WideCharToMultiByte(CP_ACP, flags, wide.data(), wideLength, &text[0], size, nullptr, nullptr);
  return text;
}

// The A functions take paths of fewer than MAX_PATH characters.
std::optional<std::string> OpenableAnsiFrom(const std::wstring& path, size_t room) {
  if (path.empty() || path.size() + room >= MAX_PATH) return std::nullopt;
  return ExactAnsiFrom(path);
}

// The short form of an existing path; empty when there is none. A path of
// MAX_PATH or more reaches the W function only with the "\\?\" prefix, which
// the answer then carries too.
std::wstring ShortPathOf(const std::wstring& path) {
  std::wstring asked = path;
  std::wstring prefix;
  if (path.size() >= MAX_PATH && path.compare(0, 4, L"\\\\?\\") != 0) {
    const bool unc = path.compare(0, 2, L"\\\\") == 0;
    prefix = unc ? L"\\\\?\\UNC\\" : L"\\\\?\\";
    asked = prefix + path.substr(unc ? 2 : 0);
  }
  std::wstring shortPath =
      GrowingCall([&](wchar_t* buffer, DWORD size) { return ::GetShortPathNameW(asked.c_str(), buffer, size); });
  if (!prefix.empty() && shortPath.compare(0, prefix.size(), prefix) == 0) {
    shortPath = (prefix.size() > 4 ? L"\\\\" : L"") + shortPath.substr(prefix.size());
  }
  return shortPath;
}

}  // namespace

std::wstring WideFrom(const std::string& text, UINT codePage) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int size = ::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  if (size > 0) ::MultiByteToWideChar(codePage, 0, text.data(), length, &wide[0], size);
  return wide;
}

// The round trip is the exact test: a lost character comes back as the default
// character, and without best fit no look-alike can stand in for it. (UTF-8
// code pages take no flags.)
std::optional<std::string> ExactAnsiFrom(const std::wstring& wide) {
  const DWORD flags = ::GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  std::string text = AnsiFrom(wide, flags);
  if (WideFrom(text) != wide) return std::nullopt;
  return text;
}

std::string LossyAnsiFrom(const std::wstring& wide) { return AnsiFrom(wide, 0); }

// The A functions would turn a name the code page cannot hold into one with "?"
// in place of the lost characters, which opens nothing, and refuse a path of
// MAX_PATH characters or more.
CodePagePath CodePageFormOfPath(const std::wstring& asGiven, size_t room) {
  // A program started by a "\\?\" path has it so in its module name; the A
  // functions take the path without it.
  std::wstring path = asGiven;
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
    path = L"\\\\" + path.substr(8);
  } else if (path.compare(0, 4, L"\\\\?\\") == 0 && path.size() >= 6 && path[5] == L':') {
    path = path.substr(4);
  }
  if (path.empty()) return CodePagePath{};
  if (std::optional<std::string> text = OpenableAnsiFrom(path, room)) {
    return CodePagePath{*text, CodePagePath::Form::Usable};
  }
  if (std::optional<std::string> text = OpenableAnsiFrom(ShortPathOf(path), room)) {
    return CodePagePath{*text, CodePagePath::Form::Usable};
  }
  const bool held = ExactAnsiFrom(path).has_value();
  return CodePagePath{LossyAnsiFrom(path), held ? CodePagePath::Form::TooLong : CodePagePath::Form::OutsideCodePage};
}

}  // namespace quellar
