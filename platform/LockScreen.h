#pragma once
#include <string>

namespace quellar {

// The current user's lock screen picture, as Windows 10 and later let a desktop
// program set it. Throws nothing.
class LockScreen {
 public:
  virtual ~LockScreen() = default;
  // Hands Windows the picture file at `path` (the code page's bytes), waiting a
  // bounded time for each step. False when it was not taken: no runtime, an
  // error, a policy that fixes the lock screen, a step that did not end in time.
  // Windows refuses a file of the same name as the one it was given last.
  virtual bool SetImageFile(const std::string& path) = 0;
};

}  // namespace quellar
