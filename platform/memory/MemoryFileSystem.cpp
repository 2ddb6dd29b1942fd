/*
 * Keeps a whole volume in one map, from folded full path to entry, with folders as entries of
 * their own and the drive root as none. Paths given by the program go through LongPath, which
 * turns relative and short names into the long path whose folded form is the key. Calls that open
 * or change a file pass Refused, which logs them and can make one fail. Open readers own a copy of
 * the bytes, while writers look their entry up again at each call. Flush and write-through moves
 * decide what PowerCut leaves behind.
 */
#include "platform/memory/MemoryFileSystem.h"

#include <algorithm>

namespace quellar {

namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  // Only the last star needs remembering: on a mismatch it takes one more character of the name
  // and matching resumes just after it. With "*.bmp" and "a.b.bmp", the first dot matches and then
  // "m" fails against the second dot, so the star grows until it covers "a.b" and the rest fits.
  size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++, starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1, n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left at the end may stand for nothing, so "a*" matches "a"; anything else left in the
  // pattern means the name was too short.
  return p == pattern.size();
}

// Owns a copy of the bytes, so a later write, move or delete does not reach a reader already open.
// The two counters belong to the volume, which must outlive the reader.
class MemoryFileSystem::Reader : public InputFile {
 public:
  // `readable` is taken from the member, since the parameter of the same name has been moved from
  // by then; this needs `bytes` to stay declared before `readable`.
  Reader(std::vector<uint8_t> bytes, uint64_t readable, uint64_t& bytesRead, uint64_t& reads)
      : bytes(std::move(bytes)), readable(std::min<uint64_t>(readable, this->bytes.size())), bytesRead(bytesRead),
        reads(reads) {}
  size_t Read(void* buffer, size_t size) override {
    size_t n = std::min<size_t>(size, readable - position);
    std::copy_n(bytes.begin() + position, n, static_cast<uint8_t*>(buffer));
    position += n;
    bytesRead += n;
    ++reads;
    return n;
  }
  // The full length even when reads stop early: a file of 100 bytes with `readableBytes` at 40
  // reports 100, gives 40 and then reads 0.
  uint64_t Size() override { return bytes.size(); }

 private:
  std::vector<uint8_t> bytes;
  size_t readable;
  size_t position = 0;
  uint64_t& bytesRead;
  uint64_t& reads;
};

// Writes land in the volume at once, so a failed write leaves a cut-off file as
// a real disk does.
class MemoryFileSystem::Writer : public OutputFile {
 public:
  // Holds the path and not a pointer to the entry, so once the file is deleted the writer's calls
  // fail instead of touching a freed entry.
  Writer(MemoryFileSystem& volume, std::string path) : volume(volume), path(std::move(path)) {}
  bool WriteAt(uint64_t offset, const void* data, size_t size) override {
    File* file = volume.Lookup(path);
    if (!file || volume.Refused("write", path)) return false;
    std::vector<uint8_t>& bytes = file->bytes;
    const uint64_t end = offset + size;
    // Only growth uses up space; overwriting is free. Writing 8 bytes at offset 6 of a 10-byte
    // file grows it by 4; with 1 byte free, 3 are cut off, 5 are written, the file ends at 11
    // bytes and the call returns false.
    const uint64_t growth = end > bytes.size() ? end - bytes.size() : 0;
    const uint64_t taken = growth <= volume.freeBytes ? size : size - std::min<uint64_t>(size, growth - volume.freeBytes);
    if (offset + taken > bytes.size()) bytes.resize(offset + taken, 0);
    std::copy_n(static_cast<const uint8_t*>(data), taken, bytes.begin() + offset);
    volume.freeBytes -= std::min(growth, volume.freeBytes);
    return taken == size;
  }
  bool Flush() override {
    File* file = volume.Lookup(path);
    if (!file || volume.Refused("flush", path)) return false;
    // Until this copy is made, PowerCut brings back the bytes of the flush before, or an empty
    // file after Create.
    file->durableBytes = file->bytes;
    return true;
  }

 private:
  MemoryFileSystem& volume;
  std::string path;
};

std::unique_ptr<InputFile> MemoryFileSystem::OpenRead(const std::string& path) {
  // Runs before the lookup, so the hook can still lock, change or remove the file and this open
  // will see it.
  if (beforeOpenRead) beforeOpenRead(path);
  if (Refused("open", path)) return nullptr;
  const File* file = Get(path);
  if (!file || file->locked || (file->attributes & kAttrDirectory)) return nullptr;
  return std::make_unique<Reader>(file->bytes, file->readableBytes, bytesRead, reads);
}

std::unique_ptr<OutputFile> MemoryFileSystem::Create(const std::string& path) {
  if (Refused("create", path)) return nullptr;
  const std::string full = LongPath(path);
  const std::string parent = ParentOf(full);
  // Must come before AddFile, which would make the missing folder itself. A parent of three
  // characters is a root such as "C:\", which has no entry to find.
  if (parent.size() > 3 && !Exists(parent.substr(0, parent.size() - 1))) return nullptr;
  if (!Writable(full)) return nullptr;
  // A file already there loses its bytes, its durable bytes and its attributes at once, but keeps
  // its short name.
  AddFile(full);
  return std::make_unique<Writer>(*this, full);
}

bool MemoryFileSystem::Move(const std::string& from, const std::string& to, uint32_t flags) {
  if (Refused("move", to)) return false;
  File* source = Lookup(from);
  if (!source || source->locked || !Writable(to)) return false;
  if (Exists(to) && !(flags & kMoveReplaceExisting)) return false;
  // Both this snapshot and `moved` below are copies taken before the erase, which leaves `source`
  // dangling.
  UnsyncedMove undo{*source, std::nullopt, Folded(LongPath(to))};
  if (const File* replaced = Get(to)) undo.replaced = *replaced;
  File moved = *source;
  entries.erase(Folded(LongPath(from)));
  moved.path = LongPath(to);
  moved.shortName.clear();
  entries[Folded(moved.path)] = moved;
  // A write-through move settles the earlier ones too and is not recorded itself. The file's bytes
  // are a separate matter: if never flushed, they are still lost in a power cut, under the new
  // name.
  if (flags & kMoveWriteThrough) {
    unsyncedMoves.clear();
  } else {
    unsyncedMoves.push_back(std::move(undo));
  }
  return true;
}

bool MemoryFileSystem::Delete(const std::string& path) {
  if (Refused("delete", path)) return false;
  File* file = Lookup(path);
  if (!file || file->locked || (file->attributes & (kAttrDirectory | kAttrReadOnly))) return false;
  entries.erase(Folded(LongPath(path)));
  return true;
}

// `folder` must be a long path ending in a backslash, as ParentOf gives it. Subfolders are listed
// too.
std::vector<std::string> MemoryFileSystem::FilesIn(const std::string& folder) const {
  std::vector<std::string> names;
  for (const auto& [key, file] : entries) {
    if (Folded(ParentOf(file.path)) == Folded(folder)) names.push_back(NameOf(file.path));
  }
  return names;
}

void MemoryFileSystem::PowerCut() {
  // Newest first, because moves can build on each other. After a to b and then b to c, undoing the
  // second puts b back and undoing the first turns it into a; the other way round would leave both
  // a and b.
  for (auto undo = unsyncedMoves.rbegin(); undo != unsyncedMoves.rend(); ++undo) {
    entries.erase(undo->to);
    if (undo->replaced) entries[undo->to] = *undo->replaced;
    entries[Folded(undo->moved.path)] = undo->moved;
  }
  unsyncedMoves.clear();
  // Comes after the moves are undone, so that the entries they bring back also fall to their
  // flushed bytes.
  for (auto& [key, file] : entries) file.bytes = file.durableBytes;
}

bool MemoryFileSystem::Refused(const std::string& operation, const std::string& path) {
  operations.push_back(operation + " " + path);
  // The call just logged has the index size minus one, so the default of -1 never matches. A
  // refused call stays in the log and takes up an index.
  return static_cast<int>(operations.size()) - 1 == refusedOperation;
}

// The pointer stays good while other entries come and go, but not once this one is erased.
MemoryFileSystem::File* MemoryFileSystem::Lookup(const std::string& path) {
  auto it = entries.find(Folded(LongPath(path)));
  return it == entries.end() ? nullptr : &it->second;
}

// A missing entry counts as writable, since Create and Move may make a new one.
bool MemoryFileSystem::Writable(const std::string& path) const {
  const File* file = Get(path);
  return !file || !(file->locked || (file->attributes & (kAttrDirectory | kAttrReadOnly)));
}

std::string MemoryFileSystem::Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = Fold(c);
  return folded;
}

// Keeps the closing backslash, so ParentOf and NameOf joined give the path back.
std::string MemoryFileSystem::ParentOf(const std::string& path) {
  size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string MemoryFileSystem::NameOf(const std::string& path) {
  size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// With "C:\Pictures\" as the current folder, "a.bmp" becomes "C:\Pictures\a.bmp" and "\a.bmp"
// becomes "C:\a.bmp". The plain joining relies on `currentDirectory` ending in a backslash.
std::string MemoryFileSystem::FullPath(const std::string& path) const {
  if (path.size() >= 2 && path[1] == ':') return path;
  if (!path.empty() && path[0] == '\\') return currentDirectory.substr(0, 2) + path;
  return currentDirectory + path;
}

std::string MemoryFileSystem::LongPath(const std::string& path) const {
  const std::string full = FullPath(path);
  if (entries.count(Folded(full)) || full.size() < 3) return full;
  std::string resolved = full.substr(0, 3);
  // Goes part by part from the left, because Child finds a short name only under a folder already
  // in its long form. A closing backslash survives, as the empty last part adds nothing.
  for (size_t start = 3;;) {
    const size_t end = full.find('\\', start);
    resolved = Child(resolved, full.substr(start, end - start));
    if (end == std::string::npos) return resolved;
    resolved += '\\';
    start = end + 1;
  }
}

std::string MemoryFileSystem::Child(const std::string& folder, const std::string& part) const {
  auto it = entries.find(Folded(folder + part));
  if (it != entries.end()) return it->second.path;
  for (const auto& [key, file] : entries) {
    if (!file.shortName.empty() && Folded(file.shortName) == Folded(part) &&
        Folded(ParentOf(file.path)) == Folded(folder)) {
      return file.path;
    }
  }
  // An unknown part passes through as given, which lets LongPath serve files yet to be created and
  // wildcard patterns.
  return folder + part;
}

std::vector<DirectoryEntry> MemoryFileSystem::Find(const std::string& pattern) {
  const std::string full = LongPath(pattern);
  const std::string folder = Folded(ParentOf(full));
  const std::string namePattern = NameOf(full);
  std::vector<DirectoryEntry> found;
  for (const auto& [key, file] : entries) {
    if (Folded(ParentOf(file.path)) != folder) continue;
    const std::string name = NameOf(file.path);
    bool matches = WildcardMatch(namePattern, name) ||
                   (!file.shortName.empty() && WildcardMatch(namePattern, file.shortName));
    if (!matches) continue;
    // An entry whose long name the code page cannot hold is given by its short name, even if the
    // long one matched; without a short name it is left out.
    if (!file.nameOutsideCodePage) {
      found.push_back({name, file.attributes, {}, {}});
    } else if (!file.shortName.empty()) {
      found.push_back({file.shortName, file.attributes, {}, {}});
    }
  }
  return found;
}

namespace {

// What the real volume gives for a long name the code page cannot hold (kept as
// UTF-8 here): one stand-in for each UTF-16 unit that is not plain ASCII.
std::string LostLongName(const std::string& utf8) {
  std::string text;
  for (size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[at]);
    if (lead < 0x80) {
      text += utf8[at++];
      continue;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    text.append(length == 4 ? 2 : 1, kLostCharacter);  // four bytes: a surrogate pair
    at += length;
  }
  return text;
}

}  // namespace

bool MemoryFileSystem::ListFolder(const std::string& folder, std::vector<DirectoryEntry>& found, size_t maxEntries) {
  found.clear();
  const std::string full = LongPath(folder);
  // Logged before the checks, so refused folders appear too. `folder` needs its closing backslash:
  // the root test and the lookup below both count on it.
  listedFolders.push_back(full);
  const bool isRoot = full.size() == 3;
  const File* self = isRoot ? nullptr : Get(full.substr(0, full.size() - 1));
  if (!isRoot && (!self || !(self->attributes & kAttrDirectory) || self->refusesListing)) return false;
  // Keys are folded full paths, so the folder's children lie in one run of the map.
  const std::string prefix = Folded(full);
  for (auto it = entries.lower_bound(prefix); it != entries.end() && it->first.compare(0, prefix.size(), prefix) == 0 &&
                                              found.size() < maxEntries;
       ++it) {
    // A further backslash means a deeper entry: under "c:\a\", "c:\a\b.bmp" is kept and
    // "c:\a\b\c.bmp" passed over.
    if (it->first.find('\\', prefix.size()) != std::string::npos) continue;
    const File& file = it->second;
    DirectoryEntry entry;
    entry.attributes = file.attributes;
    if (file.attributes & kAttrReparsePoint) entry.reparseTag = file.reparseTag;
    if (!file.nameOutsideCodePage) {
      entry.name = NameOf(file.path);
      entry.shortName = file.shortName;
    } else if (!file.shortName.empty()) {
      entry.name = file.shortName;
      entry.lostLongName = LostLongName(NameOf(file.path));
    } else {
      continue;
    }
    found.push_back(std::move(entry));
  }
  // Also true when the folder is empty or `maxEntries` cut the list short.
  return true;
}

bool MemoryFileSystem::KnownByShortNameOnly(const std::string& path) {
  const File* file = FirstMatch(path);
  return file && file->nameOutsideCodePage;
}

const MemoryFileSystem::File* MemoryFileSystem::FirstMatch(const std::string& path) {
  if (!HasWildcard(NameOf(path))) return Get(path);
  std::vector<DirectoryEntry> found = Find(path);
  // Find may have given a short name; Get resolves it back to the entry.
  return found.empty() ? nullptr : Get(ParentOf(FullPath(path)) + found.front().name);
}

bool MemoryFileSystem::SetCurrentDirectory(const std::string& folder) {
  std::string full = FullPath(folder);
  // Adds the closing backslash that FullPath relies on, so "C:" is stored as the root "C:\".
  if (full.empty() || full.back() != '\\') full += '\\';
  const bool isRoot = full.size() == 3;
  if (!isRoot && !Exists(full.substr(0, full.size() - 1))) return false;
  currentDirectory = full;
  return true;
}

bool MemoryFileSystem::FileExists(const std::string& path) {
  const File* file = FirstMatch(path);
  // A DOS date counts its year from 1980 in seven bits, which makes 2107 the last. With a
  // wildcard, only the first match is judged.
  return file && !(file->attributes & kAttrDirectory) && file->lastWriteYear >= 1980 && file->lastWriteYear <= 2107;
}

// Unlike Move, it logs the source, never replaces a target and is not undone by PowerCut.
bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  if (Refused("rename", from)) return false;
  auto it = entries.find(Folded(LongPath(from)));
  if (it == entries.end() || it->second.locked || Exists(to)) return false;
  File file = it->second;
  entries.erase(it);
  file.path = LongPath(to);
  file.shortName.clear();
  entries[Folded(file.path)] = file;
  return true;
}

MemoryFileSystem::File& MemoryFileSystem::AddFile(const std::string& path, std::vector<uint8_t> bytes,
                                                  uint32_t attributes) {
  const std::string parent = ParentOf(path);
  // Makes missing parents through AddFolder, which comes back here one level up until the root
  // ends it.
  if (parent.size() > 3 && !Exists(parent.substr(0, parent.size() - 1))) AddFolder(parent.substr(0, parent.size() - 1));
  File& file = entries[Folded(path)];
  file.path = path;
  file.attributes = attributes;
  file.bytes = std::move(bytes);
  // Set-up content counts as already on the disk, so a power cut keeps it.
  file.durableBytes = file.bytes;
  return file;
}

void MemoryFileSystem::AddFolder(const std::string& path) { AddFile(path, {}, kAttrDirectory); }

bool MemoryFileSystem::Exists(const std::string& path) const { return Get(path) != nullptr; }

const MemoryFileSystem::File* MemoryFileSystem::Get(const std::string& path) const {
  auto it = entries.find(Folded(LongPath(path)));
  return it == entries.end() ? nullptr : &it->second;
}

}  // namespace quellar
