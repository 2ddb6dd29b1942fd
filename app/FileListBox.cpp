#include "app/FileListBox.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "core/PathText.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"

namespace quellar {

namespace {

constexpr uint32_t kLeftOut = kAttrDirectory | kAttrVolumeLabel | kAttrHidden | kAttrSystem;
constexpr uint32_t kPassedOverFolder = kAttrHidden | kAttrSystem;
// Reading one at logon would download it, or fail offline.
constexpr uint32_t kOnlineOnly = kAttrOffline | kAttrRecallOnDataAccess;

// A linked folder could list a folder twice or contain itself. Other reparse
// points keep their data elsewhere: a OneDrive folder is one, and holds pictures.
bool IsLinkedFolder(const DirectoryEntry& entry) {
  return (entry.attributes & kAttrReparsePoint) && IsNameSurrogate(entry.reparseTag);
}

std::vector<std::string> SplitPatterns(const std::string& mask) {
  std::vector<std::string> patterns;
  size_t start = 0;
  for (;;) {
    size_t end = mask.find(';', start);
    std::string pattern = mask.substr(start, end - start);
    if (!pattern.empty()) patterns.push_back(pattern);
    if (end == std::string::npos) return patterns;
    start = end + 1;
  }
}

}  // namespace

TFileListBox::TFileListBox(FileSystem& files, const Locale& locale, std::string mask)
    : files(files), locale(locale), mask(std::move(mask)) {}

void TFileListBox::SetMask(const std::string& newMask) {
  mask = newMask;
  if (filled) Refill();
}

void TFileListBox::ListSubfolders(const TreeBounds& newBounds) {
  bounds = newBounds;
  if (filled) Refill();
}

void TFileListBox::SetDirectory(const std::string& folder) {
  files.SetCurrentDirectory(folder);
  directory = folder;
  Refill();
}

void TFileListBox::Refill() {
  filled = true;
  items.clear();
  longExtensions.clear();
  patterns = SplitPatterns(mask);
  if (bounds.pictures == 0) {
    ReadFileNames();
  } else {
    ReadTree();
  }
  SortItems();
}

// Once at the end, stably, which orders equal texts as inserting each in turn
// after its equals would, without moving the list on every insert; by sort keys,
// as a comparison of the locale's own costs far more than one key per text.
void TFileListBox::SortItems() {
  std::vector<std::string> keys;
  keys.reserve(items.size());
  for (const std::string& item : items) keys.push_back(locale.SortKey(item));
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<std::string> sorted;
  sorted.reserve(items.size());
  for (size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

void TFileListBox::ReadFileNames() {
  for (const std::string& pattern : patterns) {
    for (const DirectoryEntry& entry : files.Find(directory + pattern)) {
      if ((entry.attributes & kLeftOut) == 0) items.push_back(entry.name);
    }
  }
}

// Breadth first, so that at the bound the folders nearest the top are the ones
// listed. Each folder is read once and the patterns matched here, on the names
// the system's search would match them against.
// A drive's root or a tree of source code holds far more folders and files than
// pictures: the folder and entry bounds keep such a logon short, and count no
// picture against a photo tree.
void TFileListBox::ReadTree() {
  struct Folder {
    std::string relative;  // empty or ending in a backslash
    int level;
  };
  std::deque<Folder> folders{{std::string(), 0}};
  std::vector<std::string> onlineOnly;
  std::map<std::string, std::string> onlineOnlyExtensions;
  std::vector<DirectoryEntry> entries;
  size_t foldersRead = 0;
  size_t otherEntries = 0;
  while (!folders.empty() && items.size() < bounds.pictures && foldersRead < bounds.folders &&
         otherEntries < bounds.otherEntries) {
    const Folder folder = std::move(folders.front());
    folders.pop_front();
    ++foldersRead;
    // No more than the bounds could still take.
    const size_t pictureRoom = bounds.pictures - items.size();
    const size_t otherRoom = bounds.otherEntries - otherEntries;
    const size_t room = otherRoom > SIZE_MAX - pictureRoom ? SIZE_MAX : pictureRoom + otherRoom;
    if (!files.ListFolder(directory + folder.relative, entries, room)) continue;
    for (const DirectoryEntry& entry : entries) {
      if (otherEntries == bounds.otherEntries || items.size() == bounds.pictures) break;
      std::string path = folder.relative + entry.name;
      if (entry.attributes & kAttrDirectory) {
        if (folder.level < bounds.levels && (entry.attributes & kPassedOverFolder) == 0 && !IsLinkedFolder(entry)) {
          folders.push_back({path + "\\", folder.level + 1});
        }
        ++otherEntries;
        continue;
      }
      // The program opens its pictures through the code page's calls.
      if ((entry.attributes & kLeftOut) || !Matches(entry) ||
          CharacterCount(directory + path, locale) > kMaxPathCharacters) {
        ++otherEntries;
        continue;
      }
      const bool online = (entry.attributes & kOnlineOnly) != 0;
      if (online) ++otherEntries;
      std::vector<std::string>& list = online ? onlineOnly : items;
      if (list.size() == bounds.pictures) continue;
      if (!entry.lostLongName.empty()) {
        (online ? onlineOnlyExtensions : longExtensions)[path] = ExtractFileExt(entry.lostLongName, locale);
      }
      list.push_back(std::move(path));
    }
  }
  if (items.empty()) {
    items = std::move(onlineOnly);
    longExtensions = std::move(onlineOnlyExtensions);
  }
}

std::string TFileListBox::ExtensionOf(const std::string& item) const {
  const auto found = longExtensions.find(item);
  return found != longExtensions.end() ? found->second : ExtractFileExt(item, locale);
}

bool TFileListBox::Matches(const DirectoryEntry& entry) const {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
    return MatchesPattern(pattern, entry.name, locale) ||
           (!entry.shortName.empty() && MatchesPattern(pattern, entry.shortName, locale)) ||
           (!entry.lostLongName.empty() && MatchesPattern(pattern, entry.lostLongName, locale));
  });
}

}  // namespace quellar
