#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace quellar {

// A picture's bytes, zero until written. They come from calloc: a large block
// is fresh pages the system has already cleared, so no pass writes zeros over
// it, and the cost of first touching the pages falls on the thread that writes
// the pixels, not on the decoder's, which calls Assign.
class ZeroedBytes {
 public:
  // Raises std::bad_alloc, as a vector would.
  void Assign(size_t count) {
    bytes.reset(static_cast<uint8_t*>(std::calloc(std::max<size_t>(count, 1), 1)));
    if (!bytes) throw std::bad_alloc();
  }
  uint8_t& operator[](size_t i) { return bytes[i]; }
  const uint8_t& operator[](size_t i) const { return bytes[i]; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> bytes;
};

}  // namespace quellar
