/* avx_complex_small_kernels.h: the AVX level's fixed-size complex transforms of 8, 16 and 64 points, natural order
 * in and out, unnormalised; a scaled kernel multiplies its inputs by factor first. src and dst may overlap in any
 * way; nothing is checked. Valid C. */
#ifndef ZVKS_FFT64_AVX_COMPLEX_SMALL_KERNELS_H
#define ZVKS_FFT64_AVX_COMPLEX_SMALL_KERNELS_H

#include "common/variant.h"

#define ZVKS_FFT64_AVX_COMPLEX(dir, order)                                                        \
  ZVKS_EXTERN_C void e9_ownzvksFft##dir##Small_64fc_Order##order(const double* src, double* dst); \
  ZVKS_EXTERN_C void e9_ownzvksFft##dir##Small_64fc_Order##order##_Scaled(const double* src, double* dst, double f);
ZVKS_FFT64_AVX_COMPLEX(Inv, 3)
ZVKS_FFT64_AVX_COMPLEX(Fwd, 3)
ZVKS_FFT64_AVX_COMPLEX(Inv, 4)
ZVKS_FFT64_AVX_COMPLEX(Fwd, 4)
ZVKS_FFT64_AVX_COMPLEX(Inv, 6)
ZVKS_FFT64_AVX_COMPLEX(Fwd, 6)
#undef ZVKS_FFT64_AVX_COMPLEX

#endif
