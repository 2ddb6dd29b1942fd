/*
 * Keeps the pictures shown before, so that a run can step back to them. ShownPictures takes the
 * records before and after a change, and KeepHistory adds the earlier set as the newest step.
 * FindStepBack takes the newest step still usable, and KeepHistory must then be given that result,
 * so that the history shrinks instead of growing.
 */
#include "app/PictureHistory.h"

#include "app/MonitorWallpapers.h"
#include "app/ProfileFolder.h"
#include "core/PathText.h"

namespace quellar {

std::vector<std::string> ShownPictures(TRegistry& registry, size_t monitors) {
  std::vector<std::string> shown;
  for (size_t i = 0; i < monitors; ++i) shown.push_back(RecordedPictureOf(registry, i));
  return shown;
}

std::optional<StepBack> FindStepBack(Platform& platform, TRegistry& registry, const PictureFolder& folder) {
  const std::string path = HistoryPath(registry, folder.ProgramFolder());
  if (path.empty()) return std::nullopt;
  std::vector<HistoryStep> steps = LoadHistory(platform.files, path, folder.ProgramFolder());
  while (!steps.empty()) {
    HistoryStep step = std::move(steps.back());
    steps.pop_back();
    const std::string primary = folder.ProgramFolder() + step.front();
    // Only the primary's picture decides whether a step is usable; the other monitors' are not
    // checked here.
    if (!folder.IsChoicePicture(primary) || !platform.files.FileExists(primary)) continue;
    StepBack back;
    for (const std::string& name : step) back.picturePaths.push_back(folder.ProgramFolder() + name);
    // Unusable newer steps go too: of A, B and C, with C's file deleted, B is taken and only A
    // remains.
    back.rest = std::move(steps);
    return back;
  }
  return std::nullopt;
}

void KeepHistory(Platform& platform, TRegistry& registry, const PictureFolder& folder,
                 const std::vector<std::string>& before, const std::vector<std::string>& after,
                 const std::optional<StepBack>& back) {
  const std::string& programFolder = folder.ProgramFolder();
  const std::string path = HistoryPath(registry, programFolder);
  if (path.empty()) return;
  // Adding the picture just left would make the next step back return to it.
  if (back) {
    SaveHistory(platform.files, path, back->rest, programFolder);
    return;
  }
  // The first picture of an install, or one of another folder, is nothing to go back to.
  if (before == after || before.empty() || !IsBelowFolder(before.front(), programFolder)) return;
  HistoryStep step;
  for (const std::string& picture : before) {
    // A monitor without a picture of this folder ends the step: it gets a new one.
    if (!IsBelowFolder(picture, programFolder)) break;
    step.push_back(picture.substr(programFolder.size()));
  }
  std::vector<HistoryStep> steps = LoadHistory(platform.files, path, programFolder);
  // Never empty: the first picture was found below the folder above, and FindStepBack relies on a
  // step having a front.
  steps.push_back(std::move(step));
  SaveHistory(platform.files, path, std::move(steps), programFolder);
}

}  // namespace quellar
