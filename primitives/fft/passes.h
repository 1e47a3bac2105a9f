// passes.h: the passes of the decimation-in-time engine over a working array in split layout.
//
// The working array holds quads (or pairs) of the split layout: W real parts, then W imaginary parts, at the
// bytes that the same W elements occupy interleaved, so the final pass may write interleaved results over the
// units it has just read. A pass takes its sub-blocks from the working array and hands each result unit to a sink:
// back into the working array (middle passes) or interleaved into the destination (final pass).
#pragma once

#include <cstdint>

#include "fft/butterfly.h"
#include "fft/lanes.h"
#include "fft/pass_plan.h"

namespace ZVKS_NS::fft {

// Lanes of one 128-bit vector: four floats, two doubles.
template <typename T>
inline constexpr int kLanes = 16 / sizeof(T);

// Sinks of a pass: element e (a multiple of the lane count) of the transform.
template <typename T, int W>
struct SplitSink {
  T* base;
  void operator()(int64_t e, const Lanes<T, W>& z) const { Io<T, W>::storeSplit(base + 2 * e, z); }
};
template <typename T, int W>
struct InterleavedSink {
  T* base;
  void operator()(int64_t e, const Lanes<T, W>& z) const { Io<T, W>::storeInterleaved(base + 2 * e, z); }
};

// The ends of a split-format complex array: separate arrays of real and imaginary parts, element e at re[e] and
// im[e]. The source yields W consecutive elements from element e; the sink takes units of any width.
template <typename T, int W>
struct ReImSource {
  const T* re;
  const T* im;
  Lanes<T, W> operator()(int64_t e) const { return {Io<T, W>::run(re + e), Io<T, W>::run(im + e)}; }
};
template <typename T>
struct ReImSink {
  T* re;
  T* im;
  template <int W>
  void operator()(int64_t e, const Lanes<T, W>& z) const {
    Io<T, W>::storeRun(re + e, z.re);
    Io<T, W>::storeRun(im + e, z.im);
  }
};
// W consecutive elements of an interleaved array from element e.
template <typename T, int W>
struct InterleavedSource {
  const T* base;
  Lanes<T, W> operator()(int64_t e) const { return Io<T, W>::interleaved(base + 2 * e); }
};

// Four consecutive elements of an interleaved array of 16-bit integers from element e, widened to floats.
struct WidenedSource {
  const int16_t* base;
  Lanes<float, 4> operator()(int64_t e) const { return Io<float, 4>::widenedInterleaved(base + 2 * e); }
};

// Quads of four lanes into the octet-split layout: the AVX level's pass from block length 4 to 16.
struct QuadToOctetSink {
  float* base;
  void operator()(int64_t e, const Lanes<float, 4>& z) const {
    float* octet = base + 2 * (e & ~int64_t{7});
    const int64_t half = (e >> 2) & 1;
    simd::store(octet + 4 * half, z.re);
    simd::store(octet + 8 + 4 * half, z.im);
  }
};

// Position in a DIT pass of the sub-block whose residue multiplies by w_r: residue order 0, 2, 1, 3 / 0, 4, 2, ...
template <int R>
constexpr int residueOf(int subBlock) {
  if constexpr (R == 4)
    return (subBlock & 1) * 2 + (subBlock >> 1);
  else
    return (subBlock & 1) * 4 + (subBlock & 2) + (subBlock >> 2);
}

// Eighth-turn constants of a pass.
template <typename T, int W>
struct EighthConstants {
  Vec<T, W> r, negR;
};

// How a pass loads the working array and its twiddles: from any address, or from 16-byte aligned ones where the
// caller guarantees both (quads only).
enum class Loads { unaligned, aligned };

// One radix-R pass that turns blocks of `length` points of the working array into blocks of R * length, with the
// twiddle groups at `twiddles` (one group per unit of W columns, R - 1 pairs of W real and W imaginary parts).
// Returns the start of the next pass's twiddles.
template <Dir D, Eighth E, int R, Loads Ld = Loads::unaligned, typename T, int W, typename Sink>
const T* radixPass(const T* work, int64_t n, int64_t length, const T* twiddles, Sink sink,
                   EighthConstants<T, W> eighth) {
  constexpr int64_t kGroupFloats = 2 * W * (R - 1);
  const auto load = [](const T* p) {
    if constexpr (Ld == Loads::aligned)
      return Io<T, W>::splitAligned(p);
    else
      return Io<T, W>::split(p);
  };
  for (int64_t block = 0; block < n; block += R * length) {
    const T* group = twiddles;
    for (int64_t t = 0; t < length; t += W, group += kGroupFloats) {
      const auto input = [&](int k) {
        const Lanes<T, W> z = load(work + 2 * (block + k * length + t));
        return k == 0 ? z : twiddle<D>(z, load(group + 2 * W * (residueOf<R>(k) - 1)));
      };
      if constexpr (R == 4) {
        Lanes<T, W> in[4], out[4];
        for (int k = 0; k < 4; ++k) in[k] = input(k);
        butterfly4<D>(in, out);
        for (int p = 0; p < 4; ++p) sink(block + p * length + t, out[p]);
      } else {
        butterfly8Streamed<D, E, T, W>(
            input, [&](int p, const Lanes<T, W>& z) { sink(block + p * length + t, z); }, eighth.r, eighth.negR);
      }
    }
  }
  return twiddles + (R - 1) * 2 * length;
}

// Runs passes `from` onwards of `plan`, starting at block length `length`; the last one hands its results to
// `last`. Returns the twiddles behind the last pass.
template <Dir D, Eighth E, Loads Ld = Loads::unaligned, typename T, int W, typename LastSink>
const T* runPasses(const PassPlan& plan, int from, int64_t length, T* work, LastSink last, int64_t n, const T* twiddles,
                   EighthConstants<T, W> eighth) {
  for (int i = from; i < plan.count; ++i) {
    const bool isLast = i + 1 == plan.count;
    if (plan.radix[i] == 4) {
      twiddles = isLast ? radixPass<D, E, 4, Ld>(work, n, length, twiddles, last, eighth)
                        : radixPass<D, E, 4, Ld>(work, n, length, twiddles, SplitSink<T, W>{work}, eighth);
    } else {
      twiddles = isLast ? radixPass<D, E, 8, Ld>(work, n, length, twiddles, last, eighth)
                        : radixPass<D, E, 8, Ld>(work, n, length, twiddles, SplitSink<T, W>{work}, eighth);
    }
    length *= plan.radix[i];
  }
  return twiddles;
}

// Runs the passes of `plan` after the first on the working array; the last one hands its results to `last`.
template <Dir D, Eighth E, Loads Ld = Loads::unaligned, typename T, int W, typename LastSink>
void runPlan(const PassPlan& plan, T* work, LastSink last, int64_t n, const T* twiddles, EighthConstants<T, W> eighth) {
  runPasses<D, E, Ld>(plan, 0, plan.first, work, last, n, twiddles, eighth);
}

}  // namespace ZVKS_NS::fft
