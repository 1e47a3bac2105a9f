// search.h: the one first-index search: where a value first occurs.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"

namespace ZVKS_NS {

// The 0-based index of the first element equal to `value`, or len when there is none. Four 32-bit elements are
// compared at a time; the first group with a match gives the lowest matching lane.
inline int firstIndexOf(const int32_t* p, int len, int32_t value) {
  const __m128i wanted = _mm_set1_epi32(value);
  int i = 0;
  for (; i + 4 <= len; i += 4) {
    const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int mask = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(group, wanted)));
    if (mask != 0) return i + __builtin_ctz(static_cast<unsigned>(mask));
  }
  for (; i < len; ++i)
    if (load<int32_t>(p + i) == value) return i;
  return len;
}

// The 0-based index of the first element for which `matches` holds, or len when there is none.
template <typename T, typename Pred>
inline int firstIndexWhere(const T* p, int len, Pred&& matches) {
  for (int i = 0; i < len; ++i)
    if (matches(load<T>(p + i))) return i;
  return len;
}

}  // namespace ZVKS_NS
