#include "app/FileListBox.h"

#include <algorithm>
#include <deque>

#include "core/PathText.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"

namespace quellar {

namespace {

constexpr uint32_t kLeftOut = kAttrDirectory | kAttrVolumeLabel | kAttrHidden | kAttrSystem;
// A linked folder could list a folder twice or contain itself.
constexpr uint32_t kPassedOverFolder = kAttrHidden | kAttrSystem | kAttrReparsePoint;
// Reading one at logon would download it, or fail offline.
constexpr uint32_t kOnlineOnly = kAttrOffline | kAttrRecallOnDataAccess;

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

void TFileListBox::ListSubfolders(int newLevels, size_t newMaxItems) {
  levels = newLevels;
  maxItems = newMaxItems;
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
  patterns = SplitPatterns(mask);
  if (maxItems == 0) {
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
void TFileListBox::ReadTree() {
  struct Folder {
    std::string relative;  // empty or ending in a backslash
    int level;
  };
  std::deque<Folder> folders{{std::string(), 0}};
  std::vector<std::string> onlineOnly;
  std::vector<DirectoryEntry> entries;
  while (!folders.empty() && items.size() < maxItems) {
    const Folder folder = std::move(folders.front());
    folders.pop_front();
    if (!files.ListFolder(directory + folder.relative, entries)) continue;
    for (const DirectoryEntry& entry : entries) {
      std::string path = folder.relative + entry.name;
      if (entry.attributes & kAttrDirectory) {
        if (folder.level < levels && (entry.attributes & kPassedOverFolder) == 0) {
          folders.push_back({path + "\\", folder.level + 1});
        }
        continue;
      }
      if ((entry.attributes & kLeftOut) || !Matches(entry)) continue;
      // The program opens its pictures through the code page's calls.
      if (CharacterCount(directory + path, locale) > kMaxPathCharacters) continue;
      std::vector<std::string>& list = (entry.attributes & kOnlineOnly) ? onlineOnly : items;
      if (list.size() < maxItems) list.push_back(std::move(path));
      if (items.size() == maxItems) break;
    }
  }
  if (items.empty()) items = std::move(onlineOnly);
}

bool TFileListBox::Matches(const DirectoryEntry& entry) const {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
    return MatchesPattern(pattern, entry.name, locale) ||
           (!entry.shortName.empty() && MatchesPattern(pattern, entry.shortName, locale)) ||
           (!entry.lostLongName.empty() && MatchesPattern(pattern, entry.lostLongName, locale));
  });
}

}  // namespace quellar
