/*
 * Declares the screen queries, which keep no state and ask Windows each time.
 */
#pragma once
#include "platform/Screen.h"

namespace quellar {

class Win32Screen final : public Screen {
 public:
  ScreenSize Size() override;
  int BitsPerPixel() override;
  std::vector<Monitor> Monitors() override;
  std::optional<Point> CursorPosition() override;
};

}  // namespace quellar
