/*
 * Reads the owner and the access-allowed entries of a path from Windows into a SecurityInfo, with
 * SIDs as text. When the query fails, the SecurityInfo goes back as it was constructed.
 */
#include "platform/win32/Win32FileSecurity.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsSupport.h"

#include <aclapi.h>
#include <sddl.h>

namespace quellar {
namespace {

std::string SidText(PSID sid) {
  LPWSTR text = nullptr;
  if (!sid || !::ConvertSidToStringSidW(sid, &text)) return std::string();
  const std::string sidText = ExactAnsiFrom(text).value_or(std::string());
  ::LocalFree(text);
  return sidText;
}

}  // namespace

SecurityInfo Win32FileSecurity::Read(const std::string& path) {
  SecurityInfo info;
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::wstring widePath = WideFrom(path);
  // `owner` and `dacl` point into `descriptor`, so it is freed only after the loop.
  if (::GetNamedSecurityInfoW(&widePath[0], SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return info;
  }
  info.readable = true;
  info.ownerSid = SidText(owner);
  // A null DACL grants everyone full access while an empty one grants nothing; both leave
  // `allowed` empty, so the flag tells them apart.
  info.nullDacl = dacl == nullptr;
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace)) {
      // A list read only in part must not pass for a whole one.
      info.readable = false;
      break;
    }
    const ACE_HEADER* header = static_cast<const ACE_HEADER*>(ace);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    const ACCESS_ALLOWED_ACE* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    info.allowed.push_back({SidText(const_cast<DWORD*>(&allowed->SidStart)), allowed->Mask,
                            (header->AceFlags & INHERIT_ONLY_ACE) != 0});
  }
  ::LocalFree(descriptor);
  return info;
}

}  // namespace quellar
