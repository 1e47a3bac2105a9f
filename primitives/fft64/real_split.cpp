// real_split.cpp: the real split steps of this level, between a real spectrum and the complex transform of half
// its length.
//
// Bin k pairs with bin M - k for k = 1 .. M/2; bin 0 belongs to the drivers. Each pair is read whole before it is
// written, so the steps run in place, and every product and sum is formed in the grouping written.
#include <cstdint>

#include "common/memory.h"
#include "fft64/internal.h"
#include "fft64/levels.h"

namespace ZVKS_NS {
namespace {

constexpr int64_t kFineBins = 512;

struct Bin {
  double re, im;
};

Bin loadBin(const double* p, int64_t k) { return {load<double>(p + 2 * k), load<double>(p + 2 * k + 1)}; }
void storeBin(double* p, int64_t k, Bin z) {
  store<double>(p + 2 * k, z.re);
  store<double>(p + 2 * k + 1, z.im);
}

// The twiddle pair (a, b) of fine bin k of a run: grouped by two [a(k), a(k+1), b(k), b(k+1)] from bin `first`, or
// plain (a, b) pairs on the n8 level, whose runs start at bin 0.
Bin tableEntry(const double* table, int64_t k) {
  if constexpr (kLevel == Level::n8) {
    return {table[2 * k], table[2 * k + 1]};
  } else {
    const int64_t g = (k - 1) / 2, lane = (k - 1) % 2;
    return {table[4 * g + lane], table[4 * g + 2 + lane]};
  }
}

// cos - i sin of bin 512 m + j from the coarse pair m and the fine pair j.
Bin productEntry(const double* table, int64_t m, int64_t j) {
  const double c0 = table[2 * kFineBins + 2 * m], c1 = table[2 * kFineBins + 2 * m + 1];
  const Bin f = tableEntry(table, j);
  return {c0 * f.re - c1 * f.im, c0 * f.im + c1 * f.re};
}

bool twoLevel(int m) { return 64 - __builtin_clzll(static_cast<uint64_t>(m)) >= kRealFft64f.twoLevelSplitFromOrder; }

void inverseBin(const double* src, double* dst, int m, int64_t k, Bin w) {
  const Bin x = loadBin(src, k), y = loadBin(src, m - k);
  const double d = x.re - y.re, s = x.im + y.im;
  const double p = w.im * d - w.re * s, q = w.re * d + w.im * s;
  const double sum = x.re + y.re, diff = x.im - y.im;
  storeBin(dst, k, {sum + p, q + diff});
  storeBin(dst, m - k, {sum - p, q - diff});
}

void forwardBin(double* data, int m, int64_t k, Bin w) {
  const Bin x = loadBin(data, k), y = loadBin(data, m - k);
  const double d = x.re - y.re, s = x.im + y.im;
  const double p = w.re * s + w.im * d, q = w.im * s - w.re * d;
  storeBin(data, k, {y.re + p, q - y.im});
  storeBin(data, m - k, {x.re - p, q - x.im});
}

// The forward step with a twiddle that carries no halving: the inputs are halved first.
void forwardBinHalving(double* data, int m, int64_t k, Bin w) {
  const Bin a = loadBin(data, k), b = loadBin(data, m - k);
  const Bin x{a.re * 0.5, a.im * 0.5}, y{b.re * 0.5, b.im * 0.5};
  const double d = x.re - y.re, s = x.im + y.im;
  const double u = s * w.im - d * w.re, v = s * w.re + d * w.im;
  const double sum = x.re + y.re, diff = x.im - y.im;
  storeBin(data, k, {sum + v, u + diff});
  storeBin(data, m - k, {sum - v, u - diff});
}

// Calls step(k, twiddle) for k = 1 .. M/2 (the n8 level: while 2k < M, bin M/2 is its own) in table order.
template <typename Step>
void forEachBin(int m, const double* table, Step step) {
  const int64_t last = kLevel == Level::n8 ? m / 2 - 1 : m / 2;
  if (!twoLevel(m)) {
    for (int64_t k = 1; k <= last; ++k) step(k, tableEntry(table, k));
    return;
  }
  const int64_t fineFirst = kLevel == Level::n8 ? 0 : 1, fineLast = fineFirst + kFineBins - 1;
  for (int64_t c = 0; c < m / (2 * kFineBins); ++c)
    for (int64_t j = c == 0 && fineFirst == 0 ? 1 : fineFirst; j <= fineLast && kFineBins * c + j <= last; ++j)
      step(kFineBins * c + j, productEntry(table, c, j));
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksFftInvRealSplit_64f)(const double* pSrc, double* pDst, int m,
                                                         const double* pSplitInv) {
  forEachBin(m, pSplitInv, [&](int64_t k, Bin w) { inverseBin(pSrc, pDst, m, k, w); });
  if constexpr (kLevel == zvks::Level::n8) {
    if (m < 2) return;
    const Bin x = loadBin(pSrc, m / 2);
    storeBin(pDst, m / 2, {x.re * 2.0, x.im * -2.0});
  }
}

extern "C" void ZVKS_VARIANT(ownzvksFftFwdRealSplit_64f)(double* pSrcDst, int m, const double* pSplitFwd) {
  if (twoLevel(m))
    forEachBin(m, pSplitFwd, [&](int64_t k, Bin w) { forwardBinHalving(pSrcDst, m, k, w); });
  else
    forEachBin(m, pSplitFwd, [&](int64_t k, Bin w) { forwardBin(pSrcDst, m, k, w); });
  if constexpr (kLevel == zvks::Level::n8) {
    if (m < 2) return;
    const Bin x = loadBin(pSrcDst, m / 2);
    storeBin(pSrcDst, m / 2, {x.re, -x.im});
  }
}
