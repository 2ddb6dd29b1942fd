#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace quellar {

struct DirectoryEntry;
class FileSystem;
class Locale;

// The picture list: files of one folder that match a ";"-separated pattern list,
// without folders, volume labels, hidden or system entries, kept in the locale's
// case-insensitive order. By default it lists file names, one search per pattern,
// so a name matched by two patterns is listed twice; with subfolders it lists
// each file once, by its path relative to the folder.
class TFileListBox {
 public:
  TFileListBox(FileSystem& files, const Locale& locale, std::string mask);

  // Before the first use these only record their settings; afterwards they refill.
  void SetMask(const std::string& mask);
  // Also lists the folders down to `levels` below the folder, passing over hidden,
  // system and linked folders and those that refuse listing, and stops at
  // `maxItems` files. Files held online only are passed over while any other matches.
  void ListSubfolders(int levels, size_t maxItems);
  // Makes `folder` the current directory and fills the list from it.
  void SetDirectory(const std::string& folder);

  int Count() const { return static_cast<int>(items.size()); }
  const std::string& Item(int index) const { return items.at(index); }
  const std::vector<std::string>& Items() const { return items; }

 private:
  void Refill();
  void ReadFileNames();
  void ReadTree();
  void SortItems();
  bool Matches(const DirectoryEntry& entry) const;

  FileSystem& files;
  const Locale& locale;
  std::string mask;
  std::vector<std::string> patterns;
  int levels = 0;
  size_t maxItems = 0;  // with subfolders only
  std::string directory;
  bool filled = false;
  std::vector<std::string> items;
};

}  // namespace quellar
