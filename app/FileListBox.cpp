#include "app/FileListBox.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/Locale.h"

namespace quellar {

namespace {

constexpr uint32_t kLeftOut = kAttrDirectory | kAttrVolumeLabel | kAttrHidden | kAttrSystem;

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
  if (filled) ReadFileNames();
}

void TFileListBox::SetDirectory(const std::string& folder) {
  files.SetCurrentDirectory(folder);
  directory = folder;
  ReadFileNames();
}

void TFileListBox::ReadFileNames() {
  filled = true;
  items.clear();
  for (const std::string& pattern : SplitPatterns(mask)) {
    for (const DirectoryEntry& entry : files.Find(directory + pattern)) {
      if ((entry.attributes & kLeftOut) == 0) InsertSorted(entry.name);
    }
  }
}

void TFileListBox::InsertSorted(const std::string& name) {
  auto at = std::upper_bound(items.begin(), items.end(), name, [this](const std::string& a, const std::string& b) {
    return locale.CompareText(a, b) < 0;
  });
  items.insert(at, name);
}

}  // namespace quellar
