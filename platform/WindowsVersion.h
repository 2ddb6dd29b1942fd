#pragma once

namespace quellar {

struct VersionNumber {
  int major = 0;
  int minor = 0;
};

class WindowsVersion {
 public:
  virtual ~WindowsVersion() = default;
  // The version of the running Windows itself, not the one a manifest lets the
  // program see; 0.0 when it cannot be had.
  virtual VersionNumber Number() = 0;
};

// Windows 7, the first to lay a wallpaper out to fill or fit the screen.
inline bool FillsAndFits(VersionNumber version) {
  return version.major > 6 || (version.major == 6 && version.minor >= 1);
}

}  // namespace quellar
