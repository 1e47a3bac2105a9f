// kernels_64f.cpp: the double-precision split-format mid-order and block kernels of this level.
#include "fft/split_64f.h"
#include "fftsplit/internal.h"

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwd_64f_ReIm)(const double* srcRe, const double* srcIm, double* dstRe,
                                                       double* dstIm, int n, const double* twiddles,
                                                       const int32_t* bitRev, double* work) {
  fft::midOrder64f<kLevel, fft::Dir::forward>(srcRe, srcIm, dstRe, dstIm, n, twiddles, bitRev, work);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftInv_64f_ReIm)(const double* srcRe, const double* srcIm, double* dstRe,
                                                       double* dstIm, int n, const double* twiddles,
                                                       const int32_t* bitRev, double* work) {
  fft::midOrder64f<kLevel, fft::Dir::inverse>(srcRe, srcIm, dstRe, dstIm, n, twiddles, bitRev, work);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdBlock_64f_ReIm)(double* dataRe, double* dataIm, int64_t n,
                                                            const double* twiddles, double* work) {
  fft::block64f<kLevel, fft::Dir::forward>(dataRe, dataIm, n, twiddles, work);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftInvBlock_64f_ReIm)(double* dataRe, double* dataIm, int64_t n,
                                                            const double* twiddles, double* work) {
  fft::block64f<kLevel, fft::Dir::inverse>(dataRe, dataIm, n, twiddles, work);
}
