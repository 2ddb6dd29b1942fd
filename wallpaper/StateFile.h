#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quellar {

class FileSystem;

// The small files a program folder keeps between runs (the round, the history
// of changes), each "<prefix><the folder's key>.dat".
std::string StateFileName(const char* prefix, const std::string& programFolder);

// The file's bytes; none where it cannot be read or holds more than `maxBytes`
// (one byte past the bound is read, so a file that grew since its size was
// taken is refused too).
std::vector<uint8_t> ReadStateFile(FileSystem& files, const std::string& path, size_t maxBytes);

// Replaces the file as ReplaceFile replaces one; false when it could not be
// written: the old file, if any, stays.
bool WriteStateFile(FileSystem& files, const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace quellar
