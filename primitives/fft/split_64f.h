// split_64f.h: the double-precision transforms between split-format arrays (separate real and imaginary parts).
//
// The passes of the interleaved kernels on the units of `work`, which always holds them, with a split-format source
// and sink: pair-split units on the SSE levels, and on the AVX level the quad-split units and chunked passes of its
// interleaved kernels. Each first pass names its eighth turn: the mid-order one multiplies first, like the twiddled
// passes, while the SSE levels' block kernels' first pass and the 8-point path sum first, like the interleaved
// first pass.
#pragma once

#include <cstdint>

#include "fft/butterfly.h"
#include "fft/mid_order_64fc.h"
#include "fft/pass_plan.h"
#include "fft/passes.h"
#include "fft/quad_64fc.h"

namespace ZVKS_NS::fft {

// A first-pass butterfly of R points whose operands are in residue order, turning eighths in form E.
template <Dir D, Eighth E, int R>
void firstButterfly64(const Lanes<double, 1> (&in)[R], Lanes<double, 1> (&out)[R]) {
  if constexpr (R == 4)
    butterfly4<D>(in, out);
  else
    butterfly8<D, E>(in, out, kHalfRoot64fLow, -kHalfRoot64fLow);
}

// Element e stored into a working array of units of U points (U real parts, then their U imaginary parts): pairs
// on the SSE levels, quads on the AVX level.
template <int U>
void storeUnitSplit64(double* w, int64_t e, Lanes<double, 1> z) {
  if constexpr (U == 2)
    storePairSplit64fc(w, e, z);
  else
    storeQuadSplit64fc(w, e, z);
}

// The reordering first pass: block b of R points takes x[s + r n/R] for residue r, s = (entry R b / 4 of the
// bit-reversal table) / 2. `x` yields single elements.
template <Dir D, Eighth E, int R, int U, typename Source>
void firstPassGather64(Source x, double* w, int64_t n, const int32_t* bitRev) {
  const int64_t stride = n / R;
  for (int64_t b = 0; b < n / R; ++b) {
    const int64_t s = b == 0 ? 0 : bitRev[b * (R / 4)] / 2;
    Lanes<double, 1> in[R], out[R];
    for (int k = 0; k < R; ++k) in[k] = x(s + residueOf<R>(k) * stride);
    firstButterfly64<D, E, R>(in, out);
    for (int k = 0; k < R; ++k) storeUnitSplit64<U>(w, R * b + k, out[k]);
  }
}

// The first pass of data already in bit-reversed order: block b of R points takes elements R b .. R b + R - 1,
// which are its butterfly's operands in residue order.
template <Dir D, Eighth E, int R, int U, typename Source>
void firstPassReversed64(Source x, double* w, int64_t n) {
  for (int64_t b = 0; b < n / R; ++b) {
    Lanes<double, 1> in[R], out[R];
    for (int k = 0; k < R; ++k) in[k] = x(R * b + k);
    firstButterfly64<D, E, R>(in, out);
    for (int k = 0; k < R; ++k) storeUnitSplit64<U>(w, R * b + k, out[k]);
  }
}

// The passes of the level's plan after the first, in `w`, the last one into `last`.
template <Level Lv, Dir D, typename LastSink>
void planPasses64(const PassPlan& plan, double* w, LastSink last, int64_t n, const double* twiddles) {
  const EighthConstants<double, 2> eighth{Io<double, 2>::splat(kHalfRoot64fLow),
                                          Io<double, 2>::splat(-kHalfRoot64fLow)};
  runPlan<D, Eighth::multiplyThenSum>(plan, w, last, n, twiddles, eighth);
}

// The transform of n = 8 or n >= 16 points between split-format arrays, natural order in and out; dst may be src.
// work: 16n bytes, 16-byte aligned (32 on the AVX level); the 8-point path reads neither work nor the tables.
template <Level Lv, Dir D>
void midOrder64f(const double* srcRe, const double* srcIm, double* dstRe, double* dstIm, int64_t n,
                 const double* twiddles, const int32_t* bitRev, double* work) {
  const ReImSource<double, 1> x{srcRe, srcIm};
  const ReImSink<double> out{dstRe, dstIm};
  if (n == 8) {
    Lanes<double, 1> in[8], y[8];
    for (int k = 0; k < 8; ++k) in[k] = x(residueOf<8>(k));
    firstButterfly64<D, Eighth::sumThenMultiply, 8>(in, y);
    for (int k = 0; k < 8; ++k) out(k, y[k]);
    return;
  }
  const PassPlan plan = passPlan<double, Lv>(orderOf(n));
  if constexpr (Lv == Level::e9) {
    if (plan.first == 4)
      firstPassGather64<D, Eighth::multiplyThenSum, 4, 4>(x, work, n, bitRev);
    else
      firstPassGather64<D, Eighth::multiplyThenSum, 8, 4>(x, work, n, bitRev);
    quadPasses64fc<D>(plan, work, out, n, twiddles);
    return;
  }
  if (plan.first == 4)
    firstPassGather64<D, Eighth::multiplyThenSum, 4, 2>(x, work, n, bitRev);
  else
    firstPassGather64<D, Eighth::multiplyThenSum, 8, 2>(x, work, n, bitRev);
  planPasses64<Lv, D>(plan, work, out, n, twiddles);
}

// The block transform of split-format arrays whose input is in bit-reversed order, in place, through `work`. The
// AVX level's first pass is radix 4, so its results are the mid-order kernel's bits.
template <Level Lv, Dir D>
void block64f(double* dataRe, double* dataIm, int64_t n, const double* twiddles, double* work) {
  const ReImSource<double, 1> x{dataRe, dataIm};
  const ReImSink<double> out{dataRe, dataIm};
  const PassPlan plan = passPlan<double, Lv>(orderOf(n));
  if constexpr (Lv == Level::e9) {
    firstPassReversed64<D, Eighth::multiplyThenSum, 4, 4>(x, work, n);
    quadPasses64fc<D>(plan, work, out, n, twiddles);
    return;
  }
  if (plan.first == 4)
    firstPassReversed64<D, Eighth::sumThenMultiply, 4, 2>(x, work, n);
  else
    firstPassReversed64<D, Eighth::sumThenMultiply, 8, 2>(x, work, n);
  planPasses64<Lv, D>(plan, work, out, n, twiddles);
}

// Decimation-by-8 sub-transforms of two neighbouring stride-8 sequences at once, one in each lane: lane l takes
// x[8m + l], m < n, from the split-format arrays; the even sequence's transform goes to dst, the odd one's 2n
// doubles further, both in pair-split units. The first pass turns eighths products first; the passes of the
// slot-2/4 plan follow in place.
template <Dir D, int R>
void sub8FirstPass64(const double* re, const double* im, double* dst, int64_t n, const int32_t* bitRev) {
  using L2 = Lanes<double, 2>;
  const Vec<double, 2> r = Io<double, 2>::splat(kHalfRoot64fLow), negR = Io<double, 2>::splat(-kHalfRoot64fLow);
  const int64_t stride = n / R;
  for (int64_t b = 0; b < n / R; ++b) {
    const int64_t s = b == 0 ? 0 : bitRev[b * (R / 4)] / 2;
    L2 in[R], out[R];
    for (int k = 0; k < R; ++k) {
      const int64_t e = 8 * (s + residueOf<R>(k) * stride);
      in[k] = {Io<double, 2>::run(re + e), Io<double, 2>::run(im + e)};
    }
    if constexpr (R == 4)
      butterfly4<D>(in, out);
    else
      butterfly8<D, Eighth::multiplyThenSum>(in, out, r, negR);
    // Outputs p and p + 1 of a lane form one unit of that lane's transform.
    for (int p = 0; p < R; p += 2) {
      simd::F64x2 parts[2] = {out[p].re, out[p + 1].re}, imags[2] = {out[p].im, out[p + 1].im};
      Io<double, 2>::transpose(parts);
      Io<double, 2>::transpose(imags);
      for (int lane = 0; lane < 2; ++lane)
        Io<double, 2>::storeSplit(dst + 2 * (lane * n + R * b + p), L2{parts[lane], imags[lane]});
    }
  }
}

template <Dir D>
void sub8Pair64f(const double* re, const double* im, double* dst, int64_t n, const double* twiddles,
                 const int32_t* bitRev) {
  const PassPlan plan = passPlan<double, Level::u8>(orderOf(n));
  if (plan.first == 4)
    sub8FirstPass64<D, 4>(re, im, dst, n, bitRev);
  else
    sub8FirstPass64<D, 8>(re, im, dst, n, bitRev);
  for (int lane = 0; lane < 2; ++lane)
    planPasses64<Level::u8, D>(plan, dst + 2 * lane * n, SplitSink<double, 2>{dst + 2 * lane * n}, n, twiddles);
}

// The final radix-8 pass of N = 8n points over `count` columns from the column that src, dst and twiddles point at.
template <Dir D>
void radix8Final64f(const double* src, double* dstRe, double* dstIm, int64_t n, int64_t count, const double* twiddles) {
  radix8Final<D>(
      src, ReImSink<double>{dstRe, dstIm}, n, count, twiddles,
      EighthConstants<double, 2>{Io<double, 2>::splat(kHalfRoot64fLow), Io<double, 2>::splat(-kHalfRoot64fLow)});
}

}  // namespace ZVKS_NS::fft
