#pragma once
#include <string>
#include <vector>

#include "app/PictureFolder.h"
#include "wallpaper/Screens.h"

namespace quellar {

class TRegistry;

// "/never": the picture of the monitor under the mouse pointer joins the user's
// list of pictures left out; returns that monitor's index in `screens`, which
// then gets another picture.
size_t LeaveOutPictureUnderPointer(Platform& platform, TRegistry& registry, const PictureFolder& folder,
                                   const std::vector<Monitor>& screens);

// "/pause" and "/hourly": the switch turns over, and the menu's words (and for
// "/hourly" the task) follow it.
void TurnOverPause(Platform& platform, TRegistry& registry, const ProgramCopy& copy);
void TurnOverHourly(Platform& platform, TRegistry& registry, const ProgramCopy& copy);

// "/show": Explorer opens at the picture of the monitor under the pointer, or
// at the program's folder when that file is gone.
void ShowPictureFolder(Platform& platform, TRegistry& registry, const ProgramCopy& copy);

}  // namespace quellar
