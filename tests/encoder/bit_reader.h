// A plain bit reader over a byte buffer, most significant bit first: the tests' independent view of a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace aaczenc_test {

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t bitOffset = 0) : data_(data), pos_(bitOffset) {}
  uint32_t read(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++pos_) v = (v << 1) | ((data_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1u);
    return v;
  }
  size_t position() const { return pos_; }

 private:
  const uint8_t* data_;
  size_t pos_;
};

// Bitwise CRC-16 by its definition: polynomial x^16 + x^15 + x^2 + 1, preset 0xFFFF, most significant bit first.
inline uint32_t referenceCrc(const uint8_t* data, size_t firstBit, size_t bits, size_t zeroBits = 0) {
  uint32_t crc = 0xFFFF;
  auto step = [&](uint32_t bit) {
    const uint32_t top = ((crc >> 15) & 1u) ^ bit;
    crc = (crc << 1) & 0xFFFFu;
    if (top) crc ^= 0x8005u;
  };
  for (size_t i = firstBit; i < firstBit + bits; ++i) step((data[i >> 3] >> (7 - (i & 7))) & 1u);
  for (size_t i = 0; i < zeroBits; ++i) step(0);
  return crc;
}

}  // namespace aaczenc_test
