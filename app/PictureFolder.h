#pragma once
#include <string>
#include <vector>

#include "app/FileListBox.h"
#include "app/ProgramCopy.h"

namespace quellar {

class TRegistry;

// The picture list's patterns until the machine is known, and on V machines.
constexpr const char* kAllPictures = "*.bmp;*.jpg;*.jpe;*.dib;*.gif;*.png;*.htm";

// The N machines' patterns, and one for each extension the system's decoders add.
std::string NMachinePictures(const std::vector<std::string>& systemExtensions);

// The pictures beside the program as the window's list holds them (names
// below programFolder), and those the choice draws from.
class PictureFolder {
 public:
  // `list` is filled; `systemExtensions` are those the system's decoders open.
  PictureFolder(const TFileListBox& list, const ProgramCopy& copy, std::vector<std::string> systemExtensions);

  // N machines: the pictures of the user's light or dark mode, less those the
  // user's list leaves out. Until then, and on V machines, every listed picture.
  void SelectChoicePictures(Platform& platform, TRegistry& registry);

  const std::string& ProgramFolder() const { return programFolder; }
  const std::vector<std::string>& Names() const { return list.Items(); }
  // Empty until selected.
  const std::vector<std::string>& ChoicePictures() const { return choicePictures; }
  // What the window lists: the selected pictures once there are any.
  const std::vector<std::string>& Shown() const { return choicePictures.empty() ? Names() : choicePictures; }

  // `path` is programFolder and a listed picture's name.
  bool Lists(const std::string& path) const;
  // `path` is programFolder and one of the selected pictures.
  bool IsChoicePicture(const std::string& path) const;
  // False when a recorded picture is not among those the choice draws from (a
  // folder of the other mode, the list of pictures left out): it is then
  // chosen again. A path outside the folder is judged by other rules.
  bool RecordedPictureCounts(const std::string& path) const;

  // The upper-cased extension of a listed picture's long name, given its full path.
  std::string ExtensionOf(const std::string& path) const;
  // The kind text of a listed picture's upper-cased extension.
  std::string KindOf(const std::string& upperExtension) const;
  // Some listed picture is converted to Wallpaper1.bmp.
  bool HoldsConvertedPictures() const;

 private:
  const TFileListBox& list;
  std::string programFolder;
  MachineKind machine;
  std::vector<std::string> systemExtensions;
  std::vector<std::string> choicePictures;
  bool everyPictureCounts = true;  // the mode and the list leave no picture out
};

}  // namespace quellar
