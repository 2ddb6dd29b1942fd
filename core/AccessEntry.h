#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/FileSecurity.h"

namespace quellar {

// Entry types of an access list, numbered as Windows numbers them.
enum AccessEntryType : uint8_t {
  kAccessAllowed = 0x0,
  kAccessDenied = 0x1,
  kSystemAudit = 0x2,
  kAccessAllowedCompound = 0x4,
  kAccessAllowedObject = 0x5,
  kAccessAllowedCallback = 0x9,
  kAccessAllowedCallbackObject = 0xB,
};

// One entry of an access list, `size` bytes in Windows' own layout (a header,
// the access mask, then for the object types their flags and GUIDs, then the
// SID). Every type that allows counts, a condition on it taken as met; nullopt
// for one that does not (deny, audit). An allow entry whose SID cannot be read
// has an empty `sid`.
std::optional<AllowEntry> ReadAllowEntry(const uint8_t* entry, size_t size);

// A SID's text ("S-1-5-32-544") from its bytes, as ConvertSidToStringSid gives
// it; empty where the bytes are no whole SID.
std::string SidText(const uint8_t* sid, size_t size);

}  // namespace quellar
