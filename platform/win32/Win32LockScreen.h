#pragma once
#include "platform/LockScreen.h"

namespace quellar {

// Through the Windows Runtime's Windows.System.UserProfile.LockScreen, reached
// at run time: the program must still start where there is no runtime.
class Win32LockScreen final : public LockScreen {
 public:
  bool SetImageFile(const std::string& path) override;
};

}  // namespace quellar
