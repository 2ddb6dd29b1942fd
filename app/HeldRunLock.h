#pragma once
#include <cstdint>

#include "platform/RunLock.h"

namespace quellar {

// Long enough for an earlier run's conversion, short enough that a run that
// never ends (a message nobody answers) does not keep the next from its work.
constexpr uint32_t kRunLockWaitMilliseconds = 60000;

// Lets the next run go on however this one ends: before an error box, which
// may stay open for long. (A message that ends a run releases it first too.)
class HeldRunLock {
 public:
  explicit HeldRunLock(RunLock& lock) : lock(lock) { lock.Acquire(kRunLockWaitMilliseconds); }
  ~HeldRunLock() { lock.Release(); }
  HeldRunLock(const HeldRunLock&) = delete;
  HeldRunLock& operator=(const HeldRunLock&) = delete;

 private:
  RunLock& lock;
};

}  // namespace quellar
