#pragma once
#include "platform/Random.h"

namespace quellar {

// The 32-bit linear congruential generator of Delphi's Random: each draw steps
// seed := seed * 0x08088405 + 1 and scales the new seed into [0, n).
class SeededRandom final : public Random {
 public:
  void Seed(uint32_t seed) override;
  int Next(int n) override;

 private:
  uint32_t state = 0;
};

}  // namespace quellar
