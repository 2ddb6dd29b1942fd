#pragma once
#include <cstdint>

namespace quellar {

class Random {
 public:
  virtual ~Random() = default;
  virtual void Seed(uint32_t seed) = 0;
  // A uniform integer in [0, n), n >= 1.
  virtual int Next(int n) = 0;
};

}  // namespace quellar
