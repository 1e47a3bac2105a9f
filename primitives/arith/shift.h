// shift.h: the one shift template behind every shift-by-a-constant kernel.
//
// A left shift keeps the low bits of the element; a logical right shift fills with zeros, an arithmetic one with
// the sign. Any count is accepted: a count at or above the element width acts as the width (0, or the sign fill
// for an arithmetic shift), and a negative count, taken as unsigned, is such a count.
#pragma once

#include <cstdint>
#include <type_traits>

#include "arith/elementwise.h"
#include "arith/lanes.h"
#include "common/variant.h"

namespace ZVKS_NS {

enum class ShiftKind { left, logicalRight, arithmeticRight };

template <ShiftKind kKind, typename T>
class ShiftBy {
  using Unsigned = std::make_unsigned_t<T>;
  using Vector = typename LanesOf<T>::Vector;
  static constexpr uint32_t kWidth = 8 * sizeof(T);
  // An arithmetic shift by width - 1 already gives the sign fill.
  static constexpr uint32_t kLargest = kKind == ShiftKind::arithmeticRight ? kWidth - 1 : kWidth;

 public:
  explicit ShiftBy(int count)
      : n_(static_cast<uint32_t>(count) < kLargest ? static_cast<uint32_t>(count) : kLargest),
        count_(simd::countOf(static_cast<int>(n_))) {}

  T element(T x) const {
    if constexpr (kKind == ShiftKind::left)
      return static_cast<T>(uint64_t{static_cast<Unsigned>(x)} << n_);
    else if constexpr (kKind == ShiftKind::logicalRight)
      return static_cast<T>(uint64_t{static_cast<Unsigned>(x)} >> n_);
    else
      return static_cast<T>(x >> n_);
  }

  Vector block(Vector x) const {
    if constexpr (sizeof(T) == 1) {
      // Bytes shift as 16-bit pairs; the mask clears the bits that crossed into the neighbouring byte.
      if constexpr (kKind == ShiftKind::left)
        return shiftLeft16(x, count_) & simd::splatU8x16(static_cast<uint8_t>(0xFFu << n_));
      else
        return shiftRightLogical16(x, count_) & simd::splatU8x16(static_cast<uint8_t>(0xFFu >> n_));
    } else {
      if constexpr (kKind == ShiftKind::left)
        return shiftLeft(x, count_);
      else if constexpr (kKind == ShiftKind::logicalRight)
        return shiftRightLogical(x, count_);
      else
        return shiftRightArithmetic(x, count_);
    }
  }

 private:
  uint32_t n_;
  simd::Count count_;
};

// dst[i] = src[i] shifted by count; dst may be src.
template <ShiftKind kKind, typename T>
inline void shiftAll(const T* src, int count, T* dst, int len) {
  elementwise(Each<T>{src}, ShiftBy<kKind, T>{count}, dst, len);
}

}  // namespace ZVKS_NS
