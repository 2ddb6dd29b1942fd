#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "picture/RowSink.h"
#include "platform/Screen.h"
#include "platform/WindowsVersion.h"

namespace quellar {

// Windows 8, the first to span one picture over several monitors.
inline bool SpansMonitors(VersionNumber version) {
  return version.major > 6 || (version.major == 6 && version.minor >= 2);
}

// The monitors Wallpaper1.bmp is made for, primary first: every one of
// `monitors` where the system spans a picture over them and there are several;
// otherwise the primary screen alone, `primarySize` at (0, 0).
std::vector<Monitor> MonitorsMadeFor(const std::vector<Monitor>& monitors, ScreenSize primarySize,
                                     VersionNumber version);

// "WxH+X+Y" for each monitor, in order, separated by ",": "1080x1920-1080+0".
std::string ScreensText(const std::vector<Monitor>& monitors);

// The smallest rectangle that holds every monitor.
Monitor BoundingBox(const std::vector<Monitor>& monitors);

// The index of the monitor that holds `point`; 0 (the primary) when none does
// or the point is not known.
size_t MonitorAt(const std::vector<Monitor>& monitors, const std::optional<Point>& point);

// Where the first monitor (the primary) lies in the picture of them all, whose
// first pixel is their bounding box's top-left corner.
PictureWindow PrimaryWindow(const std::vector<Monitor>& monitors);

}  // namespace quellar
