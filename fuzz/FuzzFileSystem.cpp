/*
 * Keeps files in memory as byte vectors in a map keyed by exact path. Readers and writers share
 * ownership of a file's vector with the map, so writes show up at once through Bytes and in
 * readers opened on that vector. Create and AddFile put a new vector under the path instead of
 * changing the old one, which leaves open readers undisturbed.
 */
#include "FuzzFileSystem.h"

#include <algorithm>
#include <cstring>

namespace {

class Reader : public quellar::InputFile {
 public:
  explicit Reader(std::shared_ptr<const std::vector<uint8_t>> bytes) : bytes(std::move(bytes)) {}
  size_t Read(void* buffer, size_t size) override {
    // `position` never passes the size, since a Writer only lengthens the vector, so the
    // subtraction cannot wrap; at the end the result is 0.
    const size_t n = std::min(size, bytes->size() - position);
    if (n > 0) std::memcpy(buffer, bytes->data() + position, n);
    position += n;
    return n;
  }
  uint64_t Size() override { return bytes->size(); }

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  size_t position = 0;
};

class Writer : public quellar::OutputFile {
 public:
  explicit Writer(std::shared_ptr<std::vector<uint8_t>> bytes) : bytes(std::move(bytes)) {}
  bool WriteAt(uint64_t offset, const void* data, size_t size) override {
    // Writing past the end fills the gap with zeros: 4 bytes at offset 10 of an empty file make 14
    // bytes, the first 10 zero.
    if (offset + size > bytes->size()) bytes->resize(offset + size);
    if (size > 0) std::memcpy(bytes->data() + offset, data, size);
    return true;
  }
  bool Flush() override { return true; }

 private:
  std::shared_ptr<std::vector<uint8_t>> bytes;
};

// Without a backslash, npos + 1 wraps to 0 and the whole path is the name.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

}  // namespace

void FuzzFileSystem::AddFile(const std::string& path, std::vector<uint8_t> bytes) {
  files[path] = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
}

// The pointer is borrowed: deleting or replacing the file may free the vector behind it.
const std::vector<uint8_t>* FuzzFileSystem::Bytes(const std::string& path) const {
  const auto found = files.find(path);
  return found == files.end() ? nullptr : found->second.get();
}

// Exact names only: the targets never search with wildcards.
std::vector<quellar::DirectoryEntry> FuzzFileSystem::Find(const std::string& pattern) {
  if (!Exists(pattern)) return {};
  return {{NameOf(pattern), 0, {}, {}, 0}};
}

// `folder` must end with a backslash. Only direct children are listed, in the map's path order:
// "C:\P\" gives "C:\P\a" but not "C:\P\s\b". An unknown folder gives an empty list and still true.
bool FuzzFileSystem::ListFolder(const std::string& folder, std::vector<quellar::DirectoryEntry>& entries,
                                size_t maxEntries) {
  entries.clear();
  for (const auto& [path, bytes] : files) {
    if (entries.size() == maxEntries) break;
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
        path.find('\\', folder.size()) == std::string::npos) {
      entries.push_back({NameOf(path), 0, {}, {}, 0});
    }
  }
  return true;
}

bool FuzzFileSystem::Rename(const std::string& from, const std::string& to) {
  // No replace flag is needed, as an existing target, even `from` itself, has already failed.
  return !Exists(to) && Move(from, to, 0);
}

std::unique_ptr<quellar::InputFile> FuzzFileSystem::OpenRead(const std::string& path) {
  const auto found = files.find(path);
  if (found == files.end()) return nullptr;
  return std::make_unique<Reader>(found->second);
}

std::unique_ptr<quellar::OutputFile> FuzzFileSystem::Create(const std::string& path) {
  SharedBytes& bytes = files[path];
  bytes = std::make_shared<std::vector<uint8_t>>();
  return std::make_unique<Writer>(bytes);
}

bool FuzzFileSystem::Move(const std::string& from, const std::string& to, uint32_t flags) {
  const auto found = files.find(from);
  // Moving an existing file onto itself succeeds even without the replace flag.
  if (found == files.end() || from == to) return found != files.end();
  if (Exists(to) && !(flags & quellar::kMoveReplaceExisting)) return false;
  // Takes a share first, because erase destroys the map's own and invalidates `found`.
  SharedBytes bytes = found->second;
  files.erase(found);
  files[to] = std::move(bytes);
  return true;
}
