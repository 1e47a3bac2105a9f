// elementwise.h: the one driver of every element-wise kernel of the family, and the operand sources that make the
// in-place and by-constant forms adapters of the three-operand one.
//
// An operation has an element form (element(x, y, ...) on values) and, unless it is scalar only, a block form
// (block(X, Y, ...) on vectors of the source type's lanes). The driver runs whole blocks, then the remaining
// elements one by one. Both forms give the same bits, so the results depend neither on the length nor on the
// addresses, and every element of every source is read before its destination element is written: a destination
// may be the same array as any source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "arith/lanes.h"
#include "common/memory.h"
#include "common/variant.h"

namespace ZVKS_NS {

// The vector of each element type, with its lane count and its unaligned load and broadcast.
template <typename T>
struct LanesOf;
template <>
struct LanesOf<int16_t> {
  using Vector = simd::I16x8;
  static constexpr size_t kCount = 8;
  static Vector load(const int16_t* p) { return simd::loadI16x8(p); }
  static Vector splat(int16_t x) { return simd::splatI16x8(x); }
};
template <>
struct LanesOf<uint16_t> {
  using Vector = simd::I16x8;
  static constexpr size_t kCount = 8;
  static Vector load(const uint16_t* p) { return simd::loadI16x8(p); }
};
template <>
struct LanesOf<uint8_t> {
  using Vector = simd::U8x16;
  static constexpr size_t kCount = 16;
  static Vector load(const uint8_t* p) { return simd::loadU8x16(p); }
};
template <>
struct LanesOf<int32_t> {
  using Vector = simd::I32x4;
  static constexpr size_t kCount = 4;
  static Vector load(const int32_t* p) { return simd::loadI32x4(p); }
  static Vector splat(int32_t x) { return simd::splatI32x4(x); }
};
template <>
struct LanesOf<float> {
  using Vector = simd::F32x4;
  static constexpr size_t kCount = 4;
  static Vector load(const float* p) { return simd::loadF32x4(p); }
};
template <>
struct LanesOf<double> {
  using Vector = simd::F64x2;
  static constexpr size_t kCount = 2;
  static Vector load(const double* p) { return simd::loadF64x2(p); }
};

// Operand sources: what element i, or the block from element i, of an operation reads.

// x[i]: unary operations, in place or into another array.
template <typename T>
struct Each {
  using L = LanesOf<T>;
  static constexpr size_t kLanes = L::kCount;
  const T* x;
  std::tuple<T> element(size_t i) const { return {load<T>(x + i)}; }
  std::tuple<typename L::Vector> block(size_t i) const { return {L::load(x + i)}; }
};

// x[i] and y[i]: three-operand forms, and in-place forms with the destination as one of the two.
template <typename T>
struct Pairwise {
  using L = LanesOf<T>;
  static constexpr size_t kLanes = L::kCount;
  const T* x;
  const T* y;
  std::tuple<T, T> element(size_t i) const { return {load<T>(x + i), load<T>(y + i)}; }
  std::tuple<typename L::Vector, typename L::Vector> block(size_t i) const { return {L::load(x + i), L::load(y + i)}; }
};

// x[i] and one constant: the by-constant forms, in place or not.
template <typename T>
struct WithConstant {
  using L = LanesOf<T>;
  static constexpr size_t kLanes = L::kCount;
  const T* x;
  T c;
  std::tuple<T, T> element(size_t i) const { return {load<T>(x + i), c}; }
  std::tuple<typename L::Vector, typename L::Vector> block(size_t i) const { return {L::load(x + i), L::splat(c)}; }
};

// Operations without a block form set kScalarOnly.
template <typename Op>
constexpr bool scalarOnly() {
  if constexpr (requires { Op::kScalarOnly; })
    return Op::kScalarOnly;
  else
    return false;
}

// dst[i] = op(source element i) for i below len (len >= 1).
template <typename Source, typename Op, typename Out>
inline void elementwise(const Source& source, const Op& op, Out* dst, int len) {
  const size_t count = static_cast<size_t>(len);
  size_t i = 0;
  if constexpr (!scalarOnly<Op>()) {
    constexpr size_t kLanes = Source::kLanes;
    const auto block = [&op](auto... v) { return op.block(v...); };
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
      const auto first = std::apply(block, source.block(i));
      const auto second = std::apply(block, source.block(i + kLanes));
      simd::store(dst + i, first);
      simd::store(dst + i + kLanes, second);
    }
    if (i + kLanes <= count) {
      simd::store(dst + i, std::apply(block, source.block(i)));
      i += kLanes;
    }
  }
  const auto element = [&op](auto... v) { return op.element(v...); };
  for (; i < count; ++i) store<Out>(dst + i, std::apply(element, source.element(i)));
}

}  // namespace ZVKS_NS
