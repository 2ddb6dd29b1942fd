#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quellar {

class FileSystem;

// The pictures a program folder showed before each of its last changes, for
// the menu's step back. A step is the pictures of every monitor then, primary
// first, each as its name below the program's folder.
using HistoryStep = std::vector<std::string>;

constexpr size_t kMaxHistorySteps = 10;
constexpr size_t kMaxHistoryMonitors = 16;
constexpr size_t kMaxHistoryNameBytes = 1024;

// The file that keeps the steps between runs, beside the round's, little-endian:
//   0  "QHST"
//   4  version, 32 bits: 1
//   8  the file's length in bytes, 32 bits
//  12  the program folder's key, 64 bits (FNV-1a of its path)
//  20  count, 32 bits: how many steps, at most kMaxHistorySteps, the oldest first
//  24  each step: its monitors, 32 bits (1 to kMaxHistoryMonitors), then each
//      monitor's name: its length, 32 bits (1 to kMaxHistoryNameBytes), and its bytes
//  end FNV-1a of every byte before it, 64 bits
std::string HistoryName(const std::string& programFolder);

std::vector<uint8_t> HistoryBytes(const std::vector<HistoryStep>& steps, const std::string& programFolder);

// The steps the bytes keep for `programFolder`, the oldest first. Whatever they
// cannot vouch for (length, magic, version, folder, counts, checksum) gives none.
std::vector<HistoryStep> ParseHistory(const uint8_t* data, size_t size, const std::string& programFolder);

// The steps kept at `path`; none where there is no readable file.
std::vector<HistoryStep> LoadHistory(FileSystem& files, const std::string& path, const std::string& programFolder);

// Replaces the file at `path` with the last kMaxHistorySteps of `steps` (each
// cut to kMaxHistoryMonitors, and none with a name out of bounds), as
// ReplaceFile replaces a file. False when it could not be written: the old
// file, if any, stays.
bool SaveHistory(FileSystem& files, const std::string& path, std::vector<HistoryStep> steps,
                 const std::string& programFolder);

}  // namespace quellar
