#include "picture/ReplacedFile.h"

#include <memory>

#include "core/Exception.h"
#include "platform/FileSystem.h"

namespace quellar {

std::string TemporaryPathOf(const std::string& path) { return path + ".tmp"; }

void ReplaceFile(FileSystem& files, const std::string& path, const std::function<bool(OutputFile&)>& write) {
  // The new file is flushed before the move, or a power cut could leave the new
  // name on unwritten data.
  const std::string temporary = TemporaryPathOf(path);
  std::unique_ptr<OutputFile> file = files.Create(temporary);
  if (!file) throw EFCreateError(path);
  bool written = false;
  try {
    written = write(*file) && file->Flush();
  } catch (...) {
    file.reset();
    files.Delete(temporary);
    throw;
  }
  file.reset();
  if (!written) {
    files.Delete(temporary);
    throw EWriteError();
  }
  // Write-through: the move is on the disk when it returns, after the flushed data.
  if (!files.Move(temporary, path, kMoveReplaceExisting | kMoveCopyAllowed | kMoveWriteThrough)) {
    files.Delete(temporary);
    throw EFCreateError(path);
  }
}

}  // namespace quellar
