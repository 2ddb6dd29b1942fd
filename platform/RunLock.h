#pragma once
#include <cstdint>

namespace quellar {

// Keeps the program's runs in one logon session apart: a later run waits until
// an earlier one has ended.
class RunLock {
 public:
  virtual ~RunLock() = default;
  // Holds the lock once no other run holds it, waiting at most `milliseconds`;
  // after that the run goes on without it.
  virtual void Acquire(uint32_t milliseconds) = 0;
  // Lets a waiting run go on; nothing when the lock is not held.
  virtual void Release() = 0;
};

}  // namespace quellar
