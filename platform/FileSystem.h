#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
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
  kAttrReparsePoint = 0x400,  // a junction, symbolic link, mount point or cloud placeholder (see reparseTag)
  kAttrOffline = 0x1000,
  kAttrRecallOnDataAccess = 0x400000,  // reading it fetches it from a remote store
};

// How a move goes, numbered as Windows numbers MoveFileEx's flags.
enum MoveFlag : uint32_t {
  kMoveReplaceExisting = 0x1,
  kMoveCopyAllowed = 0x2,
  kMoveWriteThrough = 0x8,
};

struct DirectoryEntry {
  std::string name;  // the long name, or the short one standing in for it (see Find)
  uint32_t attributes = 0;
  // ListFolder only. The short (8.3) name where the volume keeps one that differs
  // from the long name; else empty.
  std::string shortName;
  // ListFolder only, for a short name standing in: the long name with
  // kLostCharacter for each UTF-16 unit the code page cannot hold, fit only for
  // matching patterns against; else empty.
  std::string lostLongName;
  // ListFolder only, for a reparse point: its tag, as Windows numbers tags.
  uint32_t reparseTag = 0;
};

// The tag bit of reparse points that stand for another name (junctions, symbolic
// links, mount points), as against data kept elsewhere (cloud files).
constexpr uint32_t kReparseTagNameSurrogate = 0x20000000;
constexpr bool IsNameSurrogate(uint32_t reparseTag) { return (reparseTag & kReparseTagNameSurrogate) != 0; }

// Stands for a character of a long name that the code page cannot hold; no
// pattern names it.
constexpr char kLostCharacter = '\x7F';

// A file open for reading; closed when destroyed.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Bytes read, fewer than `size` only at the end of the file or on a read error.
  virtual size_t Read(void* buffer, size_t size) = 0;
  virtual uint64_t Size() = 0;
};

// A new file open for writing; closed when destroyed. Closing does not bring the
// data to the disk: only Flush does.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes at `offset`, growing the file as needed; false when the file system
  // took fewer bytes (a full disk).
  virtual bool WriteAt(uint64_t offset, const void* data, size_t size) = 0;
  // Brings everything written to the disk; false when that fails.
  virtual bool Flush() = 0;
};

// The longest path, in characters, that the code-page calls take: MAX_PATH less its NUL.
constexpr size_t kMaxPathCharacters = 259;

// Paths are CP936 bytes. Relative paths resolve against the current directory.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Entries matching `pattern` (folder plus wildcard name); a pattern matches the
  // long name and, where the volume keeps one, the short (8.3) name. In search order.
  // An entry whose long name the code page cannot hold comes under its short name,
  // or not at all when the volume keeps none.
  virtual std::vector<DirectoryEntry> Find(const std::string& pattern) = 0;
  // The entries of `folder` (a full path ending in a backslash), "." and ".."
  // left out, in search order, in one pass over the folder, and no more than
  // `maxEntries` of them; names as for Find. False when the folder cannot be
  // listed (missing, access denied).
  virtual bool ListFolder(const std::string& folder, std::vector<DirectoryEntry>& entries, size_t maxEntries) = 0;
  // True when the file `path` names (the first match, as for FileExists) has a
  // long name the code page cannot hold, so `path` reaches it by its short name.
  virtual bool KnownByShortNameOnly(const std::string& path) = 0;
  virtual bool SetCurrentDirectory(const std::string& folder) = 0;
  // True only for an existing non-folder whose last-write time, in local time,
  // lies between 1980-01-01 and 2107-12-31; "*" and "?" act as wildcards.
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Null when the file cannot be opened (missing, a folder, locked).
  virtual std::unique_ptr<InputFile> OpenRead(const std::string& path) = 0;
  // Creates or truncates; null when that is refused (missing folder, read-only, locked).
  virtual std::unique_ptr<OutputFile> Create(const std::string& path) = 0;
  // Moves `from` to `to` as MoveFileEx does with `flags` (MoveFlag bits): over an
  // existing `to` only with kMoveReplaceExisting, and on the disk when it returns
  // only with kMoveWriteThrough. False when refused (read-only or locked target).
  virtual bool Move(const std::string& from, const std::string& to, uint32_t flags) = 0;
  virtual bool Delete(const std::string& path) = 0;
};

}  // namespace quellar
