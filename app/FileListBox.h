#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace quellar {

struct DirectoryEntry;
class FileSystem;
class Locale;

// How far a listing of subfolders reaches: folder levels below the folder, and
// at most so many pictures listed, folders read and other entries read (files
// and folders that are no listed picture).
struct TreeBounds {
  int levels = 0;
  size_t pictures = 0;
  size_t folders = 0;
  size_t otherEntries = 0;
};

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
  // Also lists the folders down to `bounds.levels` below the folder, nearest
  // first, passing over hidden, system and linked folders and those that refuse
  // listing, and stops at any of the bounds. Files held online only are passed
  // over while any other matches.
  void ListSubfolders(const TreeBounds& bounds);
  // Makes `folder` the current directory and fills the list from it.
  void SetDirectory(const std::string& folder);

  int Count() const { return static_cast<int>(items.size()); }
  const std::string& Item(int index) const { return items.at(index); }
  const std::vector<std::string>& Items() const { return items; }
  // The extension of a listed item's long name, as far as the code page holds it:
  // an item listed by the short name standing in for its long name has the short
  // name's three letters only (".HEI" for ".heic").
  std::string ExtensionOf(const std::string& item) const;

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
  TreeBounds bounds;  // pictures 0: without subfolders
  std::string directory;
  bool filled = false;
  std::vector<std::string> items;
  std::map<std::string, std::string> longExtensions;  // of items listed by a short name standing in
};

}  // namespace quellar
