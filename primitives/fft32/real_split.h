// real_split.h: the forward real split step of this level, handing each step's results to a sink.
//
// The step turns the n-point complex spectrum Z of the packed real input into X[1 .. n - 1] of the real spectrum:
// back into the array (the named split step), or anywhere else that a caller wants the spectrum.
#pragma once

#include <cstdint>

#include "fft/lanes.h"
#include "fft32/levels.h"

namespace ZVKS_NS::realsplit {

using L4 = fft::Lanes<float, 4>;
using Io = fft::Io<float, 4>;

// Bins 4g + 1 .. 4g + 4 of a table group (32-byte aligned), in the lane order in which the table holds them:
// 2, 1, 4, 3.
inline L4 groupTwiddles(const float* group) {
  return kRealFft32f.splitPairs ? Io::interleaved(group) : Io::splitAligned(group);
}

// A step's lanes hold the front elements k + 1, k, k + 3, k + 2, the order of the table, and their partners
// n - k - 1, n - k, n - k - 3, n - k - 2, which from e = n - k - 3 are the elements e + 2, e + 3, e, e + 1. A
// sink takes them in these orders: front(k, z) and back(e, z).
struct InterleavedStepSink {
  float* z;
  void front(int64_t k, const L4& v) const { Io::storeInterleaved(z + 2 * k, Io::swapPairs(v)); }
  void back(int64_t e, const L4& v) const { Io::storeInterleavedSwappedHalves(z + 2 * e, v); }
};

// One step: the front elements k .. k + 3 and their partners n - k .. n - k - 3, all read before any is written;
// `combine` turns (a, b) into the new (Z[k], Z[n - k]). Lanes in the table's order cost fewer exchanges than
// natural order, and each lane's operations are the same in any order. The front goes to the sink first, so that
// the middle element, which the last step holds in both, keeps the partner's result.
template <typename Sink, typename Combine>
void step(const float* z, int64_t n, int64_t k, Sink sink, Combine combine) {
  const L4 a = Io::interleavedSwappedPairs(z + 2 * k), b = Io::interleavedSwappedHalves(z + 2 * (n - k - 3));
  L4 newFront, newBack;
  combine(a, b, newFront, newBack);
  sink.front(k, newFront);
  sink.back(n - k - 3, newBack);
}

template <typename Sink>
void direct(const float* z, int64_t n, const float* table, Sink sink) {
  for (int64_t k = 1; k <= n / 2; k += 4, table += 8) {
    const L4 w = groupTwiddles(table);  // (A, B) = (cos / 2, (1 - sin) / 2)
    step(z, n, k, sink, [&](const L4& a, const L4& b, L4& front, L4& back) {
      const simd::F32x4 d = a.re - b.re, s = a.im + b.im;
      const simd::F32x4 t = s * w.re + d * w.im, u = s * w.im - d * w.re;
      front = {b.re + t, u - b.im};
      back = {a.re - t, u - a.im};
    });
  }
}

template <typename Sink>
void twoLevel(const float* z, int64_t n, const float* table, Sink sink) {
  constexpr int64_t kFineBins = 1024;
  const float* coarse = table + 2 * kFineBins;
  const simd::F32x4 half = simd::splatF32x4(0.5f);
  for (int64_t k = 1; k <= n / 2; k += 4) {
    const int64_t run = (k - 1) / kFineBins;
    const L4 f = groupTwiddles(table + 2 * ((k - 1) % kFineBins));
    const simd::F32x4 cRe = simd::splatF32x4(coarse[2 * run]), cIm = simd::splatF32x4(coarse[2 * run + 1]);
    const L4 g{cRe * f.re - cIm * f.im, cRe * f.im + cIm * f.re};
    step(z, n, k, sink, [&](const L4& a0, const L4& b0, L4& front, L4& back) {
      const L4 a{half * a0.re, half * a0.im}, b{half * b0.re, half * b0.im};
      const simd::F32x4 p = a.re + b.re, m = a.im - b.im, d = a.re - b.re, s = a.im + b.im;
      const simd::F32x4 t = s * g.re + d * g.im, u = s * g.im - d * g.re;
      front = {p + t, m + u};
      back = {p - t, u - m};
    });
  }
}

// Whether the table of a split over n complex points is the two-level one: it was laid out so from twice as many
// real points.
inline bool isTwoLevel(int64_t n) { return 2 * n >= (int64_t{1} << kRealFft32f.twoLevelSplitFromOrder); }

}  // namespace ZVKS_NS::realsplit
