#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/LockScreen.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryServices.h"

namespace quellar {

// A lock screen that keeps a copy of each picture it takes, as Windows does,
// and refuses as Windows does.
class MemoryLockScreen : public LockScreen {
 public:
  MemoryLockScreen(Journal& journal, MemoryFileSystem& files) : journal(journal), files(files) {}
  bool SetImageFile(const std::string& path) override;

  struct Taken {
    std::string path;
    std::vector<uint8_t> bytes;  // as they were when it was taken
  };
  std::vector<Taken> taken;
  int calls = 0;
  // Every call fails, as without the runtime or under a policy.
  bool refuses = false;

 private:
  Journal& journal;
  MemoryFileSystem& files;
};

}  // namespace quellar
