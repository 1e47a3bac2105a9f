// split_checks.h: what the tests of both precisions' split-format kernels share: 32-byte aligned arrays, the bit
// reversal, bitwise comparison and the final pass run by column ranges.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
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

// One pass of a twiddle table's schedule: radix R over sub-transforms of `span` points, in records of `width` bins.
struct TablePass {
  int radix;
  int64_t span;
  int width;
};

// The passes that read a table, from a schedule's radices with the first pass's first (which reads none); each
// pass's record width as `width` gives it for the pass's span.
inline std::vector<TablePass> tablePasses(std::initializer_list<int> radices, int (*width)(int64_t span)) {
  std::vector<TablePass> passes;
  int64_t span = *radices.begin();
  for (auto r = radices.begin() + 1; r != radices.end(); span *= *r++) passes.push_back({*r, span, width(span)});
  return passes;
}

// A twiddle table from its definition: pass by pass, record by record of `width` bins k, for j = 1 .. R - 1 the
// values cos(2 pi j k / (R span)) of the record's bins and then -sin of the same angles (as 0 - sin, so that a zero
// is +0), each rounded once from long double.
template <typename T>
std::vector<T> twiddlesFromDefinition(const std::vector<TablePass>& passes) {
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<T> table;
  for (const TablePass& p : passes) {
    const int64_t length = p.radix * p.span;
    for (int64_t k0 = 0; k0 < p.span; k0 += p.width)
      for (int j = 1; j < p.radix; ++j) {
        for (int64_t k = k0; k < k0 + p.width; ++k)
          table.push_back(static_cast<T>(cosl(2 * pi * (j * k % length) / length)));
        for (int64_t k = k0; k < k0 + p.width; ++k)
          table.push_back(static_cast<T>(0.0L - sinl(2 * pi * (j * k % length) / length)));
      }
  }
  return table;
}

// The bit-reversal table of order m from its definition: T[k] = 2 rev_(m-2)(k) for k < 2^(m-2), then a closing 0.
inline std::vector<int32_t> bitRevFromDefinition(int m) {
  std::vector<int32_t> table(size_t{1} << (m - 2));
  for (size_t k = 0; k < table.size(); ++k) table[k] = static_cast<int32_t>(2 * reverseBits(k, m - 2));
  table.push_back(0);
  return table;
}

// A table in a 32-byte aligned array, as the kernels read it.
template <typename T>
Aligned<T> alignedCopy(const std::vector<T>& v) {
  Aligned<T> a(v.size());
  std::memcpy(a.data(), v.data(), sizeof(T) * v.size());
  return a;
}

// The first entry of a builder's table farther than `tolerance` from the definition's, or the table's size.
template <typename T>
size_t firstFarFrom(const T* built, const std::vector<T>& want, T tolerance) {
  for (size_t i = 0; i < want.size(); ++i)
    if (!(std::abs(built[i] - want[i]) <= tolerance)) return i;
  return want.size();
}

}  // namespace split_test
