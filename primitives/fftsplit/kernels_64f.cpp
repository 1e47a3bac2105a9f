// kernels_64f.cpp: the double-precision split-format mid-order and block kernels of this level.
#include "fft/split_64f.h"
#include "fftsplit/internal.h"

using namespace ZVKS_NS;

// Binds the split-format double-precision kernels of this level to the engine's templates, one
// instantiation per direction. The mid-order and block kernels each perform a whole transform,
// while the decimation-by-8 route needs four sub-transform calls and then the final pass over all
// columns. Sizes, alignment and overlap go unchecked, and results are unscaled.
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

// Works through the separate work area but leaves the result in dataRe and dataIm, overwriting the
// input.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdBlock_64f_ReIm)(double* dataRe, double* dataIm, int64_t n,
                                                            const double* twiddles, double* work) {
  fft::block64f<kLevel, fft::Dir::forward>(dataRe, dataIm, n, twiddles, work);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftInvBlock_64f_ReIm)(double* dataRe, double* dataIm, int64_t n,
                                                            const double* twiddles, double* work) {
  fft::block64f<kLevel, fft::Dir::inverse>(dataRe, dataIm, n, twiddles, work);
}

// Each call handles two of the eight sequences. For n = 16, the call with c = 3 reads from element
// 6 of both arrays and fills dst[192] to dst[255].
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdSub8_64f_ReIm)(const double* srcRe, const double* srcIm, double* dst,
                                                           int64_t n, const double* twiddles, const int32_t* bitRev) {
  fft::sub8Pair64f<fft::Dir::forward>(srcRe, srcIm, dst, n, twiddles, bitRev);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftInvSub8_64f_ReIm)(const double* srcRe, const double* srcIm, double* dst,
                                                           int64_t n, const double* twiddles, const int32_t* bitRev) {
  fft::sub8Pair64f<fft::Dir::inverse>(srcRe, srcIm, dst, n, twiddles, bitRev);
}

// Reads what the four forward sub-transform calls left in one buffer and splits it into two
// arrays. For n = 16 and j0 = 2, the caller passes src + 4, both results + 2 and twiddles + 28,
// and row 7 starts at element 114.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRadix8Final_64f_ReIm)(const double* src, double* dstRe, double* dstIm,
                                                                  int64_t n, int count, const double* twiddles) {
  fft::radix8Final64f<fft::Dir::forward>(src, dstRe, dstIm, n, count, twiddles);
}

// An odd j0 would start inside a two-column twiddle record, so column ranges have to be split at
// even columns.
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvRadix8Final_64f_ReIm)(const double* src, double* dstRe, double* dstIm,
                                                                  int64_t n, int count, const double* twiddles) {
  fft::radix8Final64f<fft::Dir::inverse>(src, dstRe, dstIm, n, count, twiddles);
}
