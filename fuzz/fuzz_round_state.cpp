// The choosing round's state file, read from the user's profile at a new choice:
// any bytes at all, and a file the program wrote with one byte changed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "wallpaper/ChoosingRound.h"
#include "wallpaper/RoundState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = "C:\\Pics\\";
  quellar::ParseRoundState(data, size, folder);

  // The input's lines as listed names, every other one shown: written and read
  // back they are the round again; with any one byte changed, no round at all.
  std::vector<std::string> names;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '\n') {
      line += static_cast<char>(data[i]);
      continue;
    }
    names.push_back(line);
    line.clear();
  }
  names.push_back(line);
  quellar::ChoosingRound round;
  for (size_t i = 0; i < names.size(); i += 2) round.MarkShown(quellar::ChoosingRound::KeyOf(names[i]));
  std::vector<uint8_t> bytes = quellar::RoundStateBytes(round.ShownAmong(names), folder);
  FUZZ_CHECK(bytes.size() == quellar::kRoundStateFixedBytes + 8 * round.ShownAmong(names).size());

  const quellar::ChoosingRound back = quellar::ParseRoundState(bytes.data(), bytes.size(), folder);
  for (const std::string& name : names) FUZZ_CHECK(back.Shown(name) == round.Shown(name));

  const size_t at = size == 0 ? 0 : data[0] % bytes.size();
  bytes[at] ^= static_cast<uint8_t>(size < 2 ? 1 : (data[1] | 1));
  const quellar::ChoosingRound damaged = quellar::ParseRoundState(bytes.data(), bytes.size(), folder);
  for (const std::string& name : names) FUZZ_CHECK(!damaged.Shown(name));
  FUZZ_CHECK(!quellar::ParseRoundState(bytes.data(), bytes.size() - 1, folder).Shown(names[0]));
  return 0;
}
