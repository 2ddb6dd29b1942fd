#include "app/SharedFolderCheck.h"

#include <cstdint>

#include "core/PathText.h"

namespace quellar {

namespace {

const char* const kTrustedSids[] = {
    "S-1-5-18",      // SYSTEM
    "S-1-5-32-544",  // Administrators
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",  // TrustedInstaller
};

// The rights that let their holder replace the program, at each level of its path.
constexpr uint32_t kFileRights = kFileWriteData | kFileAppendData | kDelete | kWriteDac | kWriteOwner | kGenericAll |
                                 kGenericWrite;
constexpr uint32_t kFolderRights = kFileRights | kFileDeleteChild;
constexpr uint32_t kFolderAboveRights = kFileDeleteChild | kDelete | kWriteDac | kWriteOwner | kGenericAll;

bool Trusted(const std::string& sid, const std::string& userSid) {
  if (!userSid.empty() && sid == userSid) return true;
  for (const char* trusted : kTrustedSids) {
    if (sid == trusted) return true;
  }
  return false;
}

bool OpenToOthers(const SecurityInfo& info, uint32_t rights, const std::string& userSid) {
  if (!info.readable || info.nullDacl || !Trusted(info.ownerSid, userSid)) return true;
  for (const AllowEntry& entry : info.allowed) {
    if (!entry.inheritOnly && (entry.mask & rights) != 0 && !Trusted(entry.sid, userSid)) return true;
  }
  return false;
}

}  // namespace

bool OthersCanReplace(FileSecurity& security, const std::string& exePath, const std::string& userSid,
                      const Locale& locale) {
  if (OpenToOthers(security.Read(exePath), kFileRights, userSid)) return true;
  // Each folder up to the drive's root, the program's own first: "C:\Photos\2019",
  // "C:\Photos", "C:\". (A backslash may be the second byte of a double-byte
  // character: the path helpers know which is which.)
  std::string folder = ExtractFilePath(exePath, locale);
  for (bool own = true; folder.size() >= 3; own = false) {
    const bool root = folder.size() == 3;
    if (OpenToOthers(security.Read(root ? folder : folder.substr(0, folder.size() - 1)),
                     own ? kFolderRights : kFolderAboveRights, userSid)) {
      return true;
    }
    if (root) break;
    folder = ExtractFilePath(folder.substr(0, folder.size() - 1), locale);
  }
  return false;
}

}  // namespace quellar
