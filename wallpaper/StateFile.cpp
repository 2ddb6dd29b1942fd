/*
 * Names, reads and replaces small whole-file state in memory, turning failures into an empty
 * result or false.
 */
#include "wallpaper/StateFile.h"

#include <memory>

#include "core/Exception.h"
#include "core/Fnv1a.h"
#include "picture/ReplacedFile.h"
#include "platform/FileSystem.h"

namespace quellar {

std::string StateFileName(const char* prefix, const std::string& programFolder) {
  return prefix + Hex16(Fnv1a64(programFolder)) + ".dat";
}

std::vector<uint8_t> ReadStateFile(FileSystem& files, const std::string& path, size_t maxBytes) {
  const std::unique_ptr<InputFile> file = files.OpenRead(path);
  // Checked before allocating, so the bound also limits memory; a missing, oversized or empty file
  // all give the same empty result.
  if (!file || file->Size() > maxBytes) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(file->Size()) + 1);
  // Cuts the buffer to the count read, so a short read leaves no zero padding.
  bytes.resize(file->Read(bytes.data(), bytes.size()));
  return bytes;
}

bool WriteStateFile(FileSystem& files, const std::string& path, const std::vector<uint8_t>& bytes) {
  try {
    ReplaceFile(files, path, [&](OutputFile& file) { return file.WriteAt(0, bytes.data(), bytes.size()); });
  } catch (const Exception&) {
    // Other exception types still reach the caller.
    return false;
  }
  return true;
}

}  // namespace quellar
