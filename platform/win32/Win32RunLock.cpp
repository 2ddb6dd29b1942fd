#include "platform/win32/Win32RunLock.h"

namespace quellar {

void Win32RunLock::Acquire(uint32_t milliseconds) {
  mutex.Reset(::CreateMutexW(nullptr, FALSE, L"Local\\Quellar.OneRunAtATime"));
  // Without the mutex (refused by the system) the run goes on alone, as after a
  // wait that timed out.
  if (!mutex) return;
  // An abandoned mutex is one whose run ended without releasing it: it has ended all the same.
  const DWORD waited = ::WaitForSingleObject(mutex.Get(), milliseconds);
  held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

void Win32RunLock::Release() {
  if (held) ::ReleaseMutex(mutex.Get());
  held = false;
}

}  // namespace quellar
