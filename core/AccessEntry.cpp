#include "core/AccessEntry.h"

#include "core/LittleEndian.h"

namespace quellar {

namespace {

constexpr uint8_t kInheritOnly = 0x08;
// An object entry's flags: which of its two GUIDs come before the SID.
constexpr uint32_t kObjectTypePresent = 0x1;
constexpr uint32_t kInheritedObjectTypePresent = 0x2;
constexpr size_t kGuidSize = 16;

uint32_t LittleEndian32(const uint8_t* bytes) { return static_cast<uint32_t>(GetLittleEndian(bytes, 4)); }

}  // namespace

std::string SidText(const uint8_t* sid, size_t size) {
  if (size < 8 || sid[0] != 1) return std::string();
  const size_t count = sid[1];
  if (count > 15 || size < 8 + 4 * count) return std::string();
  uint64_t authority = 0;
  for (size_t i = 2; i < 8; ++i) authority = authority << 8 | sid[i];
  std::string text = "S-1-";
  if (authority < (uint64_t{1} << 32)) {
    text += std::to_string(authority);
  } else {
    static const char kHex[] = "0123456789ABCDEF";
    text += "0x";
    for (int shift = 44; shift >= 0; shift -= 4) text += kHex[(authority >> shift) & 0xF];
  }
  for (size_t i = 0; i < count; ++i) text += "-" + std::to_string(LittleEndian32(sid + 8 + 4 * i));
  return text;
}

std::optional<AllowEntry> ReadAllowEntry(const uint8_t* entry, size_t size) {
  if (size < 8) return std::nullopt;
  const uint8_t type = entry[0];
  const bool object = type == kAccessAllowedObject || type == kAccessAllowedCallbackObject;
  if (type != kAccessAllowed && type != kAccessAllowedCallback && type != kAccessAllowedCompound && !object) {
    return std::nullopt;
  }
  AllowEntry allowed;
  allowed.mask = LittleEndian32(entry + 4);
  allowed.inheritOnly = (entry[1] & kInheritOnly) != 0;
  size_t sidAt = 8;
  if (object) {
    const uint32_t flags = size >= 12 ? LittleEndian32(entry + 8) : 0;
    sidAt = 12 + ((flags & kObjectTypePresent) ? kGuidSize : 0) + ((flags & kInheritedObjectTypePresent) ? kGuidSize : 0);
  }
  // A compound entry (reserved, never written) names two SIDs after more
  // fields: it is read as one whose SID cannot be read.
  if (type != kAccessAllowedCompound && sidAt < size) allowed.sid = SidText(entry + sidAt, size - sidAt);
  return allowed;
}

}  // namespace quellar
