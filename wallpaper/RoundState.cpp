/*
 * Turns the shown pictures of a round into a small checked file and back. Saving lays out the keys
 * of the shown pictures still listed, ends them with a checksum and replaces the file. Loading
 * reads a bounded number of bytes and marks the keys as shown only after every field has agreed,
 * so a damaged or foreign file starts a new round instead of restoring part of one.
 */
#include "wallpaper/RoundState.h"

#include <algorithm>
#include <memory>

#include "core/Exception.h"
#include "core/Fnv1a.h"
#include "picture/ReplacedFile.h"
#include "platform/FileSystem.h"

namespace quellar {

namespace {

constexpr char kMagic[4] = {'Q', 'R', 'N', 'D'};
constexpr uint32_t kVersion = 1;
constexpr size_t kKeysOffset = 24;
// 8,388,640 bytes, which also bounds the buffer that loading allocates.
constexpr size_t kMaxFileBytes = kRoundStateFixedBytes + 8 * static_cast<size_t>(kMaxRoundStateKeys);

void Put(std::vector<uint8_t>& bytes, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Undoes Put, from the highest byte down: the bytes 2C 01 give 0x012C, or 300.
uint64_t Get(const uint8_t* p, int size) {
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

}  // namespace

std::string RoundStateName(const std::string& programFolder) {
  return "QuellarRound-" + Hex16(Fnv1a64(programFolder)) + ".dat";
}

std::vector<uint8_t> RoundStateBytes(const std::vector<uint64_t>& shownKeys, const std::string& programFolder) {
  std::vector<uint8_t> bytes(kMagic, kMagic + 4);
  Put(bytes, kVersion, 4);
  Put(bytes, kRoundStateFixedBytes + 8 * shownKeys.size(), 4);
  Put(bytes, Fnv1a64(programFolder), 8);
  Put(bytes, shownKeys.size(), 4);
  for (uint64_t key : shownKeys) Put(bytes, key, 8);
  // Must come last, as it covers all the bytes put so far. With two keys it stands at offset 40 of
  // 48.
  Put(bytes, Fnv1a64(bytes.data(), bytes.size()), 8);
  return bytes;
}

ChoosingRound ParseRoundState(const uint8_t* data, size_t size, const std::string& programFolder) {
  ChoosingRound round;
  // Must precede every read below, which take the fixed fields for granted.
  if (size < kRoundStateFixedBytes || size > kMaxFileBytes) return round;
  const uint64_t count = Get(data + 20, 4);
  // The length is checked both against the field and against the count, so the loop below cannot
  // read past the data.
  const bool vouched = std::equal(kMagic, kMagic + 4, data) && Get(data + 4, 4) == kVersion &&
                       Get(data + 8, 4) == size && count <= kMaxRoundStateKeys &&
                       kRoundStateFixedBytes + 8 * count == size && Get(data + 12, 8) == Fnv1a64(programFolder) &&
                       Get(data + size - 8, 8) == Fnv1a64(data, size - 8);
  if (!vouched) return round;
  for (uint64_t i = 0; i < count; ++i) round.MarkShown(Get(data + kKeysOffset + 8 * i, 8));
  return round;
}

ChoosingRound LoadRoundState(FileSystem& files, const std::string& path, const std::string& programFolder) {
  const std::unique_ptr<InputFile> file = files.OpenRead(path);
  if (!file || file->Size() > kMaxFileBytes) return ChoosingRound();
  // One byte past the bound: a file that grew since its size was taken is refused too.
  std::vector<uint8_t> bytes(static_cast<size_t>(file->Size()) + 1);
  const size_t read = file->Read(bytes.data(), bytes.size());
  // Passes on the bytes really read, so a file cut short fails the length check.
  return ParseRoundState(bytes.data(), read, programFolder);
}

bool SaveRoundState(FileSystem& files, const std::string& path, const ChoosingRound& round,
                    const std::vector<std::string>& listed, const std::string& programFolder) {
  const std::vector<uint8_t> bytes = RoundStateBytes(round.ShownAmong(listed), programFolder);
  // A failure raised as an Exception becomes false; other exception types pass through.
  try {
    ReplaceFile(files, path, [&](OutputFile& file) { return file.WriteAt(0, bytes.data(), bytes.size()); });
  } catch (const Exception&) {
    return false;
  }
  return true;
}

}  // namespace quellar
