/* small_kernel_names.h: the fixed-size kernels by name. Valid C.
 *
 * ZVKS_SMALL_KERNELS(X) applies X(name, kind, order) to every kernel that has a copy per level; kind is real or
 * complex. The unprefixed kernels shared by several tables are declared below them. */
#ifndef ZVKS_FFT32_SMALL_KERNEL_NAMES_H
#define ZVKS_FFT32_SMALL_KERNEL_NAMES_H

#include "common/variant.h"

#define ZVKS_SMALL_KERNELS(X)                   \
  X(ownzvksFftSmall_32f_Order0, real, 0)        \
  X(ownzvksFftSmall_32f_Order1, real, 1)        \
  X(ownzvksFftFwdSmall_32f_Order2, real, 2)     \
  X(ownzvksFftFwdSmall_32f_Order3, real, 3)     \
  X(ownzvksFftFwdSmall_32f_Order4, real, 4)     \
  X(ownzvksFftFwdSmall_32f_Order5, real, 5)     \
  X(ownzvksFftSmall_32fc_Order0, complex, 0)    \
  X(ownzvksFftSmall_32fc_Order1, complex, 1)    \
  X(ownzvksFftFwdSmall_32fc_Order2, complex, 2) \
  X(ownzvksFftFwdSmall_32fc_Order3, complex, 3) \
  X(ownzvksFftFwdSmall_32fc_Order4, complex, 4) \
  X(ownzvksFftFwdSmall_32fc_Order5, complex, 5) \
  X(ownzvksFftFwdSmall_32fc_Order6, complex, 6)

#define ZVKS_DECLARE_SMALL_KERNEL(name, kind, order)        \
  ZVKS_DECLARE(void, name, (const float* src, float* dst)); \
  ZVKS_DECLARE(void, name##_Scaled, (const float* src, float* dst, float factor));
ZVKS_SMALL_KERNELS(ZVKS_DECLARE_SMALL_KERNEL)

/* The kernels that several slot tables share. */
ZVKS_EXTERN_C void ownzvksFftSmall_32f_Order0(const float* src, float* dst);
ZVKS_EXTERN_C void ownzvksFftSmall_32f_Order1(const float* src, float* dst);
ZVKS_EXTERN_C void ownzvksFftFwdSmall_32f_Order2(const float* src, float* dst);
ZVKS_EXTERN_C void ownzvksFftSmall_32fc_Order0(const float* src, float* dst);
ZVKS_EXTERN_C void ownzvksFftSmall_32fc_Order1(const float* src, float* dst);
ZVKS_EXTERN_C void ownzvksFftSmall_32f_Order0_Scaled(const float* src, float* dst, float factor);
ZVKS_EXTERN_C void ownzvksFftSmall_32f_Order1_Scaled(const float* src, float* dst, float factor);
ZVKS_EXTERN_C void ownzvksFftFwdSmall_32f_Order2_Scaled(const float* src, float* dst, float factor);
ZVKS_EXTERN_C void ownzvksFftSmall_32fc_Order0_Scaled(const float* src, float* dst, float factor);
ZVKS_EXTERN_C void ownzvksFftSmall_32fc_Order1_Scaled(const float* src, float* dst, float factor);

#endif
