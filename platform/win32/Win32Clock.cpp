/*
 * Asks Windows for the time afresh on every call and keeps nothing between calls.
 */
#include "platform/win32/Win32Clock.h"

#include "platform/win32/WindowsSupport.h"

namespace quellar {

std::string Win32Clock::TodayShortDate() {
  // With a size of 0 the call writes nothing and returns the room needed, terminating NUL
  // included.
  const int needed = ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, nullptr, 0);
  if (needed <= 0) return std::string();
  std::string text(static_cast<size_t>(needed), '\0');
  const int written = ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, &text[0], needed);
  if (written <= 0) return std::string();
  text.resize(static_cast<size_t>(written) - 1);  // the count includes the NUL
  return text;
}

int Win32Clock::LocalHour() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  return now.wHour;
}

uint32_t Win32Clock::UtcMillisecondsOfDay() {
  SYSTEMTIME now;
  ::GetSystemTime(&now);
  // At 23:59:59.999 this gives 86399999, the largest result, well within 32 bits.
  return ((now.wHour * 60u + now.wMinute) * 60u + now.wSecond) * 1000u + now.wMilliseconds;
}

uint64_t Win32Clock::UtcFileTime() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  // FILETIME counts 100-nanosecond steps since 1601, split into two 32-bit halves.
  return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

}  // namespace quellar
