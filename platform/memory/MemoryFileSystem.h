#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace quellar {

// Reparse tags the tests model, numbered as Windows numbers them.
constexpr uint32_t kReparseTagMountPoint = 0xA0000003;  // junctions and mount points
constexpr uint32_t kReparseTagSymlink = 0xA000000C;
constexpr uint32_t kReparseTagCloud = 0x9000001A;  // OneDrive's folders and files

// An in-memory volume with the real one's habits: names are case-insensitive,
// a file may carry a short (8.3) name that searches also match and paths may use,
// a long name may be one the code page cannot hold, and files keep a last-write
// year so that dates outside 1980..2107 can be modelled.
class MemoryFileSystem : public FileSystem {
 public:
  struct File {
    std::string path;       // full path as created
    std::string shortName;  // empty when the volume keeps none
    // The long name (in `path`, as UTF-8 for the test's own reading) is one the
    // code page cannot hold: the program can reach the entry only by its short name.
    bool nameOutsideCodePage = false;
    uint32_t attributes = 0;
    uint32_t reparseTag = 0;  // with kAttrReparsePoint
    int lastWriteYear = 2026;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> durableBytes;  // what a power cut leaves: the bytes as last flushed
    bool locked = false;
    uint64_t readableBytes = UINT64_MAX;  // reads stop there, as at a bad sector
    bool refusesListing = false;  // a folder the user may not open
  };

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

  // Test set-up and inspection; paths are full paths.
  File& AddFile(const std::string& path, std::vector<uint8_t> bytes = {}, uint32_t attributes = 0);
  void AddFolder(const std::string& path);
  bool Exists(const std::string& path) const;
  const File* Get(const std::string& path) const;
  const std::string& CurrentDirectory() const { return currentDirectory; }
  std::vector<std::string> FilesIn(const std::string& folder) const;  // names
  // Every file falls back to what was flushed, and every move made without
  // kMoveWriteThrough since the last one made with it is undone (a move with it
  // brings the moves before it to the disk too, as the file system's log does).
  void PowerCut();

  // Faults: a locked file cannot be opened, created, replaced, renamed or deleted; writes
  // stop after `freeBytes` more bytes.
  void Lock(const std::string& path) { Lookup(path)->locked = true; }
  File* Lookup(const std::string& path);
  uint64_t freeBytes = UINT64_MAX;
  // Folders listed by ListFolder, in order.
  std::vector<std::string> listedFolders;
  // Every open, create, write, flush, move, delete and rename, in order ("write C:\\a.bmp";
  // a move names its target).
  std::vector<std::string> operations;
  // Every byte read from any file, and the reads that asked for them.
  uint64_t bytesRead = 0;
  uint64_t reads = 0;
  // Refuses the operation with this index in `operations`.
  int refusedOperation = -1;
  // Called before a file is opened for reading, to change it under the program.
  std::function<void(const std::string& path)> beforeOpenRead;

 private:
  class Reader;
  class Writer;

  bool Refused(const std::string& operation, const std::string& path);  // logs it
  std::string FullPath(const std::string& path) const;
  // The full path with every part that is an entry's short name replaced by its long name.
  std::string LongPath(const std::string& path) const;
  std::string Child(const std::string& folder, const std::string& part) const;
  // The entry at `path`, or the first that a wildcard name part matches.
  const File* FirstMatch(const std::string& path);

  bool Writable(const std::string& path) const;
  static std::string Folded(const std::string& text);
  static std::string ParentOf(const std::string& path);
  static std::string NameOf(const std::string& path);

  std::map<std::string, File> entries;  // folded full path -> entry (folders too)
  // A move not yet on the disk: the file as it was before, and what it replaced.
  struct UnsyncedMove {
    File moved;
    std::optional<File> replaced;
    std::string to;  // folded full path
  };
  std::vector<UnsyncedMove> unsyncedMoves;
  std::string currentDirectory = "C:\\";
};

// Windows wildcard match, case-insensitive: "*" any run, "?" any one character.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace quellar
