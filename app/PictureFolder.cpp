#include "app/PictureFolder.h"

#include <algorithm>
#include <utility>

#include "app/ProfileFolder.h"
#include "app/ThemeSetting.h"
#include "core/PathText.h"
#include "wallpaper/LeftOutList.h"
#include "wallpaper/ThemeFolders.h"

namespace quellar {

namespace {

// ".jpeg" too: a volume that keeps no short names has no "*.jpe" name for such a file.
constexpr const char* kNMachinePictures = "*.bmp;*.jpg;*.jpe;*.jpeg;*.dib;*.jfif;*.png;*.webp";

}  // namespace

std::string NMachinePictures(const std::vector<std::string>& systemExtensions) {
  std::string mask = kNMachinePictures;
  for (const std::string& extension : systemExtensions) mask += ";*" + extension;
  return mask;
}

PictureFolder::PictureFolder(const TFileListBox& list, const ProgramCopy& copy, std::vector<std::string> systemExtensions)
    : list(list), programFolder(copy.programFolder), machine(copy.machine), systemExtensions(std::move(systemExtensions)) {}

void PictureFolder::SelectChoicePictures(Platform& platform, TRegistry& registry) {
  if (machine == MachineKind::V) return;
  const ThemeMode mode = ReadThemeMode(platform.registry);
  const std::string leftOutList = LeftOutListPath(registry, programFolder);
  const std::vector<std::string> leftOut =
      leftOutList.empty() ? std::vector<std::string>() : LoadLeftOut(platform.files, leftOutList, platform.locale);
  choicePictures = WithoutLeftOut(PicturesOfMode(Names(), mode, platform.locale), leftOut, platform.locale);
  everyPictureCounts = choicePictures.size() == Names().size();
}

// A picture no longer listed (its folder hidden since, or a copy in another
// folder taking over) is chosen afresh: kept, it could be of a kind the run has
// made no room for, and the desktop would be handed no picture at all.
bool PictureFolder::Lists(const std::string& path) const {
  const std::vector<std::string>& names = Names();
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return programFolder + name == path; });
}

bool PictureFolder::IsChoicePicture(const std::string& path) const {
  if (!IsBelowFolder(path, programFolder)) return false;
  return std::find(choicePictures.begin(), choicePictures.end(), path.substr(programFolder.size())) !=
         choicePictures.end();
}

bool PictureFolder::RecordedPictureCounts(const std::string& path) const {
  if (everyPictureCounts || path.compare(0, programFolder.size(), programFolder) != 0) return true;
  return IsChoicePicture(path);
}

// Of the long name, which a name the code page cannot hold is listed without.
std::string PictureFolder::ExtensionOf(const std::string& path) const {
  return UpperCaseAscii(list.ExtensionOf(path.substr(programFolder.size())));
}

// By the whole extension first: the first letter of one the system's decoders
// claim may be one of the program's own kinds (".jxl", ".dng") or none (".tif").
std::string PictureFolder::KindOf(const std::string& upperExtension) const {
  const bool system =
      std::find(systemExtensions.begin(), systemExtensions.end(), upperExtension) != systemExtensions.end();
  return system ? kSystemPictureKind : PictureKind(upperExtension);
}

bool PictureFolder::HoldsConvertedPictures() const {
  for (const std::string& name : Names()) {
    if (ConvertedFormat(KindOf(UpperCaseAscii(list.ExtensionOf(name))), machine)) return true;
  }
  return false;
}

}  // namespace quellar
