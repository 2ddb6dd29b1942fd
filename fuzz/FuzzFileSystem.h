#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

// The few files a fuzz target reads and writes, as plain byte vectors under
// their exact paths: no case folding, short names, fault log or copy at each
// open, so an input's time goes to the code under test. Whole runs with faults
// keep to MemoryFileSystem.
class FuzzFileSystem : public quellar::FileSystem {
 public:
  void AddFile(const std::string& path, std::vector<uint8_t> bytes);
  bool Exists(const std::string& path) const { return files.count(path) != 0; }
  // Null when there is no such file.
  const std::vector<uint8_t>* Bytes(const std::string& path) const;

  std::vector<quellar::DirectoryEntry> Find(const std::string& pattern) override;
  bool ListFolder(const std::string& folder, std::vector<quellar::DirectoryEntry>& entries, size_t maxEntries) override;
  bool KnownByShortNameOnly(const std::string&) override { return false; }
  bool SetCurrentDirectory(const std::string&) override { return true; }
  bool FileExists(const std::string& path) override { return Exists(path); }
  bool Rename(const std::string& from, const std::string& to) override;
  std::unique_ptr<quellar::InputFile> OpenRead(const std::string& path) override;
  std::unique_ptr<quellar::OutputFile> Create(const std::string& path) override;
  bool Move(const std::string& from, const std::string& to, uint32_t flags) override;
  bool Delete(const std::string& path) override { return files.erase(path) != 0; }

 private:
  // Shared, so a reader keeps its bytes when the file is replaced under it.
  using SharedBytes = std::shared_ptr<std::vector<uint8_t>>;
  std::map<std::string, SharedBytes> files;
};
