#pragma once
#include <string>

#include "platform/FileSecurity.h"
#include "platform/Locale.h"

namespace quellar {

// Whether someone other than SYSTEM, Administrators, TrustedInstaller and
// `userSid` could put another program in the place of `exePath` (a full path):
// by writing or deleting the file, by adding to or renaming in its folder, by
// renaming a folder above it up to the drive's root, or by rewriting an access
// list, as an owner may. A list that cannot be read, or none at all (FAT and
// exFAT drives), counts as such a way in. Deny entries are not weighed: an allow
// entry is taken as given.
bool OthersCanReplace(FileSecurity& security, const std::string& exePath, const std::string& userSid,
                      const Locale& locale);

}  // namespace quellar
