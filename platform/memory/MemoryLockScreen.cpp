/*
 * Counts each call, then either refuses it or records the picture's bytes and adds a journal
 * event.
 */
#include "platform/memory/MemoryLockScreen.h"

namespace quellar {

namespace {

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

}  // namespace

bool MemoryLockScreen::SetImageFile(const std::string& path) {
  ++calls;
  const MemoryFileSystem::File* file = files.Get(path);
  // Only the last taken file name counts, case included: after C:\a\x.bmp, C:\b\x.bmp is refused.
  if (refuses || file == nullptr || (!taken.empty() && NameOf(taken.back().path) == NameOf(path))) return false;
  taken.push_back({path, file->bytes});
  journal.events.push_back("lock screen " + path);
  return true;
}

}  // namespace quellar
