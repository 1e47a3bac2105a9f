// mid_order.cpp: the mid-order complex kernels of this level, over the engine's passes.
#include "fft/mid_order.h"
#include "fft32/internal.h"

using namespace ZVKS_NS;

// Gives the level's templated complex FFT engine plain C entry points: forward and inverse, each
// as a whole transform from src to dst and as a block transform on one buffer. The direction is
// fixed at compile time by the template argument. Tables and work memory come from the caller and
// pass through unchecked, so they must match n.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwd_32fc)(const Zvks32fc* src, Zvks32fc* dst, uint64_t n,
                                                   const float* twiddles, const int32_t* bitRevTable, float* work) {
  fft::midOrder32fc<kLevel, fft::Dir::forward>(reinterpret_cast<const float*>(src), reinterpret_cast<float*>(dst),
                                               static_cast<int64_t>(n), twiddles, bitRevTable, work);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftInv_32fc)(const Zvks32fc* src, Zvks32fc* dst, uint64_t n,
                                                   const float* twiddles, const int32_t* bitRevTable, float* work) {
  fft::midOrder32fc<kLevel, fft::Dir::inverse>(reinterpret_cast<const float*>(src), reinterpret_cast<float*>(dst),
                                               static_cast<int64_t>(n), twiddles, bitRevTable, work);
}

// The block entry takes no bit-reversal table, so the caller has to permute the points beforehand,
// as the real driver does.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdBlock_32fc)(Zvks32fc* data, uint64_t n, const float* twiddles, float* work,
                                                        int layoutFlag) {
  fft::block32fc<kLevel, fft::Dir::forward>(reinterpret_cast<float*>(data), static_cast<int64_t>(n), twiddles, work,
                                            layoutFlag == 1);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftInvBlock_32fc)(Zvks32fc* data, uint64_t n, const float* twiddles, float* work,
                                                        int layoutFlag) {
  // Just the value 1 selects the layout; every other value, even a nonzero one, passes false.
  fft::block32fc<kLevel, fft::Dir::inverse>(reinterpret_cast<float*>(data), static_cast<int64_t>(n), twiddles, work,
                                            layoutFlag == 1);
}
