#pragma once
#include <cstdint>
#include <string>

namespace quellar {

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's local date in the user's short date format.
  virtual std::string TodayShortDate() = 0;
  // The local hour, 0 to 23.
  virtual int LocalHour() = 0;
  // Milliseconds since midnight, UTC.
  virtual uint32_t UtcMillisecondsOfDay() = 0;
  // Now, in 100-nanosecond steps since 1601-01-01 UTC, as Windows counts file times.
  virtual uint64_t UtcFileTime() = 0;
};

}  // namespace quellar
