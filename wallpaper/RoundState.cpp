/*
 * Stores the keys of a round's shown pictures in a checksummed file and reads them back. A file is
 * taken whole or not at all: one that fails a test gives an empty round, where each picture counts
 * as not yet shown. Writer and parser must agree on every offset.
 */
#include "wallpaper/RoundState.h"

#include <algorithm>
#include <memory>

#include "core/Fnv1a.h"
#include "core/LittleEndian.h"
#include "wallpaper/StateFile.h"

namespace quellar {

namespace {

constexpr char kMagic[4] = {'Q', 'R', 'N', 'D'};
constexpr uint32_t kVersion = 1;
constexpr size_t kKeysOffset = 24;
constexpr size_t kMaxFileBytes = kRoundStateFixedBytes + 8 * static_cast<size_t>(kMaxRoundStateKeys);

constexpr auto Put = PutLittleEndian;
constexpr auto Get = GetLittleEndian;

}  // namespace

std::string RoundStateName(const std::string& programFolder) {
  return StateFileName("QuellarRound-", programFolder);
}

// Little-endian: magic at 0, version at 4, file size at 8, folder key at 12, count at 20, keys
// from 24, then a checksum of all before it. Two keys give 24 + 16 + 8 = 48 bytes.
std::vector<uint8_t> RoundStateBytes(const std::vector<uint64_t>& shownKeys, const std::string& programFolder) {
  std::vector<uint8_t> bytes(kMagic, kMagic + 4);
  Put(bytes, kVersion, 4);
  Put(bytes, kRoundStateFixedBytes + 8 * shownKeys.size(), 4);
  Put(bytes, Fnv1a64(programFolder), 8);
  Put(bytes, shownKeys.size(), 4);
  for (uint64_t key : shownKeys) Put(bytes, key, 8);
  Put(bytes, Fnv1a64(bytes.data(), bytes.size()), 8);
  return bytes;
}

ChoosingRound ParseRoundState(const uint8_t* data, size_t size, const std::string& programFolder) {
  ChoosingRound round;
  // Must come before the reads below, which use fixed offsets and size - 8.
  if (size < kRoundStateFixedBytes || size > kMaxFileBytes) return round;
  const uint64_t count = Get(data + 20, 4);
  // The count must account for the size exactly, which keeps the key loop within the data.
  const bool vouched = std::equal(kMagic, kMagic + 4, data) && Get(data + 4, 4) == kVersion &&
                       Get(data + 8, 4) == size && count <= kMaxRoundStateKeys &&
                       kRoundStateFixedBytes + 8 * count == size && Get(data + 12, 8) == Fnv1a64(programFolder) &&
                       Get(data + size - 8, 8) == Fnv1a64(data, size - 8);
  if (!vouched) return round;
  // A key stored twice is harmless, as the round keeps a set.
  for (uint64_t i = 0; i < count; ++i) round.MarkShown(Get(data + kKeysOffset + 8 * i, 8));
  return round;
}

ChoosingRound LoadRoundState(FileSystem& files, const std::string& path, const std::string& programFolder) {
  const std::vector<uint8_t> bytes = ReadStateFile(files, path, kMaxFileBytes);
  return ParseRoundState(bytes.data(), bytes.size(), programFolder);
}

bool SaveRoundState(FileSystem& files, const std::string& path, const ChoosingRound& round,
                    const std::vector<std::string>& listed, const std::string& programFolder) {
  return WriteStateFile(files, path, RoundStateBytes(round.ShownAmong(listed), programFolder));
}

}  // namespace quellar
