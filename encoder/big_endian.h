// Big-endian 32-bit words at any address, read and written byte by byte.
#pragma once

#include <cstdint>

namespace aaczenc {

inline uint32_t loadBigEndian(const uint32_t* word) {
  const auto* b = reinterpret_cast<const uint8_t*>(word);
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

inline void storeBigEndian(uint32_t* word, uint32_t value) {
  auto* b = reinterpret_cast<uint8_t*>(word);
  b[0] = static_cast<uint8_t>(value >> 24);
  b[1] = static_cast<uint8_t>(value >> 16);
  b[2] = static_cast<uint8_t>(value >> 8);
  b[3] = static_cast<uint8_t>(value);
}

// Mask of the low n bits, n = 0..32.
constexpr uint32_t lowBits(int n) { return n >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << n) - 1u; }

}  // namespace aaczenc
