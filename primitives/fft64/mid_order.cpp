// mid_order.cpp: the mid-order complex kernels of this level, over the engine's passes.
#include "fft/mid_order_64fc.h"
#include "fft64/internal.h"
#include "fft64/levels.h"

#if !ZVKS_FFT64_N8

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwd_64fc)(const Zvks64fc* pSrc, Zvks64fc* pDst, int64_t n,
                                                   const double* pTwiddles, const int32_t* pBitRev, Zvks64fc* pWork) {
  fft::midOrder64fc<kLevel, fft::Dir::forward>(reinterpret_cast<const double*>(pSrc), reinterpret_cast<double*>(pDst),
                                               n, pTwiddles, pBitRev, reinterpret_cast<double*>(pWork));
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftInv_64fc)(const Zvks64fc* pSrc, Zvks64fc* pDst, int64_t n,
                                                   const double* pTwiddles, const int32_t* pBitRev, Zvks64fc* pWork) {
  fft::midOrder64fc<kLevel, fft::Dir::inverse>(reinterpret_cast<const double*>(pSrc), reinterpret_cast<double*>(pDst),
                                               n, pTwiddles, pBitRev, reinterpret_cast<double*>(pWork));
}

#endif
