#pragma once
#include <cstdint>
#include <vector>

// Numbers in the byte order of Windows' own structures and the program's files.
namespace quellar {

inline void PutLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline uint64_t GetLittleEndian(const uint8_t* p, int size) {
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

}  // namespace quellar
