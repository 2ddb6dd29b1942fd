/*
 * Keeps a program folder's recent picture steps in a small checksummed file. On saving,
 * SaveHistory drops and cuts what exceeds the limits, HistoryBytes lays out the rest, and
 * WriteStateFile stores it. On loading, ParseHistory accepts the bytes as a whole or returns no
 * steps. HistoryBytes enforces no limits itself, so the trimming has to come first: one oversized
 * entry would make the whole file unreadable later.
 */
#include "wallpaper/ChangeHistory.h"

#include <algorithm>
#include <memory>

#include "core/Fnv1a.h"
#include "core/LittleEndian.h"
#include "wallpaper/StateFile.h"

namespace quellar {

namespace {

constexpr char kMagic[4] = {'Q', 'H', 'S', 'T'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderBytes = 24;
// With the present limits: 24 + 10 × (4 + 16 × (4 + 1024)) + 8 = 164,552 bytes.
constexpr size_t kMaxFileBytes =
    kHeaderBytes + kMaxHistorySteps * (4 + kMaxHistoryMonitors * (4 + kMaxHistoryNameBytes)) + 8;

constexpr auto Put = PutLittleEndian;
constexpr auto Get = GetLittleEndian;

// The emptiness test is needed because all_of is true for a step without names, which the parser
// would reject.
bool Storable(const HistoryStep& step) {
  return !step.empty() && std::all_of(step.begin(), step.end(), [](const std::string& name) {
    return !name.empty() && name.size() <= kMaxHistoryNameBytes;
  });
}

}  // namespace

std::string HistoryName(const std::string& programFolder) {
  return StateFileName("QuellarHistory-", programFolder);
}

std::vector<uint8_t> HistoryBytes(const std::vector<HistoryStep>& steps, const std::string& programFolder) {
  std::vector<uint8_t> bytes(kMagic, kMagic + 4);
  Put(bytes, kVersion, 4);
  Put(bytes, 0, 4);  // the length, once known
  Put(bytes, Fnv1a64(programFolder), 8);
  Put(bytes, steps.size(), 4);
  for (const HistoryStep& step : steps) {
    Put(bytes, step.size(), 4);
    for (const std::string& name : step) {
      Put(bytes, name.size(), 4);
      bytes.insert(bytes.end(), name.begin(), name.end());
    }
  }
  // Counts the 8 checksum bytes still to come. The length is patched in before hashing, so the
  // checksum covers it.
  const uint64_t length = bytes.size() + 8;
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(length >> (8 * i));
  Put(bytes, Fnv1a64(bytes.data(), bytes.size()), 8);
  return bytes;
}

std::vector<HistoryStep> ParseHistory(const uint8_t* data, size_t size, const std::string& programFolder) {
  // Comes before any read: an empty buffer ends here, and the fixed offsets below are then within
  // bounds.
  if (size < kHeaderBytes + 8 || size > kMaxFileBytes) return {};
  const uint64_t count = Get(data + 20, 4);
  const bool vouched = std::equal(kMagic, kMagic + 4, data) && Get(data + 4, 4) == kVersion &&
                       Get(data + 8, 4) == size && Get(data + 12, 8) == Fnv1a64(programFolder) &&
                       count <= kMaxHistorySteps && Get(data + size - 8, 8) == Fnv1a64(data, size - 8);
  if (!vouched) return {};
  const size_t end = size - 8;
  std::vector<HistoryStep> steps;
  size_t at = kHeaderBytes;
  for (uint64_t i = 0; i < count; ++i) {
    // `at` never passes `end`, so this subtraction cannot wrap, whereas adding an untrusted length
    // to `at` might.
    if (end - at < 4) return {};
    const uint64_t monitors = Get(data + at, 4);
    at += 4;
    if (monitors == 0 || monitors > kMaxHistoryMonitors) return {};
    HistoryStep step;
    for (uint64_t k = 0; k < monitors; ++k) {
      if (end - at < 4) return {};
      const uint64_t length = Get(data + at, 4);
      at += 4;
      if (length == 0 || length > kMaxHistoryNameBytes || end - at < length) return {};
      step.emplace_back(reinterpret_cast<const char*>(data + at), static_cast<size_t>(length));
      at += static_cast<size_t>(length);
    }
    steps.push_back(std::move(step));
  }
  // Bytes left over between the last step and the checksum also void the file.
  return at == end ? steps : std::vector<HistoryStep>();
}

std::vector<HistoryStep> LoadHistory(FileSystem& files, const std::string& path, const std::string& programFolder) {
  const std::vector<uint8_t> bytes = ReadStateFile(files, path, kMaxFileBytes);
  return ParseHistory(bytes.data(), bytes.size(), programFolder);
}

bool SaveHistory(FileSystem& files, const std::string& path, std::vector<HistoryStep> steps,
                 const std::string& programFolder) {
  // Filtering precedes the cut to the newest steps, so unusable ones take no place: of 12 steps
  // with one bad, 11 remain and only the oldest is dropped.
  steps.erase(std::remove_if(steps.begin(), steps.end(), [](const HistoryStep& step) { return !Storable(step); }),
              steps.end());
  if (steps.size() > kMaxHistorySteps) steps.erase(steps.begin(), steps.end() - kMaxHistorySteps);
  for (HistoryStep& step : steps) {
    if (step.size() > kMaxHistoryMonitors) step.resize(kMaxHistoryMonitors);
  }
  return WriteStateFile(files, path, HistoryBytes(steps, programFolder));
}

}  // namespace quellar
