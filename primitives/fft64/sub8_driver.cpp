// sub8_driver.cpp: the decimation-by-8 transform of this level: eight sub-transforms of n/8 points, two residues
// a call and scaled when asked, then one twiddled radix-8 pass; each stage may be shared by a team of two threads.
#include "common/memory.h"
#include "core/level.h"
#include "fft/mid_order_64fc.h"
#include "fft/thread_shares.h"
#include "fft64/internal.h"

namespace ZVKS_NS {
namespace {

// Runs an n-point complex FFT in two stages around one buffer b, which is either dst itself or the
// work area. Four calls of subPair fill b with eight sub-transforms of n/8 points laid end to end,
// and final then combines the eight values at each index into eight outputs. The second stage must
// wait for the whole first stage, since each column reads from all eight sub-transforms.
constexpr int kResiduePairs = 4;
// The final pass's factors: seven (re, im) a column, laid out by pairs of columns.
constexpr int64_t kFinalTwiddlesPerColumn = 14;

double* doubles(Zvks64fc* p) { return reinterpret_cast<double*>(p); }
const double* doubles(const Zvks64fc* p) { return reinterpret_cast<const double*>(p); }

// Pair i takes residues 2i and 2i + 1 modulo 8 and writes 2 * len points of its own, so the pairs
// can run in any order. With n = 1024, len is 128, and pair 3 reads from src + 6 and fills b[768]
// to b[1023].
template <fft::Dir D>
void subPair(const ZvksFftSpecReal_64f* spec, const Zvks64fc* src, Zvks64fc* b, int64_t len, int i, Zvks64fc* work) {
  if constexpr (D == fft::Dir::forward)
    ZVKS_VARIANT(ownzvks_cFftFwdSub8_64fc)(src + 2 * i, b + 2 * i * len, len, spec->pTwiddles, spec->pBitRev, work);
  else
    ZVKS_VARIANT(ownzvks_cFftInvSub8_64fc)(src + 2 * i, b + 2 * i * len, len, spec->pTwiddles, spec->pBitRev, work);
  // The final pass is linear, so a factor applied to its inputs carries through to the result. Two
  // transforms of len points, two doubles a point, make 4 * len values.
  if ((D == fft::Dir::forward ? spec->scaleForward : spec->scaleInverse) != 0)
    ZVKS_VARIANT(ownzvksMulCInplace_64f)(spec->factor, doubles(b + 2 * i * len), static_cast<int>(4 * len));
}

// j0 must be even, because a twiddle record interleaves two columns and an odd start would land
// inside one. Column 4 starts at double 56 of the table.
template <fft::Dir D>
void final(const ZvksFftSpecReal_64f* spec, const Zvks64fc* b, Zvks64fc* dst, int64_t len, int64_t j0, int64_t count) {
  if constexpr (D == fft::Dir::forward) ZVKS_VARIANT(ownzvks_cFftFwdRadix8Final_64fc)
  (doubles(b + j0), dst + j0, len, count, spec->pTwiddlesOuter + kFinalTwiddlesPerColumn * j0);
  else ZVKS_VARIANT(ownzvks_cFftInvRadix8Final_64fc)(doubles(b + j0), dst + j0, len, count,
                                                     spec->pTwiddlesOuter + kFinalTwiddlesPerColumn * j0);
}

template <fft::Dir D>
void transform(const ZvksFftSpecReal_64f* spec, const Zvks64fc* src, Zvks64fc* dst, int m, Zvks64fc* work) {
  const int64_t len = (int64_t{1} << m) / 8;
  // The sub-transforms read src at stride 8 over its whole length, so writing them over src would
  // destroy input that later pairs still need. Only equal pointers are detected here; otherwise
  // the two arrays must not overlap.
  Zvks64fc* b = (dst == src || !isAligned(dst, 16)) ? work : dst;
  if (spec->threads <= 1) {
    for (int i = 0; i < kResiduePairs; ++i) subPair<D>(spec, src, b, len, i, work);
    final<D>(spec, b, dst, len, 0, len);
    return;
  }
  fft::shareOverThreads(spec->threads, kResiduePairs, 1, [&](int64_t first, int64_t calls) {
    // The kernel never needs its work here: its destination is aligned and apart from its source.
    for (int64_t i = first; i < first + calls; ++i) subPair<D>(spec, src, b, len, static_cast<int>(i), work);
  });
  fft::shareOverThreads(spec->threads, len, 4,
                        [&](int64_t j0, int64_t count) { final<D>(spec, b, dst, len, j0, count); });
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdSub8_64fc)(const Zvks64fc* pSrc, Zvks64fc* pDst, int64_t len,
                                                       const double* pTwiddles, const int32_t* pBitRev,
                                                       Zvks64fc* pWork) {
  fft::sub8Pair64fc<kLevel, fft::Dir::forward>(doubles(pSrc), doubles(pDst), len, pTwiddles, pBitRev, doubles(pWork));
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvSub8_64fc)(const Zvks64fc* pSrc, Zvks64fc* pDst, int64_t len,
                                                       const double* pTwiddles, const int32_t* pBitRev,
                                                       Zvks64fc* pWork) {
  fft::sub8Pair64fc<kLevel, fft::Dir::inverse>(doubles(pSrc), doubles(pDst), len, pTwiddles, pBitRev, doubles(pWork));
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRadix8Final_64fc)(const double* pSrc, Zvks64fc* pDst, int64_t len,
                                                              int64_t columns, const double* pTwiddles) {
  fft::radix8Final64fc<fft::Dir::forward>(pSrc, doubles(pDst), len, columns, pTwiddles);
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvRadix8Final_64fc)(const double* pSrc, Zvks64fc* pDst, int64_t len,
                                                              int64_t columns, const double* pTwiddles) {
  fft::radix8Final64fc<fft::Dir::inverse>(pSrc, doubles(pDst), len, columns, pTwiddles);
}
// order is log2 of n. pWork must hold n points at 16-byte alignment when pDst equals pSrc or is
// itself misaligned.
extern "C" void ZVKS_VARIANT(zvks_cFftFwd_MT_64fc)(const ZvksFftSpecReal_64f* pSpec, const Zvks64fc* pSrc,
                                                   Zvks64fc* pDst, int order, uint8_t* pWork) {
  transform<fft::Dir::forward>(pSpec, pSrc, pDst, order, reinterpret_cast<Zvks64fc*>(pWork));
}
extern "C" void ZVKS_VARIANT(zvks_cFftInv_MT_64fc)(const ZvksFftSpecReal_64f* pSpec, const Zvks64fc* pSrc,
                                                   Zvks64fc* pDst, int order, uint8_t* pWork) {
  transform<fft::Dir::inverse>(pSpec, pSrc, pDst, order, reinterpret_cast<Zvks64fc*>(pWork));
}
