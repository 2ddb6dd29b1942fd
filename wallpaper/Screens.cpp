/*
 * Settles which monitors a picture is made for and works out where they lie. MonitorsMadeFor puts
 * the primary monitor first, and the rest builds on that order: PrimaryWindow takes the front
 * monitor as the primary, and MonitorAt falls back to index 0. Monitor coordinates can be
 * negative, so places in the picture are counted from the bounding box's corner.
 */
#include "wallpaper/Screens.h"

#include <algorithm>

namespace quellar {

std::vector<Monitor> MonitorsMadeFor(const std::vector<Monitor>& monitors, ScreenSize primarySize,
                                     VersionNumber version) {
  std::vector<Monitor> shown;
  for (const Monitor& m : monitors) {
    // Monitors without an area are dropped before counting, so one real monitor beside an empty
    // one is not spanned.
    if (m.width > 0 && m.height > 0) shown.push_back(m);
  }
  // Windows does not promise an order: by position, so that the record and each
  // monitor's picture stay with their monitor.
  std::stable_sort(shown.begin(), shown.end(), [](const Monitor& a, const Monitor& b) {
    if (a.primary != b.primary) return a.primary;
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  });
  if (shown.size() > 1 && SpansMonitors(version)) return shown;
  return {Monitor{0, 0, primarySize.width, primarySize.height, true}};
}

std::string ScreensText(const std::vector<Monitor>& monitors) {
  std::string text;
  for (const Monitor& m : monitors) {
    if (!text.empty()) text += ",";
    // A negative number brings its own minus sign, so only the others get a plus.
    text += std::to_string(m.width) + "x" + std::to_string(m.height) + (m.x < 0 ? "" : "+") + std::to_string(m.x) +
            (m.y < 0 ? "" : "+") + std::to_string(m.y);
  }
  return text;
}

Monitor BoundingBox(const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return {};
  int left = monitors.front().x, top = monitors.front().y;
  int right = left + monitors.front().width, bottom = top + monitors.front().height;
  for (const Monitor& m : monitors) {
    left = std::min(left, m.x);
    top = std::min(top, m.y);
    right = std::max(right, m.x + m.width);
    bottom = std::max(bottom, m.y + m.height);
  }
  return Monitor{left, top, right - left, bottom - top, false};
}

PictureWindow PrimaryWindow(const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return {};
  const Monitor box = BoundingBox(monitors);
  const Monitor& primary = monitors.front();
  // With a 1920x1080 primary at (0, 0) and a 1080x1920 monitor at (-1080, 0), this gives 1080, 0,
  // 3000, 1080.
  return {primary.x - box.x, primary.y - box.y, primary.x - box.x + primary.width, primary.y - box.y + primary.height};
}

size_t MonitorAt(const std::vector<Monitor>& monitors, const std::optional<Point>& point) {
  if (!point) return 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const Monitor& m = monitors[i];
    // Right and bottom edges are exclusive, so a point on the border of two adjoining monitors
    // belongs to one only.
    if (point->x >= m.x && point->x < m.x + m.width && point->y >= m.y && point->y < m.y + m.height) return i;
  }
  return 0;
}

}  // namespace quellar
