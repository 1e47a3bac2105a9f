// lanes.h: lane arrays for sums: exact 64-bit integer lanes, and floating-point lanes whose order binds.
//
// DoubleLanes4 holds four double-precision partial sums L0..L3 in two registers, (L0, L1) and (L2, L3). A sum
// whose result is defined by its order of additions adds each value into a named lane, and combines the lanes
// as (L0 + L2) + (L1 + L3).
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "common/variant.h"

namespace ZVKS_NS {

// Four 64-bit lanes of a sum, added up at the end.
struct Int64Lanes {
  __m128i low = _mm_setzero_si128();
  __m128i high = _mm_setzero_si128();
  int64_t scalar = 0;

  // Adds four signed 32-bit lanes, sign-extended.
  void addWidened(__m128i x) {
    const __m128i sign = _mm_cmpgt_epi32(_mm_setzero_si128(), x);
    low = _mm_add_epi64(low, _mm_unpacklo_epi32(x, sign));
    high = _mm_add_epi64(high, _mm_unpackhi_epi32(x, sign));
  }
  int64_t total() const {
    const __m128i both = _mm_add_epi64(low, high);
    return scalar + _mm_cvtsi128_si64(both) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(both, both));
  }
};

struct DoubleLanes4 {
  __m128d low = _mm_setzero_pd();   // L0, L1
  __m128d high = _mm_setzero_pd();  // L2, L3

  void addToL0(double x) { low = _mm_add_sd(low, _mm_set_sd(x)); }
  // L0 += a.0, L1 += a.1; then L2 += b.0, L3 += b.1.
  void addLow(__m128d a) { low = _mm_add_pd(low, a); }
  void addHigh(__m128d b) { high = _mm_add_pd(high, b); }

  double combine() const {
    const __m128d pairs = _mm_add_pd(low, high);  // L0 + L2, L1 + L3
    return _mm_cvtsd_f64(_mm_add_sd(pairs, _mm_unpackhi_pd(pairs, pairs)));
  }
};

// N scalar lanes of T, added lane by lane, all starting at +0. A floating-point sum whose result is defined by its
// order of additions names the lane of every addition, and so reproduces that order exactly.
template <typename T, int N>
struct Lanes {
  T v[N] = {};

  T& operator[](int i) { return v[i]; }
  const T& operator[](int i) const { return v[i]; }
  Lanes& operator+=(const Lanes& o) {
    for (int i = 0; i < N; ++i) v[i] += o.v[i];
    return *this;
  }
  friend Lanes operator+(Lanes a, const Lanes& b) { return a += b; }
};

using DoublePair = Lanes<double, 2>;
using Float4 = Lanes<float, 4>;

}  // namespace ZVKS_NS
