#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quellar {

// Attribute bits, numbered as Windows numbers them.
enum FileAttribute : uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolumeLabel = 0x08,
  kAttrDirectory = 0x10,
};

struct DirectoryEntry {
  std::string name;  // the long name, as the search reports it
  uint32_t attributes = 0;
};

// Paths are CP936 bytes. Relative paths resolve against the current directory.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Entries matching `pattern` (folder plus wildcard name); a pattern matches the
  // long name and, where the volume keeps one, the short (8.3) name. In search order.
  virtual std::vector<DirectoryEntry> Find(const std::string& pattern) = 0;
  virtual bool SetCurrentDirectory(const std::string& folder) = 0;
  // True only for an existing non-folder whose last-write time, in local time,
  // lies between 1980-01-01 and 2107-12-31; "*" and "?" act as wildcards.
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
};

}  // namespace quellar
