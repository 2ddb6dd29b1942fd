// The history of changes, read from the user's profile at "/previous": any
// bytes at all, and a file the program wrote with one byte changed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "wallpaper/ChangeHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = "C:\\Pics\\";
  // Whatever is read is within the bounds, and written again gives the same bytes.
  const std::vector<quellar::HistoryStep> read = quellar::ParseHistory(data, size, folder);
  FUZZ_CHECK(read.size() <= quellar::kMaxHistorySteps);
  for (const quellar::HistoryStep& step : read) {
    FUZZ_CHECK(!step.empty() && step.size() <= quellar::kMaxHistoryMonitors);
    for (const std::string& name : step) FUZZ_CHECK(!name.empty() && name.size() <= quellar::kMaxHistoryNameBytes);
  }
  if (!read.empty()) FUZZ_CHECK(quellar::HistoryBytes(read, folder) == std::vector<uint8_t>(data, data + size));

  // The input's lines as steps of one to three monitors: written and read back
  // they are the steps again; with any one byte changed, none at all.
  std::vector<quellar::HistoryStep> steps(1);
  std::string name;
  for (size_t i = 0; i <= size && steps.size() <= quellar::kMaxHistorySteps; ++i) {
    if (i < size && data[i] != '\n') {
      name += static_cast<char>(data[i]);
      continue;
    }
    if (name.empty() || name.size() > quellar::kMaxHistoryNameBytes) name = "x";
    if (steps.back().size() >= 1 + i % 3) steps.emplace_back();
    steps.back().push_back(name);
    name.clear();
  }
  if (steps.size() > quellar::kMaxHistorySteps) steps.resize(quellar::kMaxHistorySteps);
  std::vector<uint8_t> bytes = quellar::HistoryBytes(steps, folder);
  FUZZ_CHECK(quellar::ParseHistory(bytes.data(), bytes.size(), folder) == steps);
  const size_t at = size == 0 ? 0 : data[0] % bytes.size();
  bytes[at] ^= static_cast<uint8_t>(size < 2 ? 1 : (data[1] | 1));
  FUZZ_CHECK(quellar::ParseHistory(bytes.data(), bytes.size(), folder).empty());
  FUZZ_CHECK(quellar::ParseHistory(bytes.data(), bytes.size() - 1, folder).empty());
  return 0;
}
