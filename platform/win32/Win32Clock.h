/*
 * Answers the Clock interface from the Windows clock and the user's locale settings.
 */
#pragma once
#include "platform/Clock.h"

namespace quellar {

class Win32Clock final : public Clock {
 public:
  std::string TodayShortDate() override;
  int LocalHour() override;
  uint32_t UtcMillisecondsOfDay() override;
  uint64_t UtcFileTime() override;
};

}  // namespace quellar
