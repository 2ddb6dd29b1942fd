#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wallpaper/ChoosingRound.h"

namespace quellar {

class FileSystem;

// The file that keeps a program folder's round between runs, little-endian:
//   0  "QRND"
//   4  version, 32 bits: 1
//   8  the file's length in bytes, 32 bits: 32 + 8 * count
//  12  the program folder's key, 64 bits (FNV-1a of its path)
//  20  count, 32 bits: how many pictures of the round were shown
//  24  count keys, 64 bits each (FNV-1a of the listed name)
//  24 + 8 * count  FNV-1a of every byte before it, 64 bits
// It names only pictures listed when it was written, 8 bytes each.
constexpr size_t kRoundStateFixedBytes = 32;
// More than any listing holds; a longer file is not read.
constexpr uint32_t kMaxRoundStateKeys = 1u << 20;

// The file's name for `programFolder`: each folder keeps its own round.
std::string RoundStateName(const std::string& programFolder);

std::vector<uint8_t> RoundStateBytes(const std::vector<uint64_t>& shownKeys, const std::string& programFolder);

// The round the bytes keep for `programFolder`. Whatever it cannot vouch for (too
// short or long, another length, magic, version, folder or checksum) gives a new,
// empty round.
ChoosingRound ParseRoundState(const uint8_t* data, size_t size, const std::string& programFolder);

// The round kept at `path`; a new one where there is no readable file.
ChoosingRound LoadRoundState(FileSystem& files, const std::string& path, const std::string& programFolder);

// Replaces the file at `path` with the shown pictures among `listed`, as
// ReplaceFile replaces a file. False when it could not be written: the old file,
// if any, stays.
bool SaveRoundState(FileSystem& files, const std::string& path, const ChoosingRound& round,
                    const std::vector<std::string>& listed, const std::string& programFolder);

}  // namespace quellar
