#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/PictureFolder.h"
#include "wallpaper/ChangeHistory.h"

namespace quellar {

class TRegistry;

// Where the daily starts exist, the pictures shown before each of the last
// changes (a new day or hour, "/next", "/never"), for the menu's "/previous".

// The pictures the records name for the first `monitors` monitors, primary first.
std::vector<std::string> ShownPictures(TRegistry& registry, size_t monitors);

// A step back: the pictures to show again, and the history without the steps
// taken back or passed over.
struct StepBack {
  std::vector<std::string> picturePaths;  // primary first
  std::vector<HistoryStep> rest;
};

// The latest step whose primary picture is still one the choice draws from (of
// the folder, of the mode, not left out) and there; nullopt where there is none.
std::optional<StepBack> FindStepBack(Platform& platform, TRegistry& registry, const PictureFolder& folder);

// After the records are written: a step back leaves `back->rest`; another run
// whose pictures differ from `before` adds `before` as the latest step. Quiet: a
// history that cannot be kept only offers fewer steps back.
void KeepHistory(Platform& platform, TRegistry& registry, const PictureFolder& folder,
                 const std::vector<std::string>& before, const std::vector<std::string>& after,
                 const std::optional<StepBack>& back);

}  // namespace quellar
