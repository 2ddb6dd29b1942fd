#pragma once
#include <string>

#include "platform/RegistryStore.h"

namespace quellar {

class TRegistry;

// The switches of the desktop menu's "暂停更换壁纸" and "每小时换一张", DWORDs
// beside the choice record: 1 is on; missing, another value or unreadable is off.
bool Paused(RegistryStore& store);
bool Hourly(RegistryStore& store);

// The local hour as "LastHour" records it: "00" to "23".
std::string HourText(int hour);

// Turns the switch `value` over: 1 where it was off, deleted where it was on.
// Raises ERegistryException.
void TurnOver(TRegistry& registry, RegistryStore& store, const char* value);

}  // namespace quellar
