/*
 * Implements Desktop on the running Windows session, covering its wallpaper and background colour.
 */
#pragma once
#include "platform/Desktop.h"

namespace quellar {

class Win32Desktop final : public Desktop {
 public:
  void SetSessionWallpaper(const std::string& path) override;
  std::string SessionWallpaper() override;
  uint32_t BackgroundColour() override;
};

}  // namespace quellar
