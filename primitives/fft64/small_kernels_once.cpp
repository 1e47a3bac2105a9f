// small_kernels_once.cpp: the fixed-size real transforms of 1, 2 and 4 points: one routine for the base, u8 and
// y8 levels, and the n8 and e9 levels' own copies (the same operations).
#include "fft64/real_kernels.h"
#include "fft64/small_kernels.h"

using namespace ZVKS_NS;

// Defines the real transforms of 1, 2 and 4 points, stamping seven functions for each prefix and
// adding the plain 1-point copies by hand. The sizes 1 and 2 use the forward template for both
// directions, since their forward and inverse results agree without normalisation; from 4 points
// the directions need separate kernels. The kernel tables take the unprefixed set for slots 0, 1,
// 2 and 4, and the prefixed sets for slots 3 and 5.
#define ZVKS_SMALL_SHARED(prefix)                                                                          \
  extern "C" void prefix##ownzvksFftSmall_64f_Order0_Scaled(const double* src, double* dst, double f) {    \
    real_kernels::forward<1>(src, dst, {true, f});                                                         \
  }                                                                                                        \
  extern "C" void prefix##ownzvksFftSmall_64f_Order1(const double* src, double* dst) {                     \
    real_kernels::forward<2>(src, dst, {false, 1.0});                                                      \
  }                                                                                                        \
  extern "C" void prefix##ownzvksFftSmall_64f_Order1_Scaled(const double* src, double* dst, double f) {    \
    real_kernels::forward<2>(src, dst, {true, f});                                                         \
  }                                                                                                        \
  extern "C" void prefix##ownzvksFftFwdSmall_64f_Order2(const double* src, double* dst) {                  \
    real_kernels::forward<4>(src, dst, {false, 1.0});                                                      \
  }                                                                                                        \
  extern "C" void prefix##ownzvksFftFwdSmall_64f_Order2_Scaled(const double* src, double* dst, double f) { \
    real_kernels::forward<4>(src, dst, {true, f});                                                         \
  }                                                                                                        \
  extern "C" void prefix##ownzvksFftInvSmall_64f_Order2(const double* src, double* dst) {                  \
    real_kernels::inverse<4>(src, dst, {false, 1.0});                                                      \
  }                                                                                                        \
  extern "C" void prefix##ownzvksFftInvSmall_64f_Order2_Scaled(const double* src, double* dst, double f) { \
    real_kernels::inverse<4>(src, dst, {true, f});                                                         \
  }

// The empty argument pastes to nothing and yields the unprefixed names, such as
// ownzvksFftSmall_64f_Order1.
ZVKS_SMALL_SHARED()
ZVKS_SMALL_SHARED(n8_)
ZVKS_SMALL_SHARED(e9_)

// The plain 1-point copy: the e9 level shares the base one.
extern "C" void ownzvksFftSmall_64f_Order0(const double* src, double* dst) {
  // A single sample is its own spectrum, so the forward template also serves the inverse table's
  // entry 0.
  real_kernels::forward<1>(src, dst, {false, 1.0});
}
// Stands outside the macro because only slot 3 takes a prefixed plain 1-point real kernel; slot 5
// lists the unprefixed one.
extern "C" void n8_ownzvksFftSmall_64f_Order0(const double* src, double* dst) {
  real_kernels::forward<1>(src, dst, {false, 1.0});
}
