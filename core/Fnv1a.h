#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace quellar {

constexpr uint64_t kFnv1aStart = 0xCBF29CE484222325ull;

// The 64-bit FNV-1a hash of `size` bytes, continuing from `hash`: the same on
// every build and machine, so it may be kept in files.
inline uint64_t Fnv1a64(const void* data, size_t size, uint64_t hash = kFnv1aStart) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001B3ull;
  }
  return hash;
}

inline uint64_t Fnv1a64(const std::string& text) { return Fnv1a64(text.data(), text.size()); }

// Sixteen lower-case hex digits, as the program's file names carry numbers.
inline std::string Hex16(uint64_t value) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
  return hex;
}

}  // namespace quellar
