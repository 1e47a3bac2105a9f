// split_checks.h: what the tests of both precisions' split-format kernels share: 32-byte aligned arrays, the bit
// reversal, bitwise comparison and the final pass run by column ranges.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "reference.h"
#include "support/aligned.h"
#include "support/guarded.h"

namespace split_test {

using zvks_test::Aligned;

inline size_t reverseBits(size_t k, int bits) {
  size_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((k >> b) & 1) << (bits - 1 - b);
  return r;
}

template <typename T>
std::vector<zvks_test::Cld> asComplex(const T* re, const T* im, size_t n) {
  std::vector<zvks_test::Cld> v(n);
  for (size_t k = 0; k < n; ++k) v[k] = zvks_test::Cld(re[k], im[k]);
  return v;
}

template <typename T>
bool sameBits(const std::vector<T>& a, const T* b) {
  return std::memcmp(a.data(), b, sizeof(T) * a.size()) == 0;
}

// The final radix-8 pass over the columns [0, firstEnd), [firstEnd, subLen / 2) and [subLen / 2, subLen) of
// spectra, into arrays at the byte offsets reOffset and imOffset: the bits of one call over all columns.
template <typename T, typename Final>
void expectFinalByColumnRanges(Final* final, const T* spectra, int64_t subLen, int64_t firstEnd, const T* finalTwiddles,
                               const std::vector<T>& wantRe, const std::vector<T>& wantIm, size_t reOffset,
                               size_t imOffset) {
  constexpr int64_t kTwiddlesPerColumn = 14;  // seven factors, each re and im
  zvks_test::Guarded<T> dstRe(wantRe.size(), reOffset), dstIm(wantIm.size(), imOffset);
  const int64_t starts[] = {0, firstEnd, subLen / 2, subLen};
  for (int r = 0; r < 3; ++r) {
    const int64_t c0 = starts[r];
    final(spectra + 2 * c0, dstRe.data() + c0, dstIm.data() + c0, subLen, static_cast<int>(starts[r + 1] - c0),
          finalTwiddles + kTwiddlesPerColumn * c0);
  }
  EXPECT_TRUE(sameBits(wantRe, dstRe.values().data()) && sameBits(wantIm, dstIm.values().data())) << "column ranges";
  EXPECT_TRUE(dstRe.guardsIntact() && dstIm.guardsIntact());
}

}  // namespace split_test
