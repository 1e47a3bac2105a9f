// minmax_kernels.cpp: minimum and maximum of floating-point and unsigned vectors, and 32-bit kernels with index.
//
// The lanes start as copies of the first element, and the data is then folded from its start, so no identity
// value is needed. Where NaNs and signed zeros can meet, the lanes and the order of the folds are the result.
#include <cstdint>

#include "common/memory.h"
#include "stats/extreme_kernels.h"
#include "stats/reduction.h"
#include "stats/search.h"
#include "stats/stats.h"

namespace ZVKS_NS {
namespace {

// The packed rule, running value first: it survives only when strictly beyond the new one.
template <typename T>
inline T foldMax(T running, T x) {
  return running > x ? running : x;
}
template <typename T>
inline T foldMin(T running, T x) {
  return running < x ? running : x;
}

// Running minimum and maximum of exactly ordered elements (integers), for reduce().
template <typename T>
struct Extremes {
  static constexpr int width = 1;
  T lo, hi;
  explicit Extremes(T first) : lo(first), hi(first) {}
  void element(T x) {
    if (x < lo) lo = x;
    if (x > hi) hi = x;
  }
};

template <typename T>
inline void integerMinMax(const T* pSrc, int len, T* pMin, T* pMax) {
  Extremes<T> acc(load<T>(pSrc));
  reduce(pSrc, len, acc);
  store<T>(pMin, acc.lo);
  store<T>(pMax, acc.hi);
}

// Lanes lanes of T, all starting as the first element; rounds of 2 * Lanes elements folded group by group, the
// rest into lane 0.
template <typename T, int Lanes>
struct FloatExtremes {
  T lo[Lanes], hi[Lanes];

  FloatExtremes(const T* p, int len) {
    const T first = load<T>(p);
    for (int k = 0; k < Lanes; ++k) lo[k] = hi[k] = first;
    Walk walk(len);
    walk.repeat(2 * Lanes, [&](int64_t i) {
      for (int k = 0; k < 2 * Lanes; ++k) fold(k % Lanes, load<T>(p + i + k));
    });
    walk.repeat(1, [&](int64_t i) { fold(0, load<T>(p + i)); });
  }
  void fold(int lane, T x) {
    hi[lane] = foldMax(hi[lane], x);
    lo[lane] = foldMin(lo[lane], x);
  }
};

template <typename T>
inline void floatMinMax(const T* pSrc, int len, T* pMin, T* pMax) {
  if constexpr (sizeof(T) == 4) {
    const FloatExtremes<T, 4> acc(pSrc, len);
    // Lanes 2 and 3 onto 0 and 1, then lane 1 onto lane 0.
    const T max0 = foldMax(acc.hi[2], acc.hi[0]), max1 = foldMax(acc.hi[3], acc.hi[1]);
    const T min0 = foldMin(acc.lo[2], acc.lo[0]), min1 = foldMin(acc.lo[3], acc.lo[1]);
    store<T>(pMax, foldMax(max1, max0));
    store<T>(pMin, foldMin(min1, min0));
  } else {
    const FloatExtremes<T, 2> acc(pSrc, len);
    store<T>(pMax, foldMax(acc.hi[1], acc.hi[0]));
    store<T>(pMin, foldMin(acc.lo[1], acc.lo[0]));
  }
}

inline uintptr_t addressOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksMinMax_32f)(const float* pSrc, int len, float* pMin, float* pMax) {
  floatMinMax(pSrc, len, pMin, pMax);
}
extern "C" void ZVKS_VARIANT(ownzvksMinMax_64f)(const double* pSrc, int len, double* pMin, double* pMax) {
  floatMinMax(pSrc, len, pMin, pMax);
}
extern "C" void ZVKS_VARIANT(ownzvksMinMax_8u)(const uint8_t* pSrc, int len, uint8_t* pMin, uint8_t* pMax) {
  integerMinMax(pSrc, len, pMin, pMax);
}
extern "C" void ZVKS_VARIANT(ownzvksMinMax_16u)(const uint16_t* pSrc, int len, uint16_t* pMin, uint16_t* pMax) {
  integerMinMax(pSrc, len, pMin, pMax);
}

extern "C" void ZVKS_VARIANT(ownzvksMinMax_32f_Alt)(const float* pSrc, int len, float* pMin, float* pMax) {
  floatMinMax(pSrc, len, pMin, pMax);
}
extern "C" void ZVKS_VARIANT(ownzvksMinMax_64f_Alt)(const double* pSrc, int len, double* pMin, double* pMax) {
  floatMinMax(pSrc, len, pMin, pMax);
}
extern "C" void ZVKS_VARIANT(ownzvksMinMax_8u_Alt)(const uint8_t* pSrc, int len, uint8_t* pMin, uint8_t* pMax) {
  integerMinMax(pSrc, len, pMin, pMax);
}
extern "C" void ZVKS_VARIANT(ownzvksMinMax_16u_Alt)(const uint16_t* pSrc, int len, uint16_t* pMin, uint16_t* pMax) {
  integerMinMax(pSrc, len, pMin, pMax);
}
extern "C" void ZVKS_VARIANT(ownzvksMinMax_32s_Alt)(const int32_t* pSrc, int len, int32_t* pMin, int32_t* pMax) {
  ZVKS_VARIANT(ownzvksMinMax_32s)(pSrc, len, pMin, pMax);
}

extern "C" void ZVKS_VARIANT(ownzvksMax_64f)(const double* pSrc, int64_t len, double* pMax) {
  const auto x = [&](int64_t i) { return load<double>(pSrc + i); };
  const double first = x(0);
  Walk walk(len);
  // An element in the upper half of a 16-byte block is already in the lanes: the data starts after it.
  if (addressOf(pSrc) & 8) {
    walk.once(1, [](int64_t) {});
    if (walk.left() == 0) return store<double>(pMax, first);
  }
  double lanes[4][2];
  for (auto& lane : lanes) lane[0] = lane[1] = first;
  walk.repeat(8, [&](int64_t i) {
    for (int k = 0; k < 8; ++k) lanes[k / 2][k % 2] = foldMax(lanes[k / 2][k % 2], x(i + k));
  });
  double a[2];
  for (int l = 0; l < 2; ++l) {
    const double ab = foldMax(lanes[0][l], lanes[1][l]);
    const double cd = foldMax(lanes[2][l], lanes[3][l]);
    a[l] = foldMax(ab, cd);
  }
  const auto pairInto = [&](int64_t i) {
    a[0] = foldMax(a[0], x(i));
    a[1] = foldMax(a[1], x(i + 1));
  };
  walk.once(4, [&](int64_t i) {
    pairInto(i);
    pairInto(i + 2);
  });
  walk.once(2, pairInto);
  walk.once(1, [&](int64_t i) { a[0] = foldMax(a[0], x(i)); });
  store<double>(pMax, foldMax(a[1], a[0]));
}

extern "C" void ZVKS_VARIANT(ownzvksMax_32f)(const float* pSrc, int64_t len, float* pMax) {
  const auto x = [&](int64_t i) { return load<float>(pSrc + i); };
  float a[4];
  for (float& lane : a) lane = x(0);
  Walk walk(len);
  const auto group = [&](int64_t i) {
    for (int k = 0; k < 4; ++k) a[k] = foldMax(a[k], x(i + k));
  };
  const auto intoLane0 = [&](int64_t i) { a[0] = foldMax(a[0], x(i)); };
  const auto reduceLanes = [&] {
    const float t0 = foldMax(a[0], a[2]), t1 = foldMax(a[1], a[3]);
    a[0] = foldMax(t0, t1);
  };
  if (addressOf(pSrc) & 3) {
    walk.repeat(4, group);
  } else {
    const int64_t head = elementsToAlignment(pSrc, 16);
    walk.singles(head, intoLane0);
    if (walk.left() == 0) return store<float>(pMax, a[0]);
    if (addressOf(pSrc + walk.at()) & 16) {
      if (!walk.once(4, group)) {
        walk.repeat(1, intoLane0);
        return store<float>(pMax, a[0]);
      }
    }
    float lanes[4][4];
    for (auto& set : lanes)
      for (int k = 0; k < 4; ++k) set[k] = a[k];
    walk.repeat(16, [&](int64_t i) {
      for (int k = 0; k < 16; ++k) lanes[k / 4][k % 4] = foldMax(lanes[k / 4][k % 4], x(i + k));
    });
    for (int k = 0; k < 4; ++k) {
      const float ac = foldMax(lanes[0][k], lanes[2][k]);
      const float bd = foldMax(lanes[1][k], lanes[3][k]);
      a[k] = foldMax(ac, bd);
    }
    walk.repeat(4, group);
  }
  reduceLanes();
  walk.repeat(1, intoLane0);
  store<float>(pMax, a[0]);
}

extern "C" void ZVKS_VARIANT(ownzvksMin_32s_Kernel)(const int32_t* pSrc, int len, int32_t* pMin) {
  Extremes<int32_t> acc(load<int32_t>(pSrc));
  reduce(pSrc, len, acc);
  store<int32_t>(pMin, acc.lo);
}

extern "C" void ZVKS_VARIANT(ownzvksMax_32s_Kernel)(const int32_t* pSrc, int len, int32_t* pMax) {
  Extremes<int32_t> acc(load<int32_t>(pSrc));
  reduce(pSrc, len, acc);
  store<int32_t>(pMax, acc.hi);
}

extern "C" void ZVKS_VARIANT(ownzvksMaxIndex_32s)(const int32_t* pSrc, int len, int32_t* pMax, int32_t* pIndx) {
  Extremes<int32_t> acc(load<int32_t>(pSrc));
  reduce(pSrc, len, acc);
  store<int32_t>(pMax, acc.hi);
  store<int32_t>(pIndx, firstIndexOf(pSrc, len, acc.hi));
}
