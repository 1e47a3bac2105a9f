/* stats/dot_product_kernels.h: dot-product kernels of 32-bit integer, complex 16-bit and floating-point vectors.
 *
 * Nothing calls them and none checks its arguments: pointers are valid and counts at least 1 (0 is allowed for
 * the scaled 32-bit kernels, which then store 0). Complex products are plain products: the second source is not
 * conjugated. Where products or additions round, the kernels add into named lanes in a fixed order, which for some
 * of them depends on the addresses of the sources; that order is part of the result.
 */
#ifndef ZVKS_STATS_DOT_PRODUCT_KERNELS_H
#define ZVKS_STATS_DOT_PRODUCT_KERNELS_H

#include <stdint.h>

#include "common/variant.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A complex element of two signed 64-bit integers, real part first. */
typedef struct {
  int64_t re, im;
} Zvks64sc;

/* Products and sums in double precision, rounded to nearest whatever the caller's mode (which is restored), times
 * *pFactor, rounded to nearest and saturated to 32 bits per part. */
ZVKS_DECLARE(void, ownzvksDotProd_32s_Sfs,
             (const int32_t* pSrc1, const int32_t* pSrc2, int64_t count, int32_t* pDp, const double* pFactor));
ZVKS_DECLARE(void, ownzvksDotProd_32s32sc_Sfs,
             (const int32_t* pSrc1, const Zvks32sc* pSrc2, int64_t count, Zvks32sc* pDp, const double* pFactor));
ZVKS_DECLARE(void, ownzvksDotProd_32sc_Sfs,
             (const Zvks32sc* pSrc1, const Zvks32sc* pSrc2, int64_t count, Zvks32sc* pDp, const double* pFactor));

/* Exact complex dot products of 16-bit data. */
ZVKS_DECLARE(void, ownzvksDotProd_16s16sc64sc,
             (const int16_t* pSrc1, const Zvks16sc* pSrc2, int64_t count, Zvks64sc* pDp));
ZVKS_DECLARE(void, ownzvksDotProd_16sc64sc,
             (const Zvks16sc* pSrc1, const Zvks16sc* pSrc2, int64_t count, Zvks64sc* pDp));

/* Accumulated in double precision in the caller's floating-point environment; single-precision elements are
 * widened first, so their products are exact. */
ZVKS_DECLARE(void, ownzvksDotProd_32f64f, (const float* pSrc1, const float* pSrc2, int64_t count, double* pDp));
ZVKS_DECLARE(void, ownzvksDotProd_32f32fc64fc,
             (const float* pSrc1, const Zvks32fc* pSrc2, int64_t count, Zvks64fc* pDp));
ZVKS_DECLARE(void, ownzvksDotProd_32fc64fc,
             (const Zvks32fc* pSrc1, const Zvks32fc* pSrc2, int64_t count, Zvks64fc* pDp));
ZVKS_DECLARE(void, ownzvksDotProd_64f, (const double* pSrc1, const double* pSrc2, int64_t count, double* pDp));
ZVKS_DECLARE(void, ownzvksDotProd_64f64fc, (const double* pSrc1, const Zvks64fc* pSrc2, int64_t count, Zvks64fc* pDp));
ZVKS_DECLARE(void, ownzvksDotProd_64fc, (const Zvks64fc* pSrc1, const Zvks64fc* pSrc2, int64_t count, Zvks64fc* pDp));

/* Entirely in single precision, in the caller's floating-point environment. */
ZVKS_DECLARE(void, ownzvksDotProd_32f, (const float* pSrc1, const float* pSrc2, int64_t count, float* pDp));
ZVKS_DECLARE(void, ownzvksDotProd_32f32fc, (const float* pSrc1, const Zvks32fc* pSrc2, int64_t count, Zvks32fc* pDp));
ZVKS_DECLARE(void, ownzvksDotProd_32fc, (const Zvks32fc* pSrc1, const Zvks32fc* pSrc2, int64_t count, Zvks32fc* pDp));

#ifdef __cplusplus
}
#endif

#endif
