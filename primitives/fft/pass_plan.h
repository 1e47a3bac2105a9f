// pass_plan.h: the radices of the passes of a transform, the one plan that both the twiddle builder and the
// kernels read, so that a table always matches the passes that walk it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "common/variant.h"

namespace ZVKS_NS::fft {

inline constexpr int kMaxPasses = 24;

// The first pass (radix `first`, no twiddles) makes blocks of `first` points; each later pass i multiplies the
// block length by radix[i], the last one reaching n. An order whose kernels take a path without passes (8 points)
// has count 0.
struct PassPlan {
  int first = 4;
  int count = 0;
  int radix[kMaxPasses] = {};

  // Block length after pass i (pass -1 is the first pass).
  constexpr int64_t lengthAfter(int i) const {
    int64_t length = first;
    for (int k = 0; k <= i; ++k) length *= radix[k];
    return length;
  }
};

namespace detail {

constexpr bool isOneOf(int c, std::initializer_list<int> list) {
  for (int x : list)
    if (x == c) return true;
  return false;
}

// Single precision: a radix-4 first pass, then by level.
template <Level L>
constexpr int floatRadix(int c, int done) {
  const int rem = c - done;
  if constexpr (L == Level::base || L == Level::once) {
    if (rem == 3 || (rem >= 5 && done >= 3) || (done == 2 && isOneOf(c, {7, 10, 11, 13, 14}))) return 8;
    return 4;
  } else if constexpr (L == Level::e9) {
    if (rem == 3 || (rem > 4 && done > 2 && c < 12) || (done == 4 && c % 2 == 1)) return 8;
    return 4;
  } else {
    // Slots 2 to 4: radix 8 whenever the bits left divide by three, so the radix-4 passes come first.
    return rem % 3 == 0 ? 8 : 4;
  }
}

// Double precision: radix 4 exactly when two or four bits remain; on the shared levels of slots 2 and 4 also when
// five or seven remain.
template <Level L>
constexpr int doubleRadix(int rem) {
  if constexpr (L == Level::u8 || L == Level::y8) return isOneOf(rem, {2, 4, 5, 7}) ? 4 : 8;
  return (rem == 2 || rem == 4) ? 4 : 8;
}

// The AVX level's double passes after the first, `done` bits of 2^c points done: radix 4 when two or four bits
// remain; below 2048 points radix 8 otherwise; from there on the passes that fit a chunk of 1024 points and those
// over the whole array follow from c: radix 4 throughout for even c, and for odd c radix 8 except where a chunk or
// the array would be overshot.
constexpr int doubleRadixE9(int c, int done) {
  const int rem = c - done;
  if (rem == 2 || rem == 4) return 4;
  if (c < 11) return 8;
  if (c % 2 == 0) return 4;
  if (c == 11) return done < 5 ? 8 : 4;
  if (c == 13) return 8;
  return done == 8 ? 4 : 8;
}

// The first pass of a double transform of 2^c points: radix 4 for 16 and 64 points, radix 8 from 128 (and for 32);
// on the shared levels radix 4 for the orders 4, 5, 7, 8 and 10; on the AVX level radix 4 for 16 points and from
// 2048 on.
template <Level L>
constexpr int doubleFirstRadix(int c) {
  if constexpr (L == Level::u8 || L == Level::y8) return isOneOf(c, {4, 5, 7, 8, 10}) ? 4 : 8;
  if constexpr (L == Level::e9) return (c == 4 || c >= 11) ? 4 : 8;
  const int64_t n = int64_t{1} << c;
  return (n < 128 && n != 32) ? 4 : 8;
}

}  // namespace detail

// The plan of a complex transform of 2^c points at level L. Orders up to 3 have no passes.
template <typename T, Level L>
constexpr PassPlan passPlan(int c) {
  PassPlan plan;
  if (c <= 3) return plan;
  int done;
  if constexpr (std::is_same_v<T, float>) {
    plan.first = 4;
    done = 2;
  } else {
    plan.first = detail::doubleFirstRadix<L>(c);
    done = plan.first == 4 ? 2 : 3;
  }
  while (done < c) {
    int radix;
    if constexpr (std::is_same_v<T, float>)
      radix = detail::floatRadix<L>(c, done);
    else if constexpr (L == Level::e9)
      radix = detail::doubleRadixE9(c, done);
    else
      radix = detail::doubleRadix<L>(c - done);
    plan.radix[plan.count++] = radix;
    done += radix == 8 ? 3 : 2;
  }
  return plan;
}

}  // namespace ZVKS_NS::fft
