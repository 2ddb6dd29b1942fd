// The run's steps for choosing in rounds among the pictures of the user's light
// or dark mode (N machines).
#include <algorithm>
#include <string>

#include "app/Main.h"
#include "app/ProfileFolder.h"
#include "app/ThemeSetting.h"
#include "picture/ReplacedFile.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/LeftOutList.h"
#include "wallpaper/RoundState.h"

namespace quellar {

void TMainForm::SelectChoicePictures() {
  if (machine == MachineKind::V) return;
  mode = ReadThemeMode(platform.registry);
  const std::string leftOutList = LeftOutListPath();
  const std::vector<std::string> leftOut =
      leftOutList.empty() ? std::vector<std::string>() : LoadLeftOut(platform.files, leftOutList, platform.locale);
  choicePictures = WithoutLeftOut(PicturesOfMode(FileListBox1.Items(), mode, platform.locale), leftOut);
  everyPictureCounts = choicePictures.size() == FileListBox1.Items().size();
}

bool TMainForm::RecordedPictureCounts() {
  // A path outside the program folder names no listed picture: another rule judges it.
  if (everyPictureCounts || picturePath.compare(0, programFolder.size(), programFolder) != 0) return true;
  return IsChoicePicture(picturePath);
}

bool TMainForm::IsChoicePicture(const std::string& path) const {
  if (path.size() <= programFolder.size() || path.compare(0, programFolder.size(), programFolder) != 0) return false;
  return std::find(choicePictures.begin(), choicePictures.end(), path.substr(programFolder.size())) !=
         choicePictures.end();
}

// Read quietly: the day test reads the date only after its other conditions hold,
// and the round must not turn a record of another type into an error.
bool TMainForm::RecordedToday() { return registry->ReadRecord(layout::kLastDateValue) == today; }

void TMainForm::ChooseNewPicture(RoundUpdate update) {
  platform.random.Seed(platform.clock.UtcMillisecondsOfDay());
  if (machine == MachineKind::V) {
    picturePath = programFolder + PickPictureName(FileListBox1.Items(), programFolder, picturePath, platform.random);
    return;
  }
  const std::string statePath = RoundStatePath();
  ChoosingRound round = statePath.empty() ? ChoosingRound() : LoadRoundState(platform.files, statePath, programFolder);
  picturePath = programFolder + round.Choose(choicePictures, programFolder, picturePath, platform.random);
  if (update == RoundUpdate::CountShown && !statePath.empty()) {
    roundToSave = std::move(round);
    roundStatePath = statePath;
  }
}

// In the local application-data folder of the user whose round it is.
std::string TMainForm::RoundStatePath() {
  const std::string tail = "\\" + RoundStateName(programFolder);
  const std::string folder = LocalAppDataFolder(TemporaryPathOf(tail).size());
  return folder.empty() ? std::string() : folder + tail;
}

std::string TMainForm::LeftOutListPath() {
  const std::string tail = "\\" + LeftOutListName(programFolder);
  const std::string folder = LocalAppDataFolder(TemporaryPathOf(tail).size());
  return folder.empty() ? std::string() : folder + tail;
}

std::string TMainForm::LocalAppDataFolder(size_t room) { return quellar::LocalAppDataFolder(*registry, room); }

}  // namespace quellar
