// The runs the desktop menu starts about the picture on the monitor under the
// mouse pointer: "/never" leaves it out for good, "/show" opens its folder.
#include "app/Main.h"
#include "wallpaper/LeftOutList.h"
#include "wallpaper/Screens.h"

namespace quellar {

void TMainForm::LeaveOutPictureUnderPointer() {
  leftOutMonitor = MonitorAt(screens, platform.screen.CursorPosition());
  const std::string shown = RecordedPictureOf(*leftOutMonitor);
  const std::string list = LeftOutListPath();
  // The record may name any file: only a picture of this folder joins its list.
  // Quietly: that monitor gets another picture all the same.
  if (!list.empty() && ListsPicture(shown)) {
    AddToLeftOut(platform.files, list, shown.substr(programFolder.size()), platform.locale);
  }
}

void TMainForm::ShowPictureFolder() {
  TakeScreens();
  const std::string shown = RecordedPictureOf(MonitorAt(screens, platform.screen.CursorPosition()));
  const bool inFolder = shown.size() > programFolder.size() && shown.compare(0, programFolder.size(), programFolder) == 0;
  if (inFolder && platform.files.FileExists(shown)) {
    platform.shell.ShowInFolder(shown);
  } else {
    platform.shell.OpenFolder(programFolder);
  }
}

}  // namespace quellar
