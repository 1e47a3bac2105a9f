// exact_root.h: min(32767, sqrt(p) * 2^-scale rounded to nearest, ties to even), in exact integers.
#pragma once

#include <cstdint>

namespace zvks_test {

inline unsigned __int128 isqrt(unsigned __int128 v) {
  unsigned __int128 r = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const unsigned __int128 c = r | (static_cast<unsigned __int128>(1) << bit);
    if (c * c <= v) r = c;
  }
  return r;
}

// p from 0 to 2^31, any scale from -14 to 16.
inline int16_t exactRoot(uint64_t p, int scale) {
  using U = unsigned __int128;
  U t;
  if (scale <= 0) {
    const U v = static_cast<U>(p) << (-2 * scale);
    t = isqrt(v);
    if (v - t * t > t) ++t;  // sqrt(v) > t + 1/2; v is an integer, so never equal
  } else {
    const U quarter = static_cast<U>(1) << (2 * scale);  // 4^s
    t = isqrt(static_cast<U>(p) / quarter);              // floor(sqrt(p / 4^s))
    const U lhs = 4 * static_cast<U>(p);
    const U rhs = quarter * (2 * t + 1) * (2 * t + 1);  // 4 * 4^s * (t + 1/2)^2
    if (lhs > rhs || (lhs == rhs && (t & 1))) ++t;
  }
  return static_cast<int16_t>(t > 32767 ? 32767 : t);
}

}  // namespace zvks_test
