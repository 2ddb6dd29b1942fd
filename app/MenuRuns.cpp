/*
 * Carries out runs asked for from the desktop's menu. Leaving a picture out and showing it both go
 * from the pointer's position to a monitor's index and from there to the picture recorded for it,
 * and act on that path only once it is known to belong to the program's folder. The two switch
 * runs turn over a stored value first, then bring what hangs on it into line, so that order must
 * stay.
 */
#include "app/MenuRuns.h"

#include "app/DailyStarts.h"
#include "app/MonitorWallpapers.h"
#include "app/ProfileFolder.h"
#include "app/UserSwitches.h"
#include "core/PathText.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/LeftOutList.h"

namespace quellar {

size_t LeaveOutPictureUnderPointer(Platform& platform, TRegistry& registry, const PictureFolder& folder,
                                   const std::vector<Monitor>& screens) {
  const size_t monitor = MonitorAt(screens, platform.screen.CursorPosition());
  const std::string shown = RecordedPictureOf(registry, monitor);
  const std::string list = LeftOutListPath(registry, folder.ProgramFolder());
  // The record may name any file: only a picture of this folder joins its list.
  // Quietly: that monitor gets another picture all the same.
  if (!list.empty() && folder.Lists(shown)) {
    // Lists has matched the path as folder plus name, so the cut is within bounds: below "C:\P\",
    // "C:\P\a.jpg" joins the list as "a.jpg".
    AddToLeftOut(platform.files, list, shown.substr(folder.ProgramFolder().size()), platform.locale);
  }
  return monitor;
}

void TurnOverPause(Platform& platform, TRegistry& registry, const ProgramCopy& copy) {
  TurnOver(registry, platform.registry, layout::kPausedValue);
  KeepDesktopMenuOf(platform, registry, copy);
}

void TurnOverHourly(Platform& platform, TRegistry& registry, const ProgramCopy& copy) {
  TurnOver(registry, platform.registry, layout::kHourlyValue);
  KeepDailyStarts(platform, registry, copy);
}

void ShowPictureFolder(Platform& platform, TRegistry& registry, const ProgramCopy& copy) {
  const std::vector<Monitor> screens = TakeScreens(platform, copy);
  const std::string shown = RecordedPictureOf(registry, MonitorAt(screens, platform.screen.CursorPosition()));
  const std::string& folder = copy.programFolder;
  // A recorded picture of another folder is not shown either: the program's own folder opens
  // instead.
  if (IsBelowFolder(shown, folder) && platform.files.FileExists(shown)) {
    platform.shell.ShowInFolder(shown);
  } else {
    platform.shell.OpenFolder(folder);
  }
}

}  // namespace quellar
