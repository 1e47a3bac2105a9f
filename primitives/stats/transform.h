// transform.h: the one threshold transform, and its two-source form.
//
// Each destination element depends on the source element at the same index alone (and, in the two-source form,
// on the destination's old value there), so a block is loaded before it is stored and the source may be the
// destination.
#pragma once

#include <cstring>

#include "common/memory.h"
#include "common/variant.h"

namespace ZVKS_NS {

// An op that declares no block width is applied one element at a time.
template <typename Op>
constexpr int blockWidth() {
  if constexpr (requires { Op::width; }) {
    return Op::width;
  } else {
    return 1;
  }
}

template <typename T, typename Op>
inline void transform(const T* src, T* dst, int len, const Op& op) {
  int i = 0;
  if constexpr (blockWidth<Op>() > 1)
    for (; i + blockWidth<Op>() <= len; i += blockWidth<Op>()) op.block(src + i, dst + i);
  for (; i < len; ++i) store<T>(dst + i, op.element(load<T>(src + i)));
}

// In place, storing only the elements whose bits the op changes: a vector that needs no change is only read.
template <typename T, typename Op>
inline void transformChanged(T* p, int len, const Op& op) {
  for (int i = 0; i < len; ++i) {
    const T x = load<T>(p + i);
    const T y = op.element(x);
    if (std::memcmp(&x, &y, sizeof(T)) != 0) store<T>(p + i, y);
  }
}

// dst[i] = op(src[i], dst[i]).
template <typename T, typename Op>
inline void combineInto(const T* src, T* dst, int len, const Op& op) {
  int i = 0;
  for (; i + Op::width <= len; i += Op::width) op.block(src + i, dst + i);
  for (; i < len; ++i) store<T>(dst + i, op.element(load<T>(src + i), load<T>(dst + i)));
}

}  // namespace ZVKS_NS
