// mid_order.h: the single-precision mid-order complex transform, natural order in and out.
//
// The first pass gathers the source in bit-reversed quad order and applies the radix-4 butterfly (no twiddles);
// the passes of the level's plan follow in the working array; the last one writes the destination interleaved.
// The working array is the destination when that is a separate, 16-byte aligned array, else the caller's work.
#pragma once

#include <cstdint>

#include "common/memory.h"
#include "fft/butterfly.h"
#include "fft/pass_plan.h"
#include "fft/passes.h"

namespace ZVKS_NS::fft {

// sqrt(1/2) of the single-precision interleaved kernels: one ulp above the nearest float (0x3F3504F4).
inline constexpr float kHalfRoot32fHigh = 0.707106829f;

inline constexpr int orderOf(int64_t n) { return 63 - __builtin_clzll(static_cast<uint64_t>(n)); }

// Reordering radix-4 first pass of n >= 16 points into the working array. Quad b takes the four points
// x[s + k n/4], s = rev(c - 2, b). Step t gathers four consecutive positions s = 4 rev(c - 4, t) + l, l = 0 .. 3
// (entry 4t of the bit-reversal table is half their start), whose quads are rev(2, l) n/16 + t. `x` yields four
// consecutive elements of the source.
template <Dir D, typename Source>
void firstPassGather32(Source x, float* work, int64_t n, const int32_t* bitRev) {
  using L4 = Lanes<float, 4>;
  constexpr int kResidue[4] = {0, 2, 1, 3};
  const int64_t quarter = n / 4, sixteenth = n / 16;
  for (int64_t t = 0; t < sixteenth; ++t) {
    const int64_t s = t == 0 ? 0 : 2 * int64_t{bitRev[4 * t]};
    // Lanes: positions s .. s + 3; butterfly operands in residue order (0, 2, 1, 3) of n/4.
    L4 in[4], out[4];
    for (int k = 0; k < 4; ++k) in[k] = x(s + kResidue[k] * quarter);
    butterfly4<D>(in, out);
    simd::F32x4 re[4] = {out[0].re, out[1].re, out[2].re, out[3].re};
    simd::F32x4 im[4] = {out[0].im, out[1].im, out[2].im, out[3].im};
    Io<float, 4>::transpose(re);
    Io<float, 4>::transpose(im);
    for (int l = 0; l < 4; ++l) Io<float, 4>::storeSplit(work + 8 * (kResidue[l] * sixteenth + t), L4{re[l], im[l]});
  }
}

template <Dir D>
void firstPassGather32fc(const float* x, float* work, int64_t n, const int32_t* bitRev) {
  firstPassGather32<D>(InterleavedSource<float, 4>{x}, work, n, bitRev);
}

// First pass of data already in bit-reversed order: quad b takes elements 4b .. 4b + 3 as its butterfly's
// operands in residue order. Four quads a step, read before they are written, so work may be the data itself.
template <Dir D, typename Source>
void firstPassReversed32(Source x, float* work, int64_t n) {
  using L4 = Lanes<float, 4>;
  for (int64_t b = 0; b < n / 4; b += 4) {
    simd::F32x4 re[4], im[4];
    for (int j = 0; j < 4; ++j) {
      const L4 quad = x(4 * (b + j));
      re[j] = quad.re;
      im[j] = quad.im;
    }
    Io<float, 4>::transpose(re);
    Io<float, 4>::transpose(im);
    L4 in[4] = {{re[0], im[0]}, {re[1], im[1]}, {re[2], im[2]}, {re[3], im[3]}}, out[4];
    butterfly4<D>(in, out);
    simd::F32x4 ore[4] = {out[0].re, out[1].re, out[2].re, out[3].re};
    simd::F32x4 oim[4] = {out[0].im, out[1].im, out[2].im, out[3].im};
    Io<float, 4>::transpose(ore);
    Io<float, 4>::transpose(oim);
    for (int j = 0; j < 4; ++j) Io<float, 4>::storeSplit(work + 8 * (b + j), L4{ore[j], oim[j]});
  }
}

template <Dir D>
void firstPassReversed32fc(const float* x, float* work, int64_t n) {
  firstPassReversed32<D>(InterleavedSource<float, 4>{x}, work, n);
}

// The block transform of n >= 64 points whose input is in bit-reversed order, in place; the result is interleaved
// (interleavedResult) or left in the quad-split layout. `work` serves when data is not 16-byte aligned.
template <Level Lv, Dir D>
void block32fc(float* data, int64_t n, const float* twiddles, float* work, bool interleavedResult) {
  const EighthConstants<float, 4> eighth{simd::splatF32x4(kHalfRoot32fHigh), simd::splatF32x4(-kHalfRoot32fHigh)};
  const PassPlan plan = passPlan<float, Lv>(orderOf(n));
  if constexpr (Lv == Level::e9) {
    float* w = isAligned(data, 32) ? data : work;
    firstPassReversed32fc<D>(data, w, n);
    if (interleavedResult)
      octetPasses<D>(plan, w, InterleavedSink<float, 8>{data}, n, twiddles);
    else
      octetPasses<D>(plan, w, SplitSink<float, 8>{data}, n, twiddles);
    return;
  }
  float* w = isAligned(data, 16) ? data : work;
  firstPassReversed32fc<D>(data, w, n);
  if (interleavedResult)
    runPlan<D, Eighth::multiplyThenSum>(plan, w, InterleavedSink<float, 4>{data}, n, twiddles, eighth);
  else
    runPlan<D, Eighth::multiplyThenSum>(plan, w, SplitSink<float, 4>{data}, n, twiddles, eighth);
}

// The 8-point path: two 4-point transforms and the constant eighth roots, every product formed. All eight points
// are read before the first result is written, so the path runs in place.
template <Dir D, typename Source, typename Sink>
void eightPoint32(Source x, Sink y) {
  using L1 = Lanes<float, 1>;
  L1 even[4], odd[4], e[4], o[4];
  for (int k = 0; k < 4; ++k) {
    even[k] = x(2 * ((k & 1) * 2 + (k >> 1)));
    odd[k] = x(1 + 2 * ((k & 1) * 2 + (k >> 1)));
  }
  butterfly4<D>(even, e);
  butterfly4<D>(odd, o);
  const float r = kHalfRoot32fHigh, zero = 0.0f;
  const L1 roots[4] = {{1.0f, zero}, {r, -r}, {zero, -1.0f}, {-r, -r}};
  L1 out[8];
  for (int k = 0; k < 4; ++k) {
    const L1 turned = twiddle<D>(o[k], roots[k]);
    out[k] = e[k] + turned;
    out[k + 4] = e[k] - turned;
  }
  for (int k = 0; k < 8; ++k) y(k, out[k]);
}

template <Dir D>
void eightPoint32fc(const float* x, float* y) {
  eightPoint32<D>(InterleavedSource<float, 1>{x}, InterleavedSink<float, 1>{y});
}

// The AVX level's passes after the first: the radix-4 pass to 16 on quads, written as octets, then the rest of
// the plan on octets (eight columns a twiddle group).
template <Dir D, typename LastSink>
void octetPasses(const PassPlan& plan, float* w, LastSink last, int64_t n, const float* twiddles) {
  const EighthConstants<float, 4> quads{simd::splatF32x4(kHalfRoot32fHigh), simd::splatF32x4(-kHalfRoot32fHigh)};
  const EighthConstants<float, 8> octets{Io<float, 8>::splat(kHalfRoot32fHigh), Io<float, 8>::splat(-kHalfRoot32fHigh)};
  twiddles = radixPass<D, Eighth::multiplyThenSum, 4>(w, n, 4, twiddles, QuadToOctetSink{w}, quads);
  runPasses<D, Eighth::multiplyThenSum>(plan, 1, 16, w, last, n, twiddles, octets);
}

// The transform of n >= 16 points on quads from the source x: the gathering first pass into the working array w,
// the passes of the level's plan there, the last one interleaved into dst, which may be w. Both w and the twiddle
// table are 16-byte aligned, so the passes load them aligned.
template <Level Lv, Dir D, typename Source>
void quadPasses32(Source x, float* w, float* dst, int64_t n, const float* twiddles, const int32_t* bitRev) {
  const EighthConstants<float, 4> eighth{simd::splatF32x4(kHalfRoot32fHigh), simd::splatF32x4(-kHalfRoot32fHigh)};
  firstPassGather32<D>(x, w, n, bitRev);
  runPlan<D, Eighth::multiplyThenSum, Loads::aligned>(passPlan<float, Lv>(orderOf(n)), w,
                                                      InterleavedSink<float, 4>{dst}, n, twiddles, eighth);
}

// The forward or inverse transform of n = 2^c points (n >= 8) at level Lv, with the twiddle table of the level's
// plan. `work` (8n bytes, 16-byte aligned) is touched only when dst cannot be the working array.
template <Level Lv, Dir D>
void midOrder32fc(const float* src, float* dst, int64_t n, const float* twiddles, const int32_t* bitRev, float* work) {
  const EighthConstants<float, 4> eighth{simd::splatF32x4(kHalfRoot32fHigh), simd::splatF32x4(-kHalfRoot32fHigh)};
  const PassPlan plan = passPlan<float, Lv>(orderOf(n));
  if (n == 8) return eightPoint32fc<D>(src, dst);
  if (n == 16 && Lv == Level::base) {
    // All sixteen points pass through registers-sized scratch first, so the path runs in place without work.
    static constexpr int32_t kRev16[] = {0, 4, 2, 6, 0};
    alignas(16) float scratch[32];
    firstPassGather32fc<D>(src, scratch, 16, kRev16);
    runPlan<D, Eighth::multiplyThenSum>(plan, scratch, InterleavedSink<float, 4>{dst}, 16, twiddles, eighth);
    return;
  }
  if constexpr (Lv == Level::e9) {
    if (n >= 64) {
      float* w = (src != dst && isAligned(dst, 32)) ? dst : work;
      firstPassGather32fc<D>(src, w, n, bitRev);
      octetPasses<D>(plan, w, InterleavedSink<float, 8>{dst}, n, twiddles);
      return;
    }
  }
  quadPasses32<Lv, D>(InterleavedSource<float, 4>{src}, (src != dst && isAligned(dst, 16)) ? dst : work, dst, n,
                      twiddles, bitRev);
}

// The passes of the level's plan after the first, in the working array, the last one into `last`: on quads, or
// on the AVX level's octets from 64 points up. `last` takes units of either width.
template <Level Lv, Dir D, typename LastSink>
void planPasses32(float* w, LastSink last, int64_t n, const float* twiddles) {
  const PassPlan plan = passPlan<float, Lv>(orderOf(n));
  if constexpr (Lv == Level::e9) {
    if (n >= 64) return octetPasses<D>(plan, w, last, n, twiddles);
  }
  const EighthConstants<float, 4> eighth{simd::splatF32x4(kHalfRoot32fHigh), simd::splatF32x4(-kHalfRoot32fHigh)};
  runPlan<D, Eighth::multiplyThenSum>(plan, w, last, n, twiddles, eighth);
}

// The transform of n = 2^c points (n >= 8) between split-format arrays (real parts, imaginary parts), natural
// order in and out; dst may be src. The passes always run in `work` (8n bytes, aligned as the level's passes
// load), whatever the arrays' alignment; the 8-point path touches neither work nor the tables.
template <Level Lv, Dir D>
void midOrder32f(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm, int64_t n, const float* twiddles,
                 const int32_t* bitRev, float* work) {
  const ReImSink<float> out{dstRe, dstIm};
  if (n == 8) return eightPoint32<D>(ReImSource<float, 1>{srcRe, srcIm}, out);
  firstPassGather32<D>(ReImSource<float, 4>{srcRe, srcIm}, work, n, bitRev);
  planPasses32<Lv, D>(work, out, n, twiddles);
}

// The block transform of split-format arrays whose input is in bit-reversed order, in place, through `work`.
template <Level Lv, Dir D>
void block32f(float* dataRe, float* dataIm, int64_t n, const float* twiddles, float* work) {
  firstPassReversed32<D>(ReImSource<float, 4>{dataRe, dataIm}, work, n);
  planPasses32<Lv, D>(work, ReImSink<float>{dataRe, dataIm}, n, twiddles);
}

}  // namespace ZVKS_NS::fft

namespace ZVKS_NS::fft {

// Decimation-by-8 column kernel: the transforms of four adjacent columns j of an n x 8 matrix (element m of
// column j at element 8m + j of the source), each into 2n floats of dst in the quad-split layout, with the
// slot-2/3/4 plan. The passes run in `v`, which is dst or a work array of the same size.
template <Dir D, typename Source>
void sub8Columns32(Source x, float* v, float* dst, int64_t n, const float* twiddles, const int32_t* bitRev) {
  using L4 = Lanes<float, 4>;
  const int64_t quarter = n / 4;
  for (int64_t b = 0; b < quarter; ++b) {
    const int64_t s = b == 0 ? 0 : bitRev[b] / 2;
    // Lanes are the four columns; operands in residue order (0, 2, 1, 3) of n/4.
    L4 in[4], out[4];
    constexpr int kOffset[4] = {0, 2, 1, 3};
    for (int k = 0; k < 4; ++k) in[k] = x(8 * (s + kOffset[k] * quarter));
    butterfly4<D>(in, out);
    simd::F32x4 re[4] = {out[0].re, out[1].re, out[2].re, out[3].re};
    simd::F32x4 im[4] = {out[0].im, out[1].im, out[2].im, out[3].im};
    Io<float, 4>::transpose(re);
    Io<float, 4>::transpose(im);
    for (int j = 0; j < 4; ++j) Io<float, 4>::storeSplit(v + 2 * j * n + 8 * b, L4{re[j], im[j]});
  }
  const EighthConstants<float, 4> eighth{simd::splatF32x4(kHalfRoot32fHigh), simd::splatF32x4(-kHalfRoot32fHigh)};
  const PassPlan plan = passPlan<float, Level::u8>(orderOf(n));
  for (int j = 0; j < 4; ++j)
    runPlan<D, Eighth::multiplyThenSum>(plan, v + 2 * j * n, SplitSink<float, 4>{dst + 2 * j * n}, n, twiddles, eighth);
}

template <Dir D>
void sub8Columns32fc(const float* x, float* dst, int64_t n, const float* twiddles, const int32_t* bitRev, float* work) {
  float* v = (x != dst && isAligned(dst, 16)) ? dst : work;
  sub8Columns32<D>(InterleavedSource<float, 4>{x}, v, dst, n, twiddles, bitRev);
}

// The final twiddled radix-8 pass over eight column spectra (split layout of one vector's lanes, column c at
// 2 c n values): positions 0 .. count - 1 of every output row q go to element k + q n of the sink. The twiddles
// come in records of W positions (W = kLanes<T>), seven pairs each.
template <Dir D, typename T, typename Sink>
void radix8Final(const T* src, Sink sink, int64_t n, int64_t count, const T* twiddles,
                 EighthConstants<T, kLanes<T>> eighth) {
  constexpr int W = kLanes<T>;
  using L = Lanes<T, W>;
  for (int64_t k = 0; k < count; k += W, twiddles += 14 * W) {
    L in[8], out[8];
    for (int slot = 0; slot < 8; ++slot) {
      const int c = residueOf<8>(slot);
      const L y = Io<T, W>::split(src + 2 * (c * n + k));
      in[slot] = c == 0 ? y : twiddle<D>(y, Io<T, W>::split(twiddles + 2 * W * (c - 1)));
    }
    butterfly8<D, Eighth::multiplyThenSum>(in, out, eighth.r, eighth.negR);
    for (int q = 0; q < 8; ++q) sink(k + q * n, out[q]);
  }
}

template <Dir D, typename Sink>
void radix8Final32(const float* src, Sink sink, int64_t n, int64_t count, const float* twiddles) {
  radix8Final<D>(src, sink, n, count, twiddles,
                 EighthConstants<float, 4>{simd::splatF32x4(kHalfRoot32fHigh), simd::splatF32x4(-kHalfRoot32fHigh)});
}

template <Dir D>
void radix8Final32fc(const float* src, float* dst, int64_t n, int64_t count, const float* twiddles) {
  radix8Final32<D>(src, InterleavedSink<float, 4>{dst}, n, count, twiddles);
}

}  // namespace ZVKS_NS::fft
