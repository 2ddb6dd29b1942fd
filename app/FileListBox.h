#pragma once
#include <string>
#include <vector>

namespace quellar {

class FileSystem;
class Locale;

// The picture list: file names (no folder) of one folder that match a ";"-separated
// pattern list, without folders, volume labels, hidden or system entries, kept in
// the locale's case-insensitive order. A name matched by two patterns is listed twice.
class TFileListBox {
 public:
  TFileListBox(FileSystem& files, const Locale& locale, std::string mask);

  // Before the first use this only records the patterns; afterwards it refills.
  void SetMask(const std::string& mask);
  // Makes `folder` the current directory and fills the list from it.
  void SetDirectory(const std::string& folder);

  int Count() const { return static_cast<int>(items.size()); }
  const std::string& Item(int index) const { return items.at(index); }
  const std::vector<std::string>& Items() const { return items; }

 private:
  void ReadFileNames();
  void InsertSorted(const std::string& name);

  FileSystem& files;
  const Locale& locale;
  std::string mask;
  std::string directory;
  bool filled = false;
  std::vector<std::string> items;
};

}  // namespace quellar
