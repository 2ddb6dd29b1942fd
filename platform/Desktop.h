#pragma once
#include <cstdint>
#include <string>

namespace quellar {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Sets the wallpaper for the running session only: nothing is written to the
  // user profile and no settings change is announced. The outcome is not reported.
  virtual void SetSessionWallpaper(const std::string& path) = 0;
  // The running session's wallpaper, as it was set; empty when there is none or it cannot be had.
  virtual std::string SessionWallpaper() = 0;
  // The colour around a centred wallpaper, as 0x00RRGGBB.
  virtual uint32_t BackgroundColour() = 0;
};

}  // namespace quellar
