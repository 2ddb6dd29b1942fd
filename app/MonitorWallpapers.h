#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/DayChoice.h"
#include "app/PictureFolder.h"
#include "wallpaper/MonitorShape.h"
#include "wallpaper/Screens.h"

namespace quellar {

class TRegistry;

// N machines with Windows 7 or later: the monitors Wallpaper1.bmp is made for,
// primary first; elsewhere none.
std::vector<Monitor> TakeScreens(Platform& platform, const ProgramCopy& copy);

// Which pictures suit each of `screens`, read as the span reads them.
MonitorShapes ShapesOf(Platform& platform, const PictureFolder& folder, const std::vector<Monitor>& screens);

// Each monitor's picture beside the day's, and whether Wallpaper1.bmp must be
// made again on a day that keeps its picture.
struct MonitorPictures {
  std::vector<std::string> otherPicturePaths;  // of `screens` after the primary
  bool remake = false;
};

// After the day's choice: a same-day run keeps every monitor's picture; a
// monitor that is new, whose picture is gone, or whose picture was just left
// out (`leftOutMonitor`) gets a new one, of its shape (`shapes`). Wallpaper1.bmp
// is made again where the screens changed or it was deleted.
MonitorPictures ChooseMonitorPictures(Platform& platform, TRegistry& registry, const PictureFolder& folder,
                                      const std::vector<Monitor>& screens, MonitorShapes& shapes, const DayChoice& day,
                                      std::optional<size_t> leftOutMonitor, const std::string& convertedPicturePath);

// Wallpaper1.bmp over all of `screens`, each its own picture, the primary's `primaryPath`.
void SaveAcrossMonitors(Platform& platform, const PictureFolder& folder, const std::vector<Monitor>& screens,
                        const std::string& primaryPath, const MonitorPictures& monitors,
                        const std::string& convertedPicturePath);

// "LastScreens" and the other monitors' pictures, once the file work is done,
// where a picture was made.
void RecordScreens(TRegistry& registry, const std::vector<Monitor>& screens, const MonitorPictures& monitors,
                   bool made);

// The picture recorded for monitor `index` (0: the primary); empty when none can be read.
std::string RecordedPictureOf(TRegistry& registry, size_t index);

// Uninstalling: those records go with the choice.
void ForgetScreens(TRegistry& registry);

}  // namespace quellar
