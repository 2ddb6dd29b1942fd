#pragma once
#include "platform/FileSystem.h"

namespace quellar {

// Real files on this machine, for the benchmark tools: only reading, writing
// and replacing are served.
class PosixFiles : public FileSystem {
 public:
  std::vector<DirectoryEntry> Find(const std::string&) override { return {}; }
  bool ListFolder(const std::string&, std::vector<DirectoryEntry>&, size_t) override { return false; }
  bool KnownByShortNameOnly(const std::string&) override { return false; }
  bool SetCurrentDirectory(const std::string&) override { return false; }
  bool FileExists(const std::string&) override { return false; }
  bool Rename(const std::string&, const std::string&) override { return false; }
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  bool Move(const std::string& from, const std::string& to, uint32_t flags) override;
  bool Delete(const std::string& path) override;
};

}  // namespace quellar
