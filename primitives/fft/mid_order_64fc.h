// mid_order_64fc.h: the double-precision mid-order complex transform, natural order in and out.
//
// The first pass gathers the source through the bit-reversal table into blocks of 4 or 8 points (no twiddles, the
// eighth turn summed first); the passes of the plan follow on pair-split units of the working array (twiddled, the
// eighth turn multiplied first); the last one writes the destination interleaved. The working array is the
// destination when that is a separate, 16-byte aligned array, else the caller's work.
#pragma once

#include <cstdint>

#include "common/memory.h"
#include "fft/butterfly.h"
#include "fft/mid_order.h"
#include "fft/pass_plan.h"
#include "fft/passes.h"

namespace ZVKS_NS::fft {

// sqrt(1/2) of the double kernels' passes: one ulp below the nearest double (0x3FE6A09E667F3BCC).
inline constexpr double kHalfRoot64fLow = 0.70710678118654746;

// Element e of a complex double array at any alignment.
inline Lanes<double, 1> loadElement64fc(const double* x, int64_t e) {
  return {load<double>(x + 2 * e), load<double>(x + 2 * e + 1)};
}

// Element e stored into a working array of pair-split units (re[2p], re[2p+1], im[2p], im[2p+1]).
inline void storePairSplit64fc(double* w, int64_t e, Lanes<double, 1> z) {
  double* unit = w + 4 * (e / 2) + e % 2;
  store<double>(unit, z.re);
  store<double>(unit + 2, z.im);
}

// A first-pass butterfly of R points whose operands are in residue order.
template <Dir D, int R>
void firstButterfly64fc(const Lanes<double, 1> (&in)[R], Lanes<double, 1> (&out)[R]) {
  if constexpr (R == 4) {
    butterfly4<D>(in, out);
  } else {
    butterfly8<D, Eighth::sumThenMultiply>(in, out, kHalfRoot64fLow, -kHalfRoot64fLow);
  }
}

// The reordering first pass: block b of R points takes x[s + r n/R] for residue r, s = (entry R b / 4 of the
// bit-reversal table) / 2. With a source spacing, point t of the sequence is element spacing * t of x (the
// stride-8 source of the decimation-by-8 path).
template <Dir D, int R>
void firstPassGather64fc(const double* x, double* w, int64_t n, const int32_t* bitRev, int64_t spacing = 1) {
  const int64_t stride = n / R;
  for (int64_t b = 0; b < n / R; ++b) {
    const int64_t s = b == 0 ? 0 : bitRev[b * (R / 4)] / 2;
    Lanes<double, 1> in[R], out[R];
    for (int k = 0; k < R; ++k) in[k] = loadElement64fc(x, spacing * (s + residueOf<R>(k) * stride));
    firstButterfly64fc<D, R>(in, out);
    for (int k = 0; k < R; ++k) storePairSplit64fc(w, R * b + k, out[k]);
  }
}

// The 8-point path: both 4-point halves and the eighth turns of one butterfly; all points are read first.
template <Dir D>
void eightPoint64fc(const double* x, double* y) {
  Lanes<double, 1> in[8], out[8];
  for (int k = 0; k < 8; ++k) in[k] = loadElement64fc(x, residueOf<8>(k));
  firstButterfly64fc<D, 8>(in, out);
  for (int k = 0; k < 8; ++k) {
    store<double>(y + 2 * k, out[k].re);
    store<double>(y + 2 * k + 1, out[k].im);
  }
}

// The forward or inverse transform of n = 8 or n >= 16 points at level Lv, with the twiddle table of the level's
// plan. `work` (16n bytes, 16-byte aligned) is touched only when dst cannot be the working array.
template <Level Lv, Dir D>
void midOrder64fc(const double* src, double* dst, int64_t n, const double* twiddles, const int32_t* bitRev,
                  double* work) {
  if (n == 8) return eightPoint64fc<D>(src, dst);
  const PassPlan plan = passPlan<double, Lv>(orderOf(n));
  double* w = (src != dst && isAligned(dst, 16)) ? dst : work;
  if (plan.first == 4)
    firstPassGather64fc<D, 4>(src, w, n, bitRev);
  else
    firstPassGather64fc<D, 8>(src, w, n, bitRev);
  const EighthConstants<double, 2> eighth{Io<double, 2>::splat(kHalfRoot64fLow),
                                          Io<double, 2>::splat(-kHalfRoot64fLow)};
  runPlan<D, Eighth::multiplyThenSum>(plan, w, InterleavedSink<double, 2>{dst}, n, twiddles, eighth);
}

// The first pass of data already in bit-reversed order: each run of eight elements is one 8-point butterfly in
// residue order, the eighth turn summed first. All eight are read before any is written, so w may be x.
template <Dir D>
void firstPassReversed64fc(const double* x, double* w, int64_t n) {
  for (int64_t b = 0; b < n; b += 8) {
    Lanes<double, 1> in[8], out[8];
    for (int k = 0; k < 8; ++k) in[k] = loadElement64fc(x, b + k);
    firstButterfly64fc<D, 8>(in, out);
    for (int k = 0; k < 8; ++k) storePairSplit64fc(w, b + k, out[k]);
  }
}

// The block transform of n >= 128 points whose input is in bit-reversed order, in place; the result is interleaved
// (interleavedResult) or left in the pair-split layout. Every pass turns its eighths sum first. `work` (16n bytes,
// 16-byte aligned) serves when data is not 16-byte aligned.
template <Level Lv, Dir D>
void block64fc(double* data, int64_t n, const double* twiddles, double* work, bool interleavedResult) {
  const PassPlan plan = passPlan<double, Lv>(orderOf(n));
  double* w = isAligned(data, 16) ? data : work;
  firstPassReversed64fc<D>(data, w, n);
  const EighthConstants<double, 2> eighth{Io<double, 2>::splat(kHalfRoot64fLow),
                                          Io<double, 2>::splat(-kHalfRoot64fLow)};
  if (interleavedResult)
    runPlan<D, Eighth::sumThenMultiply>(plan, w, InterleavedSink<double, 2>{data}, n, twiddles, eighth);
  else
    runPlan<D, Eighth::sumThenMultiply>(plan, w, SplitSink<double, 2>{data}, n, twiddles, eighth);
}

// Decimation-by-8 sub-transforms: the transforms of the two neighbouring residues of an n x 8 matrix (element t of
// residue r at x[8t + r]), each of n points into dst (residue 0 first) in the pair-split layout, with the level's
// plan. `work` (2n elements) serves when dst is not a separate, 16-byte aligned array.
template <Level Lv, Dir D>
void sub8Pair64fc(const double* x, double* dst, int64_t n, const double* twiddles, const int32_t* bitRev,
                  double* work) {
  const PassPlan plan = passPlan<double, Lv>(orderOf(n));
  double* t = (x != dst && isAligned(dst, 16)) ? dst : work;
  const EighthConstants<double, 2> eighth{Io<double, 2>::splat(kHalfRoot64fLow),
                                          Io<double, 2>::splat(-kHalfRoot64fLow)};
  for (int r = 0; r < 2; ++r) {
    double* half = t + 2 * r * n;
    if (plan.first == 4)
      firstPassGather64fc<D, 4>(x + 2 * r, half, n, bitRev, 8);
    else
      firstPassGather64fc<D, 8>(x + 2 * r, half, n, bitRev, 8);
    runPlan<D, Eighth::multiplyThenSum>(plan, half, SplitSink<double, 2>{dst + 2 * r * n}, n, twiddles, eighth);
  }
}

// The final twiddled radix-8 pass over eight sub-results (pair-split, sub-result r at 2 r len doubles of src):
// columns j0 .. j0 + count - 1 of every output block s go to dst[j + s len] interleaved. Every step reads its eight
// units before it writes, so src may be dst.
template <Dir D>
void radix8Final64fc(const double* src, double* dst, int64_t len, int64_t count, const double* twiddles) {
  using L2 = Lanes<double, 2>;
  const EighthConstants<double, 2> eighth{Io<double, 2>::splat(kHalfRoot64fLow),
                                          Io<double, 2>::splat(-kHalfRoot64fLow)};
  for (int64_t j = 0; j < count; j += 2, twiddles += 28) {
    L2 in[8], out[8];
    for (int slot = 0; slot < 8; ++slot) {
      const int r = residueOf<8>(slot);
      const L2 y = Io<double, 2>::split(src + 2 * (r * len + j));
      in[slot] = r == 0 ? y : twiddle<D>(y, Io<double, 2>::split(twiddles + 4 * (r - 1)));
    }
    butterfly8<D, Eighth::multiplyThenSum>(in, out, eighth.r, eighth.negR);
    for (int s = 0; s < 8; ++s) Io<double, 2>::storeInterleaved(dst + 2 * (j + s * len), out[s]);
  }
}

}  // namespace ZVKS_NS::fft
