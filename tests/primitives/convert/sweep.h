// sweep.h: one harness for every conversion kernel: lengths, byte offsets of source and destination, guards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/guarded.h"

namespace zvks_test {

inline std::vector<int> conversionLengths() {
  std::vector<int> lengths;
  for (int n = 1; n <= 33; ++n) lengths.push_back(n);
  for (int n : {63, 64, 65, 129, 1027}) lengths.push_back(n);
  return lengths;
}

struct OffsetPair {
  size_t src, dst;
};
inline std::vector<OffsetPair> conversionOffsets() { return {{0, 0}, {1, 3}, {4, 8}, {2, 14}, {8, 1}, {12, 20}}; }

template <typename T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Runs `call(src, dst, len)` over prefixes of `pool` at every length and offset pair and compares each element
// with `expected(x)` bit for bit. Stops at the first difference.
template <typename Src, typename Dst, typename Call, typename Expected>
void sweepConversion(const std::vector<Src>& pool, Call call, Expected expected) {
  for (int len : conversionLengths()) {
    if (static_cast<size_t>(len) > pool.size()) break;
    const std::vector<Src> values(pool.begin(), pool.begin() + len);
    for (const OffsetPair& offsets : conversionOffsets()) {
      Guarded<Src> src(values, offsets.src);
      Guarded<Dst> dst(static_cast<size_t>(len), offsets.dst);
      call(src.data(), dst.data(), len);
      ASSERT_TRUE(dst.guardsIntact()) << "len " << len << " offsets " << offsets.src << "," << offsets.dst;
      for (int i = 0; i < len; ++i) {
        const Dst want = expected(values[i]);
        ASSERT_TRUE(sameBits(dst.at(i), want))
            << "len " << len << " offsets " << offsets.src << "," << offsets.dst << " element " << i << ": source "
            << +values[i] << " gave " << +dst.at(i) << ", expected " << +want;
      }
    }
  }
}

}  // namespace zvks_test
