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

// A walk through a vector in the steps that a kernel's order of additions lays down. Each call hands the index of
// one step's first element to `step` and moves past the step, so a kernel reads as its schedule:
//
//   Walk walk(len);
//   walk.repeat(8, [&](int64_t i) { ... });   // rounds of eight while eight remain
//   walk.once(2, [&](int64_t i) { ... });     // then at most one pair
//   walk.repeat(1, [&](int64_t i) { ... });   // then the rest singly
class Walk {
 public:
  explicit Walk(int64_t len) : len_(len) {}
  int64_t left() const { return len_ - at_; }
  int64_t at() const { return at_; }

  // Steps of `width` while at least width + keep elements remain (a body that leaves `keep` for its tail).
  template <typename Fn>
  void repeat(int64_t width, Fn&& step, int64_t keep = 0) {
    for (; left() >= width + keep; at_ += width) step(at_);
  }
  // One step of `width` when that many remain; says whether it ran.
  template <typename Fn>
  bool once(int64_t width, Fn&& step) {
    if (left() < width) return false;
    step(at_);
    at_ += width;
    return true;
  }
  // Up to `count` single steps (an alignment head).
  template <typename Fn>
  void singles(int64_t count, Fn&& step) {
    for (int64_t n = 0; n < count && left() > 0; ++n, ++at_) step(at_);
  }

 private:
  int64_t len_;
  int64_t at_ = 0;
};

// The elements before `p` reaches a multiple of `alignment` bytes, or every element when its address can never
// get there (it is not a multiple of the element size).
template <typename T>
inline int64_t elementsToAlignment(const T* p, uintptr_t alignment) {
  const auto address = reinterpret_cast<uintptr_t>(p);
  const uintptr_t gap = (alignment - (address & (alignment - 1))) & (alignment - 1);
  return gap % sizeof(T) != 0 ? INT64_MAX : static_cast<int64_t>(gap / sizeof(T));
}

}  // namespace ZVKS_NS
