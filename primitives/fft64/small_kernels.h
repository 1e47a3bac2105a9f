/* small_kernels.h: the fixed-size real transforms of 1 to 32 points, plain and scaled. Valid C.
 *
 * Forward kernels turn 2^k samples into a Nyquist-second spectrum (R0, R(N/2), R1, I1, ...), inverse kernels the
 * reverse, without normalisation; a scaled kernel multiplies its first-stage values by factor. src may equal dst;
 * nothing is checked. The kernels of 1, 2 and 4 points are one routine for the base, u8 and y8 levels. */
#ifndef ZVKS_FFT64_SMALL_KERNELS_H
#define ZVKS_FFT64_SMALL_KERNELS_H

#include "common/variant.h"

typedef void (*ZvksFftSmallKernel_64f)(const double* src, double* dst);
typedef void (*ZvksFftSmallKernelScaled_64f)(const double* src, double* dst, double factor);

#define ZVKS_FFT64_SMALL_SHARED(prefix)                                                                      \
  ZVKS_EXTERN_C void prefix##ownzvksFftSmall_64f_Order0(const double* src, double* dst);                     \
  ZVKS_EXTERN_C void prefix##ownzvksFftSmall_64f_Order0_Scaled(const double* src, double* dst, double f);    \
  ZVKS_EXTERN_C void prefix##ownzvksFftSmall_64f_Order1(const double* src, double* dst);                     \
  ZVKS_EXTERN_C void prefix##ownzvksFftSmall_64f_Order1_Scaled(const double* src, double* dst, double f);    \
  ZVKS_EXTERN_C void prefix##ownzvksFftFwdSmall_64f_Order2(const double* src, double* dst);                  \
  ZVKS_EXTERN_C void prefix##ownzvksFftFwdSmall_64f_Order2_Scaled(const double* src, double* dst, double f); \
  ZVKS_EXTERN_C void prefix##ownzvksFftInvSmall_64f_Order2(const double* src, double* dst);                  \
  ZVKS_EXTERN_C void prefix##ownzvksFftInvSmall_64f_Order2_Scaled(const double* src, double* dst, double f);
ZVKS_FFT64_SMALL_SHARED()
ZVKS_FFT64_SMALL_SHARED(n8_)
ZVKS_FFT64_SMALL_SHARED(e9_)
#undef ZVKS_FFT64_SMALL_SHARED

#define ZVKS_FFT64_SMALL_LEVELED(order)                                                                         \
  ZVKS_DECLARE(void, ownzvksFftFwdSmall_64f_Order##order, (const double* src, double* dst));                    \
  ZVKS_DECLARE(void, ownzvksFftFwdSmall_64f_Order##order##_Scaled, (const double* src, double* dst, double f)); \
  ZVKS_DECLARE(void, ownzvksFftInvSmall_64f_Order##order, (const double* src, double* dst));                    \
  ZVKS_DECLARE(void, ownzvksFftInvSmall_64f_Order##order##_Scaled, (const double* src, double* dst, double f));
ZVKS_FFT64_SMALL_LEVELED(3)
ZVKS_FFT64_SMALL_LEVELED(4)
ZVKS_FFT64_SMALL_LEVELED(5)
#undef ZVKS_FFT64_SMALL_LEVELED

/* The complex transforms of 1 to 16 points; those of 1 and 2 points serve both directions. */
#define ZVKS_FFT64_SMALL_COMPLEX_SHARED(prefix)                                                            \
  ZVKS_EXTERN_C void prefix##ownzvksFftSmall_64fc_Order0(const double* src, double* dst);                  \
  ZVKS_EXTERN_C void prefix##ownzvksFftSmall_64fc_Order0_Scaled(const double* src, double* dst, double f); \
  ZVKS_EXTERN_C void prefix##ownzvksFftSmall_64fc_Order1(const double* src, double* dst);                  \
  ZVKS_EXTERN_C void prefix##ownzvksFftSmall_64fc_Order1_Scaled(const double* src, double* dst, double f);
ZVKS_FFT64_SMALL_COMPLEX_SHARED()
ZVKS_FFT64_SMALL_COMPLEX_SHARED(n8_)
ZVKS_FFT64_SMALL_COMPLEX_SHARED(e9_)
#undef ZVKS_FFT64_SMALL_COMPLEX_SHARED
#define ZVKS_FFT64_SMALL_COMPLEX(dir, order)                                                      \
  ZVKS_DECLARE(void, ownzvksFft##dir##Small_64fc_Order##order, (const double* src, double* dst)); \
  ZVKS_DECLARE(void, ownzvksFft##dir##Small_64fc_Order##order##_Scaled, (const double* src, double* dst, double f));
ZVKS_FFT64_SMALL_COMPLEX(Inv, 2)
ZVKS_FFT64_SMALL_COMPLEX(Inv, 3)
ZVKS_FFT64_SMALL_COMPLEX(Inv, 4)
ZVKS_FFT64_SMALL_COMPLEX(Fwd, 2)
ZVKS_FFT64_SMALL_COMPLEX(Fwd, 3)
ZVKS_FFT64_SMALL_COMPLEX(Fwd, 4)
#undef ZVKS_FFT64_SMALL_COMPLEX

/* The complex transforms of 32 points on interleaved pairs, natural order, plain and scaled by factor. */
ZVKS_DECLARE(void, ownzvksFftFwdSmall_64fc_Order5, (const double* src, double* dst));
ZVKS_DECLARE(void, ownzvksFftFwdSmall_64fc_Order5_Scaled, (const double* src, double* dst, double f));
ZVKS_DECLARE(void, ownzvksFftInvSmall_64fc_Order5, (const double* src, double* dst));
ZVKS_DECLARE(void, ownzvksFftInvSmall_64fc_Order5_Scaled, (const double* src, double* dst, double f));

/* One slot's kernels in a kernel table: entry k of each row transforms 2^k points (real rows: Nyquist-second
 * spectra; complex rows: interleaved pairs), plain or scaled. The slot-5 block reaches 64 complex points. */
typedef struct ZvksFftSmallKernelBlock_64f {
  ZvksFftSmallKernel_64f real[6];
  ZvksFftSmallKernelScaled_64f realScaled[6];
  ZvksFftSmallKernel_64f cplx[6];
  ZvksFftSmallKernelScaled_64f cplxScaled[6];
} ZvksFftSmallKernelBlock_64f;
typedef struct ZvksFftSmallKernelBlockAvx_64f {
  ZvksFftSmallKernel_64f real[6];
  ZvksFftSmallKernelScaled_64f realScaled[6];
  ZvksFftSmallKernel_64f cplx[7];
  ZvksFftSmallKernelScaled_64f cplxScaled[7];
} ZvksFftSmallKernelBlockAvx_64f;
/* The blocks in slot order: slots 0 and 1 share the first. */
typedef struct ZvksFftSmallKernelTable_64f {
  ZvksFftSmallKernelBlock_64f slot01, slot2, slot3, slot4;
  ZvksFftSmallKernelBlockAvx_64f slot5;
} ZvksFftSmallKernelTable_64f;

/* The drivers' only source of fixed-size kernels: one table for each direction. */
ZVKS_EXTERN_C const ZvksFftSmallKernelTable_64f zvksFftInvSmallKernels_64f;
ZVKS_EXTERN_C const ZvksFftSmallKernelTable_64f zvksFftFwdSmallKernels_64f;

#endif
