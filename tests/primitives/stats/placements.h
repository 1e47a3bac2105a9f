// placements.h: the statistics harness: every prefix length of a pool of values, at every byte offset.
#pragma once

#include <cstddef>
#include <vector>

#include "support/guarded.h"

namespace zvks_test {

inline std::vector<int> statsLengths() {
  std::vector<int> lengths;
  for (int n = 1; n <= 40; ++n) lengths.push_back(n);
  for (int n : {63, 64, 65, 90, 127, 128, 129, 255, 256, 257, 1024, 1031}) lengths.push_back(n);
  return lengths;
}

// Calls fn(source, len) for every length that the pool covers, with the source at every offset of sweepOffsets().
template <typename T, typename Fn>
void forEachPlacement(const std::vector<T>& pool, Fn fn) {
  for (int len : statsLengths()) {
    if (static_cast<size_t>(len) > pool.size()) break;
    const std::vector<T> values(pool.begin(), pool.begin() + len);
    for (size_t offset : sweepOffsets()) {
      const Guarded<T> src(values, offset);
      fn(src, values, len, offset);
    }
  }
}

}  // namespace zvks_test
