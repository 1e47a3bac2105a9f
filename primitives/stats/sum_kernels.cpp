// sum_kernels.cpp: sums of complex 16-bit, double and single-precision vectors.
//
// The integer sum is exact. The floating-point sums add into named lanes in the order that defines their results;
// where that order depends on the address of the source, so do the results.
#include <cstdint>

#include "common/memory.h"
#include "stats/lanes.h"
#include "stats/reduction.h"
#include "stats/stats.h"
#include "stats/sum_kernels.h"

namespace ZVKS_NS {
namespace {

// An address with this bit set lies in the upper half of a 16-byte block: the head of the double sums.
constexpr uintptr_t kHalfBlockBit = 8;
// Floats summed in single precision before their partial sums are widened.
constexpr int kFloatBlock = 32768;

inline bool hasBits(const void* p, uintptr_t bits) { return (reinterpret_cast<uintptr_t>(p) & bits) != 0; }

struct SumComplex16s {
  static constexpr int width = 1;
  int64_t re = 0, im = 0;
  void element(Zvks16sc x) {
    re += x.re;
    im += x.im;
  }
};

inline DoublePair pairOf(double a, double b) { return DoublePair{{a, b}}; }

// Rounds of four pairs into A..D, combined as (A + C) + (B + D) or as the kernel says.
struct FourPairs {
  DoublePair a, b, c, d;
};

// The block routine: rounds of sixteen into four float lane sets, folded, then groups of four, a pair, a single.
inline void sumBlock(const float** position, int count, float* pair) {
  const float* p = *position;
  Float4 lanes[4];
  const auto four = [&](int64_t i) {
    return Float4{{load<float>(p + i), load<float>(p + i + 1), load<float>(p + i + 2), load<float>(p + i + 3)}};
  };
  Walk walk(count);
  walk.repeat(16, [&](int64_t i) {
    for (int k = 0; k < 4; ++k) lanes[k] += four(i + 4 * k);
  });
  Float4 total = (lanes[0] + lanes[2]) + (lanes[1] + lanes[3]);
  walk.repeat(4, [&](int64_t i) { total += four(i); });
  walk.once(2, [&](int64_t i) {
    total[0] += load<float>(p + i);
    total[1] += load<float>(p + i + 1);
  });
  walk.once(1, [&](int64_t i) { total[0] += load<float>(p + i); });
  store<float>(pair, total[0] + total[2]);
  store<float>(pair + 1, total[1] + total[3]);
  *position = p + count;
}

// The floats after the head go through the block routine in blocks of kFloatBlock; each pair of partial sums is
// widened into T. Returns T.
template <typename BlockFn>
inline DoublePair sumInBlocks(const float* p, int64_t count, BlockFn block, DoublePair t) {
  const float* position = p;
  int64_t left = count;
  do {
    const int n = left < kFloatBlock ? static_cast<int>(left) : kFloatBlock;
    float pair[2];
    block(&position, n, pair);
    t[0] += static_cast<double>(pair[0]);
    t[1] += static_cast<double>(pair[1]);
    left -= n;
  } while (left > 0);
  return t;
}

// The head of the block kernels: floats until the address has bits 2 and 3 clear.
inline int64_t blockHead(const float* p, int64_t count) {
  int64_t n = 0;
  while (n < count && hasBits(p + n, 0xC)) ++n;
  return n;
}

using BlockRoutine = void (*)(const float**, int, float*);

inline BlockRoutine blockRoutineFor(const float* p) {
  return isAligned(p, sizeof(float)) ? &ZVKS_VARIANT(ownzvksSumBlock_32f)
                                     : &ZVKS_VARIANT(ownzvksSumBlock_32f_Unaligned);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksSum_16sc64fc)(const Zvks16sc* pSrc, Zvks64fc* pSum, int len) {
  SumComplex16s acc;
  reduce(pSrc, len, acc);
  store<Zvks64fc>(pSum, Zvks64fc{static_cast<double>(acc.re), static_cast<double>(acc.im)});
}

extern "C" void ZVKS_VARIANT(ownzvksScale_64fc32sc_Sfs)(const Zvks64fc* pValue, Zvks32sc* pDst, int scaleFactor) {
  const auto value = load<Zvks64fc>(pValue);
  const Zvks32sc scaled{ZVKS_VARIANT(ownzvksScale_64f32s_Sfs)(&value.re, scaleFactor),
                        ZVKS_VARIANT(ownzvksScale_64f32s_Sfs)(&value.im, scaleFactor)};
  store<Zvks32sc>(pDst, scaled);
}

extern "C" void ZVKS_VARIANT(ownzvksSum_64f)(const double* pSrc, int len, double* pSum) {
  const auto x = [&](int64_t i) { return load<double>(pSrc + i); };
  FourPairs acc;
  Walk walk(len);
  if (hasBits(pSrc, kHalfBlockBit)) {
    // The lane takes the element (a lone -0.0 stays -0.0).
    walk.once(1, [&](int64_t i) { acc.a[0] = x(i); });
    if (walk.left() == 0) return store<double>(pSum, x(0));
  }
  walk.repeat(8, [&](int64_t i) {
    acc.a += pairOf(x(i), x(i + 1));
    acc.b += pairOf(x(i + 2), x(i + 3));
    acc.c += pairOf(x(i + 4), x(i + 5));
    acc.d += pairOf(x(i + 6), x(i + 7));
  });
  DoublePair a = acc.a + acc.b;
  a += acc.c + acc.d;
  walk.once(4, [&](int64_t i) {
    a += pairOf(x(i), x(i + 1));
    a += pairOf(x(i + 2), x(i + 3));
  });
  walk.once(2, [&](int64_t i) { a += pairOf(x(i), x(i + 1)); });
  walk.once(1, [&](int64_t i) { a[0] += x(i); });
  store<double>(pSum, a[1] + a[0]);
}

extern "C" void ZVKS_VARIANT(ownzvksSum_64fc)(const Zvks64fc* pSrc, int len, Zvks64fc* pSum) {
  // The vector as doubles; with the shift, pair k is (imaginary part k, real part k + 1).
  const auto* d = reinterpret_cast<const double*>(pSrc);
  const bool shifted = hasBits(pSrc, kHalfBlockBit);
  const double* pairs = shifted ? d + 1 : d;
  const auto pair = [&](int64_t k) { return pairOf(load<double>(pairs + 2 * k), load<double>(pairs + 2 * k + 1)); };
  DoublePair a;
  if (shifted) a[1] = load<double>(d);
  Walk walk(shifted ? len - 1 : len);
  if (!isAligned(pairs, 16)) {
    walk.repeat(1, [&](int64_t k) { a += pair(k); });
  } else {
    FourPairs acc{a, {}, {}, {}};
    walk.repeat(4, [&](int64_t k) {
      acc.a += pair(k);
      acc.b += pair(k + 1);
      acc.c += pair(k + 2);
      acc.d += pair(k + 3);
    });
    a = (acc.a + acc.c) + (acc.b + acc.d);
    walk.once(2, [&](int64_t k) {
      a += pair(k);
      a += pair(k + 1);
    });
    walk.once(1, [&](int64_t k) { a += pair(k); });
  }
  if (!shifted) return store<Zvks64fc>(pSum, Zvks64fc{a[0], a[1]});
  a[0] += load<double>(d + 2 * int64_t{len} - 1);
  store<Zvks64fc>(pSum, Zvks64fc{a[1], a[0]});
}

extern "C" void ZVKS_VARIANT(ownzvksSum_32f64f_Widen)(const float* pSrc, int64_t len, double* pSum) {
  const auto x = [&](int64_t i) { return static_cast<double>(load<float>(pSrc + i)); };
  FourPairs acc;
  Walk walk(len);
  if (hasBits(pSrc, 0x4)) {
    walk.singles(1, [&](int64_t i) { acc.a[0] += x(i); });
    if (walk.left() == 0) return store<double>(pSum, acc.a[0]);
  }
  walk.repeat(8, [&](int64_t i) {
    acc.a += pairOf(x(i), x(i + 1));
    acc.b += pairOf(x(i + 2), x(i + 3));
    acc.c += pairOf(x(i + 4), x(i + 5));
    acc.d += pairOf(x(i + 6), x(i + 7));
  });
  DoublePair a = acc.a + acc.c, b = acc.b + acc.d;
  walk.once(4, [&](int64_t i) {
    a += pairOf(x(i), x(i + 1));
    b += pairOf(x(i + 2), x(i + 3));
  });
  walk.once(2, [&](int64_t i) { a += pairOf(x(i), x(i + 1)); });
  walk.once(1, [&](int64_t i) { a[0] += x(i); });
  a += b;
  store<double>(pSum, a[0] + a[1]);
}

extern "C" void ZVKS_VARIANT(ownzvksSum_32fc64fc_Widen)(const Zvks32fc* pSrc, int64_t len, Zvks64fc* pSum) {
  const auto e = [&](int64_t i) {
    const auto z = load<Zvks32fc>(pSrc + i);
    return pairOf(z.re, z.im);
  };
  FourPairs acc;
  Walk walk(len);
  walk.repeat(4, [&](int64_t i) {
    acc.a += e(i);
    acc.b += e(i + 1);
    acc.c += e(i + 2);
    acc.d += e(i + 3);
  });
  DoublePair a = acc.a + acc.c, b = acc.b + acc.d;
  walk.once(2, [&](int64_t i) {
    a += e(i);
    b += e(i + 1);
  });
  walk.once(1, [&](int64_t i) { a += e(i); });
  a += b;
  store<Zvks64fc>(pSum, Zvks64fc{a[0], a[1]});
}

extern "C" void ZVKS_VARIANT(ownzvksSumBlock_32f)(const float** pPosition, int count, float* pPair) {
  sumBlock(pPosition, count, pPair);
}

extern "C" void ZVKS_VARIANT(ownzvksSumBlock_32f_Unaligned)(const float** pPosition, int count, float* pPair) {
  sumBlock(pPosition, count, pPair);
}

extern "C" void ZVKS_VARIANT(ownzvksSum_32f64f_Blocks)(const float* pSrc, int len, double* pSum) {
  const BlockRoutine block = blockRoutineFor(pSrc);
  DoublePair t;
  const int64_t head = blockHead(pSrc, len);
  for (int64_t i = 0; i < head; ++i) t[0] += static_cast<double>(load<float>(pSrc + i));
  if (head < len) t = sumInBlocks(pSrc + head, len - head, block, t);
  store<double>(pSum, t[0] + t[1]);
}

extern "C" void ZVKS_VARIANT(ownzvksSum_32fc64fc_Blocks)(const Zvks32fc* pSrc, int len, Zvks64fc* pSum) {
  // The 2 * len floats of the vector, which need 64 bits to count.
  const auto* p = reinterpret_cast<const float*>(pSrc);
  const int64_t floats = 2 * int64_t{len};
  const BlockRoutine block = blockRoutineFor(p);
  DoublePair t;
  // Each head float goes into lane 0 and the lanes swap, so the lanes keep facing the parts of the next float.
  const int64_t head = blockHead(p, floats);
  for (int64_t i = 0; i < head; ++i) {
    t[0] += static_cast<double>(load<float>(p + i));
    t = pairOf(t[1], t[0]);
  }
  if (head < floats) t = sumInBlocks(p + head, floats - head, block, t);
  if (head % 2 != 0) t = pairOf(t[1], t[0]);
  store<Zvks64fc>(pSum, Zvks64fc{t[0], t[1]});
}
