#include "platform/win32/Win32Locale.h"

#include "platform/win32/WindowsSupport.h"

namespace quellar {

bool Win32Locale::IsLeadByte(uint8_t byte) const {
  return ::IsDBCSLeadByte(byte) != FALSE;
}

int Win32Locale::CompareText(const std::string& a, const std::string& b) const {
  const int result = ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                                      b.data(), static_cast<int>(b.size()));
  // 0 means the call itself failed; byte order still gives the sort a total order.
  if (result == 0) return a.compare(b);
  return result - CSTR_EQUAL;
}

// The same flags as CompareText, whose order the keys must keep.
std::string Win32Locale::SortKey(const std::string& text) const {
  constexpr DWORD kFlags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int length = static_cast<int>(text.size());
  const int size = ::LCMapStringA(LOCALE_USER_DEFAULT, kFlags, text.data(), length, nullptr, 0);
  std::string key(static_cast<size_t>(size), '\0');
  if (size == 0 || ::LCMapStringA(LOCALE_USER_DEFAULT, kFlags, text.data(), length, &key[0], size) == 0) {
    return text;  // as CompareText falls back to byte order
  }
  key.pop_back();  // the key's own terminating NUL
  return key;
}

}  // namespace quellar
