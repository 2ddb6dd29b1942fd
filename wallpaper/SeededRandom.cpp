#include "wallpaper/SeededRandom.h"

namespace quellar {

void SeededRandom::Seed(uint32_t seed) {
  state = seed;
}

int SeededRandom::Next(int n) {
  state = state * 0x08088405u + 1u;  // unsigned, so the wrap-around is defined
  // The high half of the 64-bit product keeps the generator's better upper bits.
  return static_cast<int>((static_cast<uint64_t>(state) * static_cast<uint32_t>(n)) >> 32);
}

}  // namespace quellar
