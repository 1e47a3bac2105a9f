// small_kernels_once.cpp: the fixed-size kernels that several slot tables share, and the MDCT's table.
#include "fft32/internal.h"
#include "fft32/small_kernel_names.h"
#include "fft32/small_kernels.h"

using namespace ZVKS_NS;

// Copies one sample; the factor is ignored because the flag is false. Every level's table except
// that of n8 points here.
extern "C" void ownzvksFftSmall_32f_Order0(const float* src, float* dst) { small::realKernel<0>(src, dst, 1, false); }
// Writes the sum, then the difference: {3, 1} becomes {4, 2}.
extern "C" void ownzvksFftSmall_32f_Order1(const float* src, float* dst) { small::realKernel<1>(src, dst, 1, false); }
// The output order is X[0], X[2], then the real and imaginary parts of X[1]. For {1, 2, 3, 4} the
// first level gives s0 = 4, d0 = -2, s1 = 6 and d1 = 2, so dst becomes {10, -2, -2, 2}.
extern "C" void ownzvksFftFwdSmall_32f_Order2(const float* src, float* dst) {
  small::realKernel<2>(src, dst, 1, false);
}
// The true flag forces the multiplication, even for a factor of 1.
extern "C" void ownzvksFftSmall_32f_Order0_Scaled(const float* src, float* dst, float factor) {
  small::realKernel<0>(src, dst, factor, true);
}
// Multiplies after the addition and subtraction, so {3, 1} with factor 0.5 gives {2, 1}.
extern "C" void ownzvksFftSmall_32f_Order1_Scaled(const float* src, float* dst, float factor) {
  small::realKernel<1>(src, dst, factor, true);
}
extern "C" void ownzvksFftFwdSmall_32f_Order2_Scaled(const float* src, float* dst, float factor) {
  small::realKernel<2>(src, dst, factor, true);
}
// Copies one complex value, two floats. The tables of all levels use this function for their plain
// 1-point complex entry.
extern "C" void ownzvksFftSmall_32fc_Order0(const float* src, float* dst) { small::complexKernel<0>(src, dst); }
// Both results are held in a local array before dst is written, so src may equal dst.
extern "C" void ownzvksFftSmall_32fc_Order1(const float* src, float* dst) { small::complexKernel<1>(src, dst); }
// The false argument has no effect at this size, since the 1-point case is chosen before the
// placement is looked at. The factor goes on the input, which here is also the output.
extern "C" void ownzvksFftSmall_32fc_Order0_Scaled(const float* src, float* dst, float factor) {
  small::complexKernelScaled<0, false>(src, dst, factor);
}
// Two points fall through to the last branch, which scales the finished outputs; the placement
// argument changes nothing here either.
extern "C" void ownzvksFftSmall_32fc_Order1_Scaled(const float* src, float* dst, float factor) {
  small::complexKernelScaled<1, false>(src, dst, factor);
}

// Rows 2 and 3 of the slot-0/1, slot-3, slot-4 and slot-5 tables, in this order.
extern "C" const ZvksFftSmallKernelsMdct_32fc zvksFftSmallKernelsMdct_32fc = {
    {ownzvksFftSmall_32fc_Order0, ownzvksFftSmall_32fc_Order1, base_ownzvksFftFwdSmall_32fc_Order2,
     base_ownzvksFftFwdSmall_32fc_Order3, base_ownzvksFftFwdSmall_32fc_Order4, base_ownzvksFftFwdSmall_32fc_Order5},
    {ownzvksFftSmall_32fc_Order0_Scaled, ownzvksFftSmall_32fc_Order1_Scaled, base_ownzvksFftFwdSmall_32fc_Order2_Scaled,
     base_ownzvksFftFwdSmall_32fc_Order3_Scaled, base_ownzvksFftFwdSmall_32fc_Order4_Scaled,
     base_ownzvksFftFwdSmall_32fc_Order5_Scaled},
    {ownzvksFftSmall_32fc_Order0, n8_ownzvksFftSmall_32fc_Order1, n8_ownzvksFftFwdSmall_32fc_Order2,
     n8_ownzvksFftFwdSmall_32fc_Order3, n8_ownzvksFftFwdSmall_32fc_Order4, n8_ownzvksFftFwdSmall_32fc_Order5},
    {ownzvksFftSmall_32fc_Order0_Scaled, n8_ownzvksFftSmall_32fc_Order1_Scaled,
     n8_ownzvksFftFwdSmall_32fc_Order2_Scaled, n8_ownzvksFftFwdSmall_32fc_Order3_Scaled,
     n8_ownzvksFftFwdSmall_32fc_Order4_Scaled, n8_ownzvksFftFwdSmall_32fc_Order5_Scaled},
    {ownzvksFftSmall_32fc_Order0, ownzvksFftSmall_32fc_Order1, y8_ownzvksFftFwdSmall_32fc_Order2,
     y8_ownzvksFftFwdSmall_32fc_Order3, y8_ownzvksFftFwdSmall_32fc_Order4, y8_ownzvksFftFwdSmall_32fc_Order5},
    {ownzvksFftSmall_32fc_Order0_Scaled, ownzvksFftSmall_32fc_Order1_Scaled, y8_ownzvksFftFwdSmall_32fc_Order2_Scaled,
     y8_ownzvksFftFwdSmall_32fc_Order3_Scaled, y8_ownzvksFftFwdSmall_32fc_Order4_Scaled,
     y8_ownzvksFftFwdSmall_32fc_Order5_Scaled},
    {ownzvksFftSmall_32fc_Order0, e9_ownzvksFftSmall_32fc_Order1, e9_ownzvksFftFwdSmall_32fc_Order2,
     e9_ownzvksFftFwdSmall_32fc_Order3, e9_ownzvksFftFwdSmall_32fc_Order4, e9_ownzvksFftFwdSmall_32fc_Order5,
     e9_ownzvksFftFwdSmall_32fc_Order6},
    {e9_ownzvksFftSmall_32fc_Order0_Scaled, e9_ownzvksFftSmall_32fc_Order1_Scaled,
     e9_ownzvksFftFwdSmall_32fc_Order2_Scaled, e9_ownzvksFftFwdSmall_32fc_Order3_Scaled,
     e9_ownzvksFftFwdSmall_32fc_Order4_Scaled, e9_ownzvksFftFwdSmall_32fc_Order5_Scaled,
     e9_ownzvksFftFwdSmall_32fc_Order6_Scaled}};
