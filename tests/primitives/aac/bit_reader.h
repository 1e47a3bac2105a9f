// bit_reader.h: an independent reader of the coders' bit streams, one bit at a time.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "zvks.h"

namespace zvks_test {

class BitReader {
 public:
  BitReader(const uint8_t* base, size_t bitPosition) : base_(base), position_(bitPosition) {}

  uint32_t bit() {
    const uint32_t b = (base_[position_ / 8] >> (7 - position_ % 8)) & 1u;
    ++position_;
    return b;
  }
  uint32_t bits(int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 1) | bit();
    return v;
  }
  size_t position() const { return position_; }

 private:
  const uint8_t* base_;
  size_t position_;
};

// Decodes keys of a prefix code bit by bit: a code is recognised by its length and value.
class PrefixDecoder {
 public:
  explicit PrefixDecoder(const std::vector<ZvksVlcEntry_32s>& entries) {
    for (const auto& e : entries) codes_.emplace(std::make_pair(e.length, e.codeword & mask(e.length)), e.key);
  }
  std::optional<int32_t> next(BitReader& reader) const {
    uint32_t value = 0;
    for (int length = 1; length <= 31; ++length) {
      value = (value << 1) | reader.bit();
      if (auto it = codes_.find({length, value}); it != codes_.end()) return it->second;
    }
    return std::nullopt;
  }

 private:
  static uint32_t mask(int length) { return length >= 32 ? ~0u : (1u << length) - 1; }
  std::map<std::pair<int, uint32_t>, int32_t> codes_;
};

}  // namespace zvks_test
