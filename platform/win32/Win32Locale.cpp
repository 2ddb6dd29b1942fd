#include "platform/win32/Win32Locale.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar {

namespace {

std::string Utf8From(const std::wstring& wide) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], size, nullptr, nullptr);
  return utf8;
}

}  // namespace

bool Win32Locale::IsLeadByte(uint8_t byte) const {
  return ::IsDBCSLeadByte(byte) != FALSE;
}

int Win32Locale::CompareText(const std::string& a, const std::string& b) const {
  const int result = ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                                      b.data(), static_cast<int>(b.size()));
  // 0 means the call itself failed; byte order still gives the sort a total order.
  if (result == 0) return a.compare(b);
  // CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN are 1, 2 and 3, so this gives -1, 0 or 1.
  return result - CSTR_EQUAL;
}

// The same flags as CompareText, whose order the keys must keep.
std::string Win32Locale::SortKey(const std::string& text) const {
  constexpr DWORD kFlags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int length = static_cast<int>(text.size());
  // With no buffer the call only returns the key's size in bytes, terminating NUL included.
  const int size = ::LCMapStringA(LOCALE_USER_DEFAULT, kFlags, text.data(), length, nullptr, 0);
  std::string key(static_cast<size_t>(size), '\0');
  if (size == 0 || ::LCMapStringA(LOCALE_USER_DEFAULT, kFlags, text.data(), length, &key[0], size) == 0) {
    return text;  // as CompareText falls back to byte order
  }
  key.pop_back();  // the key's own terminating NUL
  return key;
}

std::string Win32Locale::ToUtf8(const std::string& text) const { return Utf8From(WideFrom(text)); }

std::optional<std::string> Win32Locale::FromUtf8(const std::string& utf8) const {
  // MultiByteToWideChar fails on a zero length, so without this line empty text would come back as
  // nullopt.
  if (utf8.empty()) return std::string();
  // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail here rather than turn into replacement
  // characters.
  const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &wide[0], size);
  return ExactAnsiFrom(wide);
}

// Without LCMAP_LINGUISTIC_CASING the mapping is the file system's own
// (invariant: no Turkish dotless I). LCMapStringW, not LCMapStringEx: XP has
// only the former.
std::string Win32Locale::FileNameKey(const std::string& text) const {
  const std::wstring wide = WideFrom(text);
  if (wide.empty()) return std::string();
  const int length = static_cast<int>(wide.size());
  std::wstring upper(wide.size(), L'\0');
  if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, &upper[0], length) != length) {
    return Utf8From(wide);
  }
  return Utf8From(upper);
}

}  // namespace quellar
