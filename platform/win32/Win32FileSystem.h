#pragma once
#include "platform/FileSystem.h"

namespace quellar {

// File operations through the A functions (paths in the system code page); the
// search goes through the W functions to tell names the code page cannot hold.
class Win32FileSystem final : public FileSystem {
 public:
  std::vector<DirectoryEntry> Find(const std::string& pattern) override;
  bool ListFolder(const std::string& folder, std::vector<DirectoryEntry>& entries, size_t maxEntries) override;
  bool KnownByShortNameOnly(const std::string& path) override;
  bool SetCurrentDirectory(const std::string& folder) override;
  bool FileExists(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  bool Move(const std::string& from, const std::string& to, uint32_t flags) override;
  bool Delete(const std::string& path) override;
};

}  // namespace quellar
