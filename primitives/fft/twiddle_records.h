// twiddle_records.h: the one writer of the twiddle tables of the passes.
//
// For every pass after the first, in plan order, a pass of radix R that makes blocks of L points owns L/R columns
// j, taken in groups of G consecutive columns. A group holds, for r = 1 .. R-1, the G real parts of W_L^(r j) and
// then their G imaginary parts, so that a pass loads each twiddle as one vector of G lanes. The single-precision
// kernels use G = 4 (their quads), the double-precision ones G = 2 (records of two columns).
#pragma once

#include <cstdint>

#include "fft/pass_plan.h"
#include "fft/quarter_wave.h"

namespace ZVKS_NS::fft {

// One record: for r = 1 .. factors, the G real parts of W_L^(r j) for the columns j = j0 .. j0 + G - 1 (L =
// 2^logLength), then their G imaginary parts. Returns the address behind it.
template <typename T>
T* writeTwiddleRecord(const QuarterWave<T>& wave, int logLength, int factors, int64_t j0, int groupWidth, T* out) {
  for (int r = 1; r <= factors; ++r) {
    for (int k = 0; k < groupWidth; ++k) *out++ = wave.at(r * (j0 + k), logLength).re;
    for (int k = 0; k < groupWidth; ++k) *out++ = wave.at(r * (j0 + k), logLength).im;
  }
  return out;
}

// Writes the table of `plan` and returns the address behind its last value. groupWidth(radix, length) gives the
// columns per group of each pass.
template <typename T, typename GroupWidth>
T* writeTwiddleRecords(const PassPlan& plan, GroupWidth groupWidthOf, const QuarterWave<T>& wave, T* out) {
  int logLength = plan.first == 4 ? 2 : 3;
  for (int pass = 0; pass < plan.count; ++pass) {
    const int radix = plan.radix[pass];
    logLength += radix == 8 ? 3 : 2;
    const int64_t columns = (int64_t{1} << logLength) / radix;
    const int groupWidth = groupWidthOf(radix, int64_t{1} << logLength);
    for (int64_t j0 = 0; j0 < columns; j0 += groupWidth)
      out = writeTwiddleRecord(wave, logLength, radix - 1, j0, groupWidth, out);
  }
  return out;
}

}  // namespace ZVKS_NS::fft
