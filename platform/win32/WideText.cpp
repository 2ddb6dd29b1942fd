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

}  // namespace quellar
