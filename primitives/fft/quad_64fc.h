// quad_64fc.h: the AVX level's double-precision mid-order and block transforms, on the quad-split layout.
//
// Between passes four neighbouring elements take 64 bytes: their four real parts, then their four imaginary parts,
// at the bytes that the four occupy interleaved. A pass handles one such unit of every sub-block a step, with the
// twiddle records of four positions that the level's builder writes. From 2048 points on, the passes whose
// transforms fit into 1024 points run chunk by chunk before the rest sweep the whole array; the chunk order
// changes no bit, since those passes never reach across a chunk and every group reads its run from the start.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "common/memory.h"
#include "common/simd.h"
#include "fft/butterfly.h"
#include "fft/lanes.h"
#include "fft/mid_order.h"
#include "fft/mid_order_64fc.h"
#include "fft/pass_plan.h"
#include "fft/passes.h"

namespace ZVKS_NS::fft {

#ifdef __AVX__
// Four doubles in one 256-bit register: the AVX level, the only one that builds these kernels for running.
struct F64x4 {
  __m256d v;
};
inline F64x4 operator+(F64x4 a, F64x4 b) { return {_mm256_add_pd(a.v, b.v)}; }
inline F64x4 operator-(F64x4 a, F64x4 b) { return {_mm256_sub_pd(a.v, b.v)}; }
inline F64x4 operator*(F64x4 a, F64x4 b) { return {_mm256_mul_pd(a.v, b.v)}; }

template <>
struct VecOf<double, 4> {
  using type = F64x4;
};

template <>
struct Io<double, 4> {
  using L = Lanes<double, 4>;
  // A unit of the quad-split layout: four real parts, then four imaginary parts.
  static L split(const double* p) { return {{_mm256_loadu_pd(p)}, {_mm256_loadu_pd(p + 4)}}; }
  static void storeSplit(double* p, L z) {
    _mm256_storeu_pd(p, z.re.v);
    _mm256_storeu_pd(p + 4, z.im.v);
  }
  static L interleaved(const double* p) {
    const __m256d a = _mm256_loadu_pd(p), b = _mm256_loadu_pd(p + 4);
    const __m256d lo = _mm256_permute2f128_pd(a, b, 0x20), hi = _mm256_permute2f128_pd(a, b, 0x31);
    return {{_mm256_unpacklo_pd(lo, hi)}, {_mm256_unpackhi_pd(lo, hi)}};
  }
  static void storeInterleaved(double* p, L z) {
    const __m256d lo = _mm256_unpacklo_pd(z.re.v, z.im.v), hi = _mm256_unpackhi_pd(z.re.v, z.im.v);
    _mm256_storeu_pd(p, _mm256_permute2f128_pd(lo, hi, 0x20));
    _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
  }
  static F64x4 splat(double x) { return {_mm256_set1_pd(x)}; }
  static F64x4 run(const double* p) { return {_mm256_loadu_pd(p)}; }
  static void storeRun(double* p, F64x4 x) { _mm256_storeu_pd(p, x.v); }
};
#else
// Four doubles as two halves on the levels below AVX, whose copies of these kernels no dispatch slot runs.
struct F64x4 {
  simd::F64x2 lo, hi;
};
inline F64x4 operator+(F64x4 a, F64x4 b) { return {a.lo + b.lo, a.hi + b.hi}; }
inline F64x4 operator-(F64x4 a, F64x4 b) { return {a.lo - b.lo, a.hi - b.hi}; }
inline F64x4 operator*(F64x4 a, F64x4 b) { return {a.lo * b.lo, a.hi * b.hi}; }

template <>
struct VecOf<double, 4> {
  using type = F64x4;
};

template <>
struct Io<double, 4> {
  using L = Lanes<double, 4>;
  using Pair = Io<double, 2>;
  static L split(const double* p) {
    return {{simd::loadF64x2(p), simd::loadF64x2(p + 2)}, {simd::loadF64x2(p + 4), simd::loadF64x2(p + 6)}};
  }
  static void storeSplit(double* p, L z) {
    simd::store(p, z.re.lo);
    simd::store(p + 2, z.re.hi);
    simd::store(p + 4, z.im.lo);
    simd::store(p + 6, z.im.hi);
  }
  static L interleaved(const double* p) {
    const Lanes<double, 2> lo = Pair::interleaved(p), hi = Pair::interleaved(p + 4);
    return {{lo.re, hi.re}, {lo.im, hi.im}};
  }
  static void storeInterleaved(double* p, L z) {
    Pair::storeInterleaved(p, Lanes<double, 2>{z.re.lo, z.im.lo});
    Pair::storeInterleaved(p + 4, Lanes<double, 2>{z.re.hi, z.im.hi});
  }
  static F64x4 splat(double x) { return {simd::splatF64x2(x), simd::splatF64x2(x)}; }
  static F64x4 run(const double* p) { return {simd::loadF64x2(p), simd::loadF64x2(p + 2)}; }
  static void storeRun(double* p, F64x4 x) {
    simd::store(p, x.lo);
    simd::store(p + 2, x.hi);
  }
};
#endif

// Points of the chunks that the first passes of a large transform keep to.
inline constexpr int64_t kQuadChunkPoints = 1024;

// Element e stored into a working array of quad-split units.
inline void storeQuadSplit64fc(double* w, int64_t e, Lanes<double, 1> z) {
  double* unit = w + 8 * (e / 4) + e % 4;
  store<double>(unit, z.re);
  store<double>(unit + 4, z.im);
}

// -i z, exactly.
inline Lanes<double, 1> minusI(Lanes<double, 1> z) { return {z.im, 0.0 - z.re}; }

// The 8-point transform of the AVX first pass, x[l] in natural order, with the eighth turns as products of c
// (one unit below sqrt(1/2)) with differences of inputs.
template <Dir D>
void firstEightQuad64fc(const Lanes<double, 1> (&x)[8], Lanes<double, 1> (&y)[8]) {
  using L1 = Lanes<double, 1>;
  const double c = kHalfRoot64fLow;
  const L1 a = x[0] + x[4], b = x[0] - x[4], e = x[6] + x[2], d = x[6] - x[2], f = x[1] + x[5], h = x[7] + x[3];
  const L1 p = x[1] - x[5], q = x[7] - x[3];
  const L1 u = {c * p.re, c * p.im}, z = {c * q.re, c * q.im};
  const L1 ae = a + e, hf = h + f, ad = a - e;
  y[0] = ae + hf;
  y[4] = ae - hf;
  const L1 t = minusI(h - f);
  const L1 v = z - u, w = z + u, y2 = b + w, y3 = b - w;
  const L1 r5 = minusI(v + d), r7 = minusI(v - d);
  if constexpr (D == Dir::forward) {
    y[2] = ad - t;
    y[6] = ad + t;
    y[1] = y2 - r5;
    y[7] = y2 + r5;
    y[3] = y3 - r7;
    y[5] = y3 + r7;
  } else {
    y[2] = ad + t;
    y[6] = ad - t;
    y[1] = y2 + r5;
    y[7] = y2 - r5;
    y[3] = y3 + r7;
    y[5] = y3 - r7;
  }
}

// The reordering first pass into quad-split units, reading only every fourth entry of the bit-reversal table:
// step i starts at j = 2 rev'(i) (entry 4i; rev' over log2 n - 4 bits) and takes the groups that start at
// elements 2j .. 2j + 3 (radix 4) or j, j + 1 (radix 8). Group r takes x[r + l n/R] and lands at the R elements
// from R rev(r), rev over log2(n/R) bits.
template <Dir D, int R>
void firstPassGatherQuad64fc(const double* x, double* w, int64_t n, const int32_t* bitRev) {
  const int64_t stride = n / R;
  constexpr int kGroups = R == 4 ? 4 : 2;
  // Where group j + l of step i lands, in elements past R i (radix 4) or 8 i (radix 8).
  const int64_t landing[4] = {0, n / 2, n / 4, 3 * n / 4};
  for (int64_t i = 0; i < n / 16; ++i) {
    const int64_t entry = i == 0 ? 0 : bitRev[4 * i];
    const int64_t first = R == 4 ? 2 * entry : entry;
    for (int l = 0; l < kGroups; ++l) {
      const int64_t r = first + l;
      Lanes<double, 1> in[R], out[R];
      if constexpr (R == 4) {
        for (int k = 0; k < 4; ++k) in[k] = loadElement64fc(x, r + residueOf<4>(k) * stride);
        butterfly4<D>(in, out);
      } else {
        for (int k = 0; k < 8; ++k) in[k] = loadElement64fc(x, r + k * stride);
        firstEightQuad64fc<D>(in, out);
      }
      const int64_t at = (R == 4 ? 4 : 8) * i + landing[l];
      for (int k = 0; k < R; ++k) storeQuadSplit64fc(w, at + k, out[k]);
    }
  }
}

// The first pass of bit-reversed data: every four neighbours are one 4-point butterfly in residue order. The four
// are read before they are written, so w may be x.
template <Dir D>
void firstPassReversedQuad64fc(const double* x, double* w, int64_t n) {
  for (int64_t b = 0; b < n; b += 4) {
    Lanes<double, 1> in[4], out[4];
    for (int k = 0; k < 4; ++k) in[k] = loadElement64fc(x, b + k);
    butterfly4<D>(in, out);
    for (int k = 0; k < 4; ++k) storeQuadSplit64fc(w, b + k, out[k]);
  }
}

// The passes of the AVX plan after the first on the working array, the last one into `last`: those that fit a
// chunk run chunk by chunk, each chunk reading their runs from the table's start.
template <Dir D, typename LastSink>
void quadPasses64fc(const PassPlan& plan, double* w, LastSink last, int64_t n, const double* twiddles) {
  const EighthConstants<double, 4> eighth{Io<double, 4>::splat(kHalfRoot64fLow),
                                          Io<double, 4>::splat(-kHalfRoot64fLow)};
  if (n <= kQuadChunkPoints) return runPlan<D, Eighth::multiplyThenSum>(plan, w, last, n, twiddles, eighth);
  PassPlan chunked = plan;
  chunked.count = 0;
  while (chunked.count < plan.count && plan.lengthAfter(chunked.count) <= kQuadChunkPoints) ++chunked.count;
  const double* rest = twiddles;
  for (int64_t c = 0; c < n; c += kQuadChunkPoints)
    rest = runPasses<D, Eighth::multiplyThenSum>(chunked, 0, plan.first, w + 2 * c, SplitSink<double, 4>{w + 2 * c},
                                                 kQuadChunkPoints, twiddles, eighth);
  runPasses<D, Eighth::multiplyThenSum>(plan, chunked.count, chunked.lengthAfter(chunked.count - 1), w, last, n, rest,
                                        eighth);
}

// The AVX transform of n >= 16 points, natural order in and out. `work` (16n bytes, 32-byte aligned) is touched only
// when dst is not a separate, 32-byte aligned array.
template <Dir D>
void midOrderQuad64fc(const double* src, double* dst, int64_t n, const double* twiddles, const int32_t* bitRev,
                      double* work) {
  const PassPlan plan = passPlan<double, Level::e9>(orderOf(n));
  double* w = (src != dst && isAligned(dst, 32)) ? dst : work;
  if (plan.first == 4)
    firstPassGatherQuad64fc<D, 4>(src, w, n, bitRev);
  else
    firstPassGatherQuad64fc<D, 8>(src, w, n, bitRev);
  quadPasses64fc<D>(plan, w, InterleavedSink<double, 4>{dst}, n, twiddles);
}

// The AVX block transform of 2^11 to 2^17 bit-reversed points in place; the result is interleaved or left in the
// quad-split layout. `work` (16n bytes, 32-byte aligned) serves when data is not 32-byte aligned.
template <Dir D>
void blockQuad64fc(double* data, int64_t n, const double* twiddles, double* work, bool interleavedResult) {
  const PassPlan plan = passPlan<double, Level::e9>(orderOf(n));
  double* w = isAligned(data, 32) ? data : work;
  firstPassReversedQuad64fc<D>(data, w, n);
  if (interleavedResult)
    quadPasses64fc<D>(plan, w, InterleavedSink<double, 4>{data}, n, twiddles);
  else
    quadPasses64fc<D>(plan, w, SplitSink<double, 4>{data}, n, twiddles);
}

}  // namespace ZVKS_NS::fft
