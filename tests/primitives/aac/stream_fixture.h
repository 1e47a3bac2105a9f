// stream_fixture.h: a bit-stream buffer filled with a known pattern, and checks of what a coder left around the
// bits it wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace zvks_test {

// Every start position within a 4-byte word: byte 0..3 of the word and bit offset 0..7.
struct StreamStart {
  size_t byte;
  int bitOffset;
};
inline std::vector<StreamStart> everyStartPosition(size_t firstWordByte) {
  std::vector<StreamStart> starts;
  for (size_t b = 0; b < 4; ++b)
    for (int o = 0; o < 8; ++o) starts.push_back({firstWordByte + b, o});
  return starts;
}

class Stream {
 public:
  // `bytes` bytes from a 4-byte aligned address, all of them a pseudo-random pattern.
  Stream(size_t bytes, uint32_t seed) : words_((bytes + 3) / 4 + 1) {
    std::mt19937 gen(seed);
    for (auto& w : words_) w = gen();
    original_ = std::vector<uint8_t>(data(), data() + size());
  }
  uint8_t* data() { return reinterpret_cast<uint8_t*>(words_.data()); }
  size_t size() const { return words_.size() * 4; }
  uint8_t original(size_t i) const { return original_[i]; }
  bool bitUnchanged(size_t bit) const {
    const auto* now = reinterpret_cast<const uint8_t*>(words_.data());
    return ((now[bit / 8] ^ original_[bit / 8]) >> (7 - bit % 8) & 1) == 0;
  }
  // Every bit below `from` and from `to` on (bit positions from the buffer start) holds its old value.
  void expectUnchangedOutside(size_t from, size_t to) const {
    for (size_t bit = 0; bit < from; ++bit) ASSERT_TRUE(bitUnchanged(bit)) << "bit " << bit << " before the start";
    for (size_t bit = to; bit < size() * 8; ++bit) ASSERT_TRUE(bitUnchanged(bit)) << "bit " << bit << " after the end";
  }

 private:
  std::vector<uint32_t> words_;
  std::vector<uint8_t> original_;
};

}  // namespace zvks_test
