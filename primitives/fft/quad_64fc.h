// quad_64fc.h: the AVX level's double-precision mid-order and block transforms, on the quad-split layout.
//
// Between passes four neighbouring elements take 64 bytes: their four real parts, then their four imaginary parts,
// at the bytes that the four occupy interleaved. A pass handles one such unit of every sub-block a step, with the
// twiddle records of four positions that the level's builder writes. From 2048 points on, the passes whose
// transforms fit into 1024 points run chunk by chunk before the rest sweep the whole array; the chunk order
// changes no bit, since those passes never reach across a chunk and every group reads its run from the start.
#pragma once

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

// Four doubles as two halves; the instructions that carry them out are the compiler's choice.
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
  // A unit of the quad-split layout: four real parts, then four imaginary parts.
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

// The reordering first pass into quad-split units: block b of R points takes x[s + l n/R], s = (entry R b / 4 of
// the bit-reversal table) / 2, and lands at elements R b .. R b + R - 1.
template <Dir D, int R>
void firstPassGatherQuad64fc(const double* x, double* w, int64_t n, const int32_t* bitRev) {
  const int64_t stride = n / R;
  for (int64_t b = 0; b < n / R; ++b) {
    const int64_t s = b == 0 ? 0 : bitRev[b * (R / 4)] / 2;
    Lanes<double, 1> in[R], out[R];
    if constexpr (R == 4) {
      for (int k = 0; k < 4; ++k) in[k] = loadElement64fc(x, s + residueOf<4>(k) * stride);
      butterfly4<D>(in, out);
    } else {
      for (int l = 0; l < 8; ++l) in[l] = loadElement64fc(x, s + l * stride);
      firstEightQuad64fc<D>(in, out);
    }
    for (int k = 0; k < R; ++k) storeQuadSplit64fc(w, R * b + k, out[k]);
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
