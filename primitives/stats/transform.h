// transform.h: the one threshold transform, and its two-source form.
//
// Each destination element depends on the source element at the same index alone (and, in the two-source form,
// on the destination's old value there), so a block is loaded before it is stored and the source may be the
// destination.
#pragma once

#include "common/memory.h"
#include "common/variant.h"

namespace ZVKS_NS {

template <typename T, typename Op>
inline void transform(const T* src, T* dst, int len, const Op& op) {
  int i = 0;
  for (; i + Op::width <= len; i += Op::width) op.block(src + i, dst + i);
  for (; i < len; ++i) store<T>(dst + i, op.element(load<T>(src + i)));
}

// dst[i] = op(src[i], dst[i]).
template <typename T, typename Op>
inline void combineInto(const T* src, T* dst, int len, const Op& op) {
  int i = 0;
  for (; i + Op::width <= len; i += Op::width) op.block(src + i, dst + i);
  for (; i < len; ++i) store<T>(dst + i, op.element(load<T>(src + i), load<T>(dst + i)));
}

}  // namespace ZVKS_NS
