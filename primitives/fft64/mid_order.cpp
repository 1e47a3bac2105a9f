// mid_order.cpp: the mid-order complex kernels of this level, over the engine's passes; the AVX level's work on
// the quad-split layout with a plan of their own.
#include "fft/mid_order_64fc.h"
#include "fft/quad_64fc.h"
#include "fft64/internal.h"
#include "fft64/levels.h"

#if !ZVKS_FFT64_N8

namespace ZVKS_NS {
namespace {

template <fft::Dir D>
void midOrder(const Zvks64fc* src, Zvks64fc* dst, int64_t n, const double* twiddles, const int32_t* bitRev,
              Zvks64fc* work) {
  const auto* x = reinterpret_cast<const double*>(src);
  auto* y = reinterpret_cast<double*>(dst);
  auto* w = reinterpret_cast<double*>(work);
  if constexpr (kLevel == Level::e9)
    fft::midOrderQuad64fc<D>(x, y, n, twiddles, bitRev, w);
  else
    fft::midOrder64fc<kLevel, D>(x, y, n, twiddles, bitRev, w);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwd_64fc)(const Zvks64fc* pSrc, Zvks64fc* pDst, int64_t n,
                                                   const double* pTwiddles, const int32_t* pBitRev, Zvks64fc* pWork) {
  midOrder<fft::Dir::forward>(pSrc, pDst, n, pTwiddles, pBitRev, pWork);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftInv_64fc)(const Zvks64fc* pSrc, Zvks64fc* pDst, int64_t n,
                                                   const double* pTwiddles, const int32_t* pBitRev, Zvks64fc* pWork) {
  midOrder<fft::Dir::inverse>(pSrc, pDst, n, pTwiddles, pBitRev, pWork);
}

#endif
