// reduction.h: the one reduction of the statistics kernels.
//
// A reduction folds a vector into an accumulator: Acc::width elements at a time through block(), the rest one
// at a time through element(). An accumulator whose vector lanes can overflow says after how many blocks it must
// fold them into wider ones (Acc::blocksPerFold); the driver calls fold() that often and once at the end. Where
// the order of additions binds (floating-point sums) the accumulator holds lane arrays (lanes.h) and the
// driver's order is the order of the result.
#pragma once

#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"

namespace ZVKS_NS {

template <typename T, typename Acc>
inline void reduce(const T* p, int len, Acc& acc) {
  int i = 0;
  if constexpr (Acc::width > 1) {
    constexpr int blocksPerFold = Acc::blocksPerFold;
    while (len - i >= Acc::width) {
      const int blocks = (len - i) / Acc::width < blocksPerFold ? (len - i) / Acc::width : blocksPerFold;
      for (int b = 0; b < blocks; ++b, i += Acc::width) acc.block(p + i);
      acc.fold();
    }
  }
  for (; i < len; ++i) acc.element(load<T>(p + i));
}

// The same over two sources read in step (dot products).
template <typename T1, typename T2, typename Acc>
inline void reducePairs(const T1* p1, const T2* p2, int64_t len, Acc& acc) {
  int64_t i = 0;
  if constexpr (Acc::width > 1) {
    constexpr int64_t blocksPerFold = Acc::blocksPerFold;
    while (len - i >= Acc::width) {
      const int64_t blocks = (len - i) / Acc::width < blocksPerFold ? (len - i) / Acc::width : blocksPerFold;
      for (int64_t b = 0; b < blocks; ++b, i += Acc::width) acc.block(p1 + i, p2 + i);
      acc.fold();
    }
  }
  for (; i < len; ++i) acc.element(load<T1>(p1 + i), load<T2>(p2 + i));
}

// No lane of the accumulator can overflow: fold() has nothing to do.
inline constexpr int kNeverFold = 1 << 30;

}  // namespace ZVKS_NS
