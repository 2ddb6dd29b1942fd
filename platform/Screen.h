#pragma once
#include <optional>
#include <vector>

namespace quellar {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// A monitor's rectangle on the desktop, in physical pixels. The primary
// monitor's top-left corner is (0, 0); the others' may be negative.
struct Point {
  int x = 0;
  int y = 0;
};

struct Monitor {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool primary = false;
};

class Screen {
 public:
  virtual ~Screen() = default;
  // The primary display, in physical pixels.
  virtual ScreenSize Size() = 0;
  // 0 when the depth cannot be had.
  virtual int BitsPerPixel() = 0;
  // Every monitor of the desktop, primary first; empty when they cannot be had.
  virtual std::vector<Monitor> Monitors() = 0;
  // Where the mouse pointer is on the desktop; nullopt when it cannot be had.
  virtual std::optional<Point> CursorPosition() = 0;
};

}  // namespace quellar
