// split_64f.h: the double-precision transforms between split-format arrays (separate real and imaginary parts).
//
// The passes of the interleaved kernels on the units of `work`, which always holds them, with a split-format source
// and sink: pair-split units on the SSE levels, quad-split units with four-column twiddle records on the AVX level,
// whose passes up to 1024-point blocks run chunk by chunk from 2048 points. Each first pass names its eighth turn:
// the mid-order one multiplies first, like the twiddled passes, while the SSE levels' block kernels' first pass and
// the 8-point path sum first, like the interleaved first pass.
#pragma once

#include <cstdint>

#include "fft/butterfly.h"
#include "fft/mid_order_64fc.h"
#include "fft/pass_plan.h"
#include "fft/passes.h"

namespace ZVKS_NS::fft {

// A first-pass butterfly of R points whose operands are in residue order, turning eighths in form E.
template <Dir D, Eighth E, int R, int W>
void firstButterfly64(const Lanes<double, W> (&in)[R], Lanes<double, W> (&out)[R]) {
  if constexpr (R == 4)
    butterfly4<D>(in, out);
  else
    butterfly8<D, E>(in, out, Io<double, W>::splat(kHalfRoot64fLow), Io<double, W>::splat(-kHalfRoot64fLow));
}

// Element e stored into a working array of units of U points (U real parts, then their U imaginary parts): pairs
// on the SSE levels, quads on the AVX level.
template <int U>
void storeUnitSplit64(double* w, int64_t e, Lanes<double, 1> z) {
  double* unit = w + 2 * U * (e / U) + e % U;
  store<double>(unit, z.re);
  store<double>(unit + U, z.im);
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

// The AVX level's reordering first pass, four neighbouring sequences a step, one in each lane: step t starts at
// s = 4 rev(t) (twice entry 4t of the bit-reversal table for radix 4, half entry 2t for radix 8), and the
// sequence of lane l, s + l, becomes block t + rev2(l) n / (4R) of the quad-split working array. The step's
// outputs are transposed so that each block receives its own lane.
template <Dir D, int R>
void firstPassGatherQuads64(ReImSource<double, 4> x, double* w, int64_t n, const int32_t* bitRev) {
  using L4 = Lanes<double, 4>;
  constexpr int kRev2[4] = {0, 2, 1, 3};
  const int64_t steps = n / (4 * R), stride = n / R;
  for (int64_t t = 0; t < steps; ++t) {
    const int64_t s = t == 0 ? 0 : (R == 4 ? 2 * int64_t{bitRev[4 * t]} : bitRev[2 * t] / 2);
    L4 in[R], out[R];
    for (int k = 0; k < R; ++k) in[k] = x(s + residueOf<R>(k) * stride);
    firstButterfly64<D, Eighth::multiplyThenSum, R>(in, out);
    for (int q = 0; q < R; q += 4) {
      F64x4 re[4] = {out[q].re, out[q + 1].re, out[q + 2].re, out[q + 3].re};
      F64x4 im[4] = {out[q].im, out[q + 1].im, out[q + 2].im, out[q + 3].im};
      Io<double, 4>::transpose(re);
      Io<double, 4>::transpose(im);
      for (int l = 0; l < 4; ++l) Io<double, 4>::storeSplit(w + 2 * (R * (t + kRev2[l] * steps) + q), L4{re[l], im[l]});
    }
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

// The AVX level's passes on quads: passes [from, to) of `plan` over `points` points of `w`, within blocks of the
// length reached before pass `from`, all back into `w`. Returns the twiddles behind pass to - 1.
template <Dir D>
const double* quadPassRange64(const PassPlan& plan, int from, int to, double* w, int64_t points,
                              const double* twiddles) {
  const EighthConstants<double, 4> eighth{Io<double, 4>::splat(kHalfRoot64fLow),
                                          Io<double, 4>::splat(-kHalfRoot64fLow)};
  const SplitSink<double, 4> back{w};
  for (int i = from; i < to; ++i) {
    const int64_t length = plan.lengthAfter(i - 1);
    twiddles = plan.radix[i] == 4 ? radixPass<D, Eighth::multiplyThenSum, 4>(w, points, length, twiddles, back, eighth)
                                  : radixPass<D, Eighth::multiplyThenSum, 8>(w, points, length, twiddles, back, eighth);
  }
  return twiddles;
}

// The AVX level's transform after the first pass has filled the chunk at `chunk` points (firstPass(chunk, points)):
// chunk by chunk the first pass and the passes that fit a chunk, every chunk over the same twiddles; then the
// remaining passes over all n points, continuing the table, the last one into `last`.
template <Dir D, typename FirstPass, typename LastSink>
void quadTransform64(const PassPlan& plan, int c, FirstPass firstPass, double* w, LastSink last, int64_t n,
                     const double* twiddles) {
  const int chunked = chunkedPasses64(plan, c);
  const int64_t chunkPoints = chunked > 0 ? kChunkPoints64 : n;
  const double* outer = twiddles;
  for (int64_t chunk = 0; chunk < n; chunk += chunkPoints) {
    firstPass(chunk, chunkPoints);
    outer = quadPassRange64<D>(plan, 0, chunked, w + 2 * chunk, chunkPoints, twiddles);
  }
  outer = quadPassRange64<D>(plan, chunked, plan.count - 1, w, n, outer);
  const EighthConstants<double, 4> eighth{Io<double, 4>::splat(kHalfRoot64fLow),
                                          Io<double, 4>::splat(-kHalfRoot64fLow)};
  const int final = plan.count - 1;
  if (plan.radix[final] == 4)
    radixPass<D, Eighth::multiplyThenSum, 4>(w, n, plan.lengthAfter(final - 1), outer, last, eighth);
  else
    radixPass<D, Eighth::multiplyThenSum, 8>(w, n, plan.lengthAfter(final - 1), outer, last, eighth);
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
  const int c = orderOf(n);
  const PassPlan plan = passPlan<double, Lv>(c);
  if constexpr (Lv == Level::e9) {
    // The first pass gathers from the whole source, so it runs once, ahead of the chunks.
    const ReImSource<double, 4> quads{srcRe, srcIm};
    if (plan.first == 4)
      firstPassGatherQuads64<D, 4>(quads, work, n, bitRev);
    else
      firstPassGatherQuads64<D, 8>(quads, work, n, bitRev);
    quadTransform64<D>(
        plan, c, [](int64_t, int64_t) {}, work, out, n, twiddles);
    return;
  }
  if (plan.first == 4)
    firstPassGather64<D, Eighth::multiplyThenSum, 4, 2>(x, work, n, bitRev);
  else
    firstPassGather64<D, Eighth::multiplyThenSum, 8, 2>(x, work, n, bitRev);
  planPasses64<Lv, D>(plan, work, out, n, twiddles);
}

// The block transform of split-format arrays whose input is in bit-reversed order, in place, through `work`. On
// the AVX level each chunk is read, given its first pass and carried through the passes that fit it before the
// next is touched; its first pass turns eighths like the mid-order one, whose bits it then gives.
template <Level Lv, Dir D>
void block64f(double* dataRe, double* dataIm, int64_t n, const double* twiddles, double* work) {
  const int c = orderOf(n);
  const PassPlan plan = passPlan<double, Lv>(c);
  const ReImSink<double> out{dataRe, dataIm};
  if constexpr (Lv == Level::e9) {
    auto firstPass = [&](int64_t chunk, int64_t points) {
      const ReImSource<double, 1> x{dataRe + chunk, dataIm + chunk};
      if (plan.first == 4)
        firstPassReversed64<D, Eighth::multiplyThenSum, 4, 4>(x, work + 2 * chunk, points);
      else
        firstPassReversed64<D, Eighth::multiplyThenSum, 8, 4>(x, work + 2 * chunk, points);
    };
    quadTransform64<D>(plan, c, firstPass, work, out, n, twiddles);
    return;
  }
  const ReImSource<double, 1> x{dataRe, dataIm};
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
