/*
 * Turns a path's owner and DACL into a SecurityInfo, keeping those entries that ReadAllowEntry
 * accepts, in list order.
 */
#include "platform/win32/Win32FileSecurity.h"

#include "core/AccessEntry.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsSupport.h"

#include <aclapi.h>

namespace quellar {

SecurityInfo Win32FileSecurity::Read(const std::string& path) {
  SecurityInfo info;
  PSID owner = nullptr;
  PACL dacl = nullptr;
  // The owner and dacl pointers lead into this one block, so it is freed only after the loop.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::wstring widePath = WideFrom(path);
  if (::GetNamedSecurityInfoW(&widePath[0], SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return info;
  }
  info.readable = true;
  if (owner && ::IsValidSid(owner)) info.ownerSid = SidText(static_cast<const uint8_t*>(owner), ::GetLengthSid(owner));
  // A null DACL grants everyone full access, whereas an empty one grants nobody any.
  info.nullDacl = dacl == nullptr;
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace)) {
      // A list read only in part counts as unreadable, though the entries already gathered stay.
      info.readable = false;
      break;
    }
    const ACE_HEADER* header = static_cast<const ACE_HEADER*>(ace);
    const std::optional<AllowEntry> allowed = ReadAllowEntry(static_cast<const uint8_t*>(ace), header->AceSize);
    if (allowed) info.allowed.push_back(*allowed);
  }
  ::LocalFree(descriptor);
  return info;
}

}  // namespace quellar
