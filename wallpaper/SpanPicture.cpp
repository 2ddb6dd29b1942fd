#include "wallpaper/SpanPicture.h"

#include <algorithm>

#include "wallpaper/ScreenPicture.h"
#include "wallpaper/Screens.h"

namespace quellar {

namespace {

// Hands a monitor's rows to the box's, at the monitor's place in the box.
class MonitorRows : public RowSink {
 public:
  MonitorRows(RunSink& box, int x, int y) : box(box), x(x), y(y) {}
  bool Begin(int newWidth, int, int, const std::vector<PaletteEntry>&) override {
    width = newWidth;
    return true;
  }
  bool Row(int row, const uint8_t* pixels) override { return box.Run(y + row, x, pixels, width); }

 private:
  RunSink& box;
  int x, y;
  int width = 0;
};

// Blackens what no monitor shows, row by row: the box less each monitor's span of the row.
bool BlackenGaps(const std::vector<Monitor>& monitors, const Monitor& box, RunSink& sink) {
  const std::vector<uint8_t> black(static_cast<size_t>(box.width) * 3, 0);
  std::vector<std::pair<int, int>> shown;
  for (int y = 0; y < box.height; ++y) {
    shown.clear();
    for (const Monitor& m : monitors) {
      if (box.y + y >= m.y && box.y + y < m.y + m.height) shown.emplace_back(m.x - box.x, m.x - box.x + m.width);
    }
    std::sort(shown.begin(), shown.end());
    int x = 0;
    for (const auto& [from, to] : shown) {
      if (from > x && !sink.Run(y, x, black.data(), from - x)) return false;
      x = std::max(x, to);
    }
    if (x < box.width && !sink.Run(y, x, black.data(), box.width - x)) return false;
  }
  return true;
}

}  // namespace

bool MakeSpanPicture(FileSystem& files, const std::vector<MonitorPicture>& pictures, RunSink& sink) {
  std::vector<Monitor> monitors;
  for (const MonitorPicture& picture : pictures) monitors.push_back(picture.monitor);
  const Monitor box = BoundingBox(monitors);
  if (!sink.Begin(box.width, box.height, 24, {})) return false;
  // One monitor at a time: only one monitor's picture is ever held.
  for (const MonitorPicture& picture : pictures) {
    const Monitor& m = picture.monitor;
    MonitorRows rows(sink, m.x - box.x, m.y - box.y);
    if (!MakeScreenPicture(files, picture.source, picture.width, picture.height, {m.width, m.height}, rows)) return false;
  }
  return BlackenGaps(monitors, box, sink);
}

}  // namespace quellar
