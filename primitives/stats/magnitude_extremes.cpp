// magnitude_extremes.cpp: the smallest and largest magnitude of signed integer vectors, with or without its index.
//
// Magnitudes saturate (|-32768| is 32767), so they always fit the element type. The index is found by a second
// pass that stops at the first element of that magnitude, of either sign.
#include <cstdint>
#include <limits>

#include "common/memory.h"
#include "stats/extreme_kernels.h"
#include "stats/reduction.h"
#include "stats/search.h"

namespace ZVKS_NS {
namespace {

template <typename T>
constexpr T saturatedMagnitude(T x) {
  if (x == std::numeric_limits<T>::min()) return std::numeric_limits<T>::max();
  return x < 0 ? static_cast<T>(-x) : x;
}

template <typename T>
struct MagnitudeExtremes {
  static constexpr int width = 1;
  T lo, hi;
  explicit MagnitudeExtremes(T first) : lo(saturatedMagnitude(first)), hi(lo) {}
  void element(T x) {
    const T m = saturatedMagnitude(x);
    if (m < lo) lo = m;
    if (m > hi) hi = m;
  }
};

template <typename T>
inline MagnitudeExtremes<T> magnitudesOf(const T* pSrc, int len) {
  MagnitudeExtremes<T> acc(load<T>(pSrc));
  reduce(pSrc, len, acc);
  return acc;
}

inline int32_t firstOfMagnitude(const int16_t* pSrc, int len, int16_t magnitude) {
  return firstIndexWhere(pSrc, len, [magnitude](int16_t x) { return saturatedMagnitude(x) == magnitude; });
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksMinAbs_16s)(const int16_t* pSrc, int len, int16_t* pMinAbs) {
  store<int16_t>(pMinAbs, magnitudesOf(pSrc, len).lo);
}
extern "C" void ZVKS_VARIANT(ownzvksMaxAbs_16s)(const int16_t* pSrc, int len, int16_t* pMaxAbs) {
  store<int16_t>(pMaxAbs, magnitudesOf(pSrc, len).hi);
}
extern "C" void ZVKS_VARIANT(ownzvksMinAbs_32s)(const int32_t* pSrc, int len, int32_t* pMinAbs) {
  store<int32_t>(pMinAbs, magnitudesOf(pSrc, len).lo);
}
extern "C" void ZVKS_VARIANT(ownzvksMaxAbs_32s)(const int32_t* pSrc, int len, int32_t* pMaxAbs) {
  store<int32_t>(pMaxAbs, magnitudesOf(pSrc, len).hi);
}

extern "C" void ZVKS_VARIANT(ownzvksMinAbsIndex_16s)(const int16_t* pSrc, int len, int16_t* pMinAbs, int32_t* pIndx) {
  const int16_t v = magnitudesOf(pSrc, len).lo;
  store<int16_t>(pMinAbs, v);
  store<int32_t>(pIndx, firstOfMagnitude(pSrc, len, v));
}
extern "C" void ZVKS_VARIANT(ownzvksMaxAbsIndex_16s)(const int16_t* pSrc, int len, int16_t* pMaxAbs, int32_t* pIndx) {
  const int16_t v = magnitudesOf(pSrc, len).hi;
  store<int16_t>(pMaxAbs, v);
  store<int32_t>(pIndx, firstOfMagnitude(pSrc, len, v));
}
