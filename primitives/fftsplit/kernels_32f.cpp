// kernels_32f.cpp: the single-precision split-format kernels of this level, over the engine's passes.
#include "fft/mid_order.h"
#include "fftsplit/internal.h"

using namespace ZVKS_NS;

// Binds the split-format single-precision kernels of this level to the engine's templates, with
// the direction fixed at compile time. A transform takes one of three routes: the mid-order kernel
// alone, the block kernel on data already in bit-reversed order, or two sub-transform calls
// followed by the final radix-8 pass. No route scales its result or returns a status.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwd_32f_ReIm)(const float* srcRe, const float* srcIm, float* dstRe,
                                                       float* dstIm, int n, const float* twiddles,
                                                       const int32_t* bitRev, float* work) {
  fft::midOrder32f<kLevel, fft::Dir::forward>(srcRe, srcIm, dstRe, dstIm, n, twiddles, bitRev, work);
}

// Takes the same tables as the forward kernel. Forward then inverse multiplies the data by n: for
// n = 8, an input of 1 comes back as 8.
extern "C" void ZVKS_VARIANT(ownzvks_cFftInv_32f_ReIm)(const float* srcRe, const float* srcIm, float* dstRe,
                                                       float* dstIm, int n, const float* twiddles,
                                                       const int32_t* bitRev, float* work) {
  fft::midOrder32f<kLevel, fft::Dir::inverse>(srcRe, srcIm, dstRe, dstIm, n, twiddles, bitRev, work);
}

// The arrays are both input and output, so the caller must have put the elements in bit-reversed
// order beforehand.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdBlock_32f_ReIm)(float* dataRe, float* dataIm, int64_t n,
                                                            const float* twiddles, float* work) {
  fft::block32f<kLevel, fft::Dir::forward>(dataRe, dataIm, n, twiddles, work);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftInvBlock_32f_ReIm)(float* dataRe, float* dataIm, int64_t n,
                                                            const float* twiddles, float* work) {
  fft::block32f<kLevel, fft::Dir::inverse>(dataRe, dataIm, n, twiddles, work);
}

// dst fills both buffer arguments of the template, so no work area is needed. With subLen = 64,
// the second call reads from element 4 and writes from dst + 512, and both must finish before the
// final pass.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdSub8_32f_ReIm)(const float* srcRe, const float* srcIm, float* dst,
                                                           int64_t subLen, const float* twiddles,
                                                           const int32_t* bitRev) {
  fft::sub8Columns32<fft::Dir::forward>(fft::ReImSource<float, 4>{srcRe, srcIm}, dst, dst, subLen, twiddles, bitRev);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftInvSub8_32f_ReIm)(const float* srcRe, const float* srcIm, float* dst,
                                                           int64_t subLen, const float* twiddles,
                                                           const int32_t* bitRev) {
  fft::sub8Columns32<fft::Dir::inverse>(fft::ReImSource<float, 4>{srcRe, srcIm}, dst, dst, subLen, twiddles, bitRev);
}

// Row k of the result starts at k * subLen, so calls on separate column ranges write separate
// elements. Column 4 with subLen = 64 puts its row 7 at element 452.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRadix8Final_32f_ReIm)(const float* src, float* dstRe, float* dstIm,
                                                                  int64_t subLen, int count, const float* twiddles) {
  fft::radix8Final32<fft::Dir::forward>(src, fft::ReImSink<float>{dstRe, dstIm}, subLen, count, twiddles);
}

// Must follow the inverse sub-transforms, as both stages have to use the same sign of exponent.
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvRadix8Final_32f_ReIm)(const float* src, float* dstRe, float* dstIm,
                                                                  int64_t subLen, int count, const float* twiddles) {
  fft::radix8Final32<fft::Dir::inverse>(src, fft::ReImSink<float>{dstRe, dstIm}, subLen, count, twiddles);
}
