#pragma once

namespace quellar {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

class Screen {
 public:
  virtual ~Screen() = default;
  // The primary display, in physical pixels.
  virtual ScreenSize Size() = 0;
  // 0 when the depth cannot be had.
  virtual int BitsPerPixel() = 0;
};

}  // namespace quellar
