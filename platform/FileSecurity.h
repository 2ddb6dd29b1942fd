#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quellar {

// Access rights, numbered as Windows numbers them.
enum AccessRight : uint32_t {
  kFileWriteData = 0x2,      // a folder's "add file"
  kFileAppendData = 0x4,     // a folder's "add subfolder"
  kFileDeleteChild = 0x40,
  kDelete = 0x10000,
  kWriteDac = 0x40000,
  kWriteOwner = 0x80000,
  kGenericAll = 0x10000000,
  kGenericWrite = 0x40000000,
};

// One allow entry of an access list.
struct AllowEntry {
  std::string sid;  // "S-1-5-32-545"
  uint32_t mask = 0;
  bool inheritOnly = false;  // it applies to the children only
};

// A file's or folder's owner and access list, as far as who may change it goes.
struct SecurityInfo {
  bool readable = false;  // false: nothing below is known
  std::string ownerSid;
  bool nullDacl = false;  // no access list at all: everyone may do anything
  std::vector<AllowEntry> allowed;
};

// The file system's access lists. Paths are the code page's bytes. Throws nothing.
class FileSecurity {
 public:
  virtual ~FileSecurity() = default;
  virtual SecurityInfo Read(const std::string& path) = 0;
};

}  // namespace quellar
