#pragma once
#include <functional>
#include <string>

namespace quellar {

class FileSystem;
class OutputFile;

// The file written first, beside `path`.
std::string TemporaryPathOf(const std::string& path);

// Replaces the file at `path` with what `write` puts into a new file (false when
// it could not write it all): the old file stays until the new one is complete
// and on the disk, and no temporary file is left behind. Raises EFCreateError
// with `path` (missing folder, read-only or locked file), EWriteError (a full
// disk), or whatever `write` raises.
void ReplaceFile(FileSystem& files, const std::string& path, const std::function<bool(OutputFile&)>& write);

}  // namespace quellar
