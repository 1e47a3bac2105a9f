// small_kernels.cpp: this level's fixed-size real transforms of 8 to 32 points.
#include "fft64/small_kernels.h"
#include "fft64/real_kernels.h"

using namespace ZVKS_NS;

// Gives the templated real transforms of 8, 16 and 32 points and the complex transform of 32
// points the C names of one level, which the kernel tables then point to. Each size and direction
// has a plain and a scaled form, both thin calls into the same template. The flag marks the scaled
// form, not the factor's value, so a scaled kernel called with 1.0 still passes true.
#define ZVKS_REAL_KERNELS(order, points)                                                                     \
  extern "C" void ZVKS_VARIANT(ownzvksFftFwdSmall_64f_Order##order)(const double* src, double* dst) {        \
    real_kernels::forward<points>(src, dst, {false, 1.0});                                                   \
  }                                                                                                          \
  extern "C" void ZVKS_VARIANT(ownzvksFftFwdSmall_64f_Order##order##_Scaled)(const double* src, double* dst, \
                                                                             double f) {                     \
    real_kernels::forward<points>(src, dst, {true, f});                                                      \
  }                                                                                                          \
  extern "C" void ZVKS_VARIANT(ownzvksFftInvSmall_64f_Order##order)(const double* src, double* dst) {        \
    real_kernels::inverse<points>(src, dst, {false, 1.0});                                                   \
  }                                                                                                          \
  extern "C" void ZVKS_VARIANT(ownzvksFftInvSmall_64f_Order##order##_Scaled)(const double* src, double* dst, \
                                                                             double f) {                     \
    real_kernels::inverse<points>(src, dst, {true, f});                                                      \
  }

// The second argument must be 2 to the power of the first, as table entry k is used for 2^k points
// and the macro does not compare them. A plain forward then inverse pass of 8 points returns 8
// times the input.
ZVKS_REAL_KERNELS(3, 8)
ZVKS_REAL_KERNELS(4, 16)
ZVKS_REAL_KERNELS(5, 32)

#include "fft64/complex32_kernel.h"

extern "C" void ZVKS_VARIANT(ownzvksFftFwdSmall_64fc_Order5)(const double* src, double* dst) {
  // The 32 points are interleaved pairs, so src and dst each span 64 doubles.
  complex32::transform<kLevel, fft::Dir::forward>(src, dst, false, 1.0);
}
extern "C" void ZVKS_VARIANT(ownzvksFftFwdSmall_64fc_Order5_Scaled)(const double* src, double* dst, double f) {
  complex32::transform<kLevel, fft::Dir::forward>(src, dst, true, f);
}
extern "C" void ZVKS_VARIANT(ownzvksFftInvSmall_64fc_Order5)(const double* src, double* dst) {
  complex32::transform<kLevel, fft::Dir::inverse>(src, dst, false, 1.0);
}
extern "C" void ZVKS_VARIANT(ownzvksFftInvSmall_64fc_Order5_Scaled)(const double* src, double* dst, double f) {
  complex32::transform<kLevel, fft::Dir::inverse>(src, dst, true, f);
}
