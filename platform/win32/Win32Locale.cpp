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

}  // namespace quellar
