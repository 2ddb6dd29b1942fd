#pragma once
#include "platform/RunLock.h"
#include "platform/win32/ScopedHandle.h"

namespace quellar {

// A named mutex in the session's own namespace, so the users of one machine
// never wait for each other.
class Win32RunLock final : public RunLock {
 public:
  void Acquire(uint32_t milliseconds) override;
  void Release() override;

 private:
  ScopedKernelObject mutex;
  bool held = false;
};

}  // namespace quellar
