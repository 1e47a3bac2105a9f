/* convert/convert.h: the conversion kernels that other families call, and their siblings.
 *
 * Valid C: the dispatch table includes it. Every kernel converts `len` elements (at least 1 unless its comment
 * says otherwise) from a source into a separate destination; none checks its arguments, the callers have.
 * Sources and destinations may lie at any address.
 *
 * Rounding mode of the float-to-integer kernels: 0 truncates toward zero, any other value rounds to nearest with
 * ties to even (the rounding field is set to nearest for the pass). Every float-to-integer kernel returns with
 * the caller's rounding field, invalid-operation flag and control bits as they were.
 *
 * The factor 2^-scale of the float kernels is a single-precision value: exact for scales -127..149, 0 above,
 * infinite (or the largest single when the caller rounds toward zero) below. Where it is 0 or infinite, a zero
 * still gives 0 and an infinity the bound of its own sign. Level n8 forms it from exponent bits (0 from scale 127,
 * and exact in double precision for 64f sources) and gives the lower bound for a NaN whose sign bit is set.
 */
#ifndef ZVKS_CONVERT_CONVERT_H
#define ZVKS_CONVERT_CONVERT_H

#include <stdint.h>

#include "common/variant.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A half-precision value: sign in bit 15, 5-bit exponent (bias 15), 10-bit fraction. */
typedef uint16_t Zvks16f;

/* 32-bit to 16-bit integers with the scale-factor rule (public primitive, dispatch row 4). */
ZVKS_DECLARE(ZvksStatus, zvksConvert_32s16s_Sfs, (const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor));
/* saturate16(x); round half to even of x / 2^shift, shift 1..31; saturate16(x * 2^shift), shift 1..15. */
ZVKS_DECLARE(void, ownzvksConvert_32s16s_Sfs0, (const int32_t* pSrc, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksConvert_32s16s_SfsPos, (const int32_t* pSrc, int16_t* pDst, int len, int shift));
ZVKS_DECLARE(void, ownzvksConvert_32s16s_SfsNeg, (const int32_t* pSrc, int16_t* pDst, int len, int shift));

/* Integers to floating point: exact, except 32s32f, which rounds in the caller's rounding mode. */
ZVKS_DECLARE(void, ownzvksConvert_16s32f, (const int16_t* pSrc, float* pDst, int len));
ZVKS_DECLARE(void, ownzvksConvert_32s64f, (const int32_t* pSrc, double* pDst, int len));
ZVKS_DECLARE(void, ownzvksConvert_8s32f, (const int8_t* pSrc, float* pDst, int len));
ZVKS_DECLARE(void, ownzvksConvert_8u32f, (const uint8_t* pSrc, float* pDst, int len));
ZVKS_DECLARE(void, ownzvksConvert_16u32f, (const uint16_t* pSrc, float* pDst, int len));
ZVKS_DECLARE(void, ownzvksConvert_32s32f, (const int32_t* pSrc, float* pDst, int len));

/* Floating point to integers, x * 2^-scale rounded by roundMode and saturated; a NaN gives 0. */
ZVKS_DECLARE(float, ownzvksScaleFactor_32f, (int scale));
ZVKS_DECLARE(void, ownzvksConvert_32f16s_Sfs, (const float* pSrc, int16_t* pDst, int len, int roundMode, int scale));
ZVKS_DECLARE(void, ownzvksConvert_32f8s_Sfs, (const float* pSrc, int8_t* pDst, int len, int roundMode, int scale));
ZVKS_DECLARE(void, ownzvksConvert_32f8u_Sfs, (const float* pSrc, uint8_t* pDst, int len, int roundMode, int scale));
ZVKS_DECLARE(void, ownzvksConvert_32f16u_Sfs, (const float* pSrc, uint16_t* pDst, int len, int roundMode, int scale));
ZVKS_DECLARE(void, ownzvksConvert_32f32s_Sfs, (const float* pSrc, int32_t* pDst, int len, int roundMode, int scale));
/* The e9 copy takes the factor itself and no rounding mode: it rounds in the caller's mode, accepts len <= 0
 * (nothing to do), does not touch the control word, and gives -2147483648 for a NaN. */
ZVKS_EXTERN_C void base_ownzvksConvert_64f32s_Sfs(const double* pSrc, int32_t* pDst, int len, int roundMode, int scale);
ZVKS_EXTERN_C void u8_ownzvksConvert_64f32s_Sfs(const double* pSrc, int32_t* pDst, int len, int roundMode, int scale);
ZVKS_EXTERN_C void n8_ownzvksConvert_64f32s_Sfs(const double* pSrc, int32_t* pDst, int len, int roundMode, int scale);
ZVKS_EXTERN_C void y8_ownzvksConvert_64f32s_Sfs(const double* pSrc, int32_t* pDst, int len, int roundMode, int scale);
ZVKS_EXTERN_C void e9_ownzvksConvert_64f32s_Sfs(const double* pSrc, int32_t* pDst, int len, double factor);

/* Floating point to integers rounding half away from zero: |x * 2^-scale| + 1/2 (added in the caller's rounding
 * mode; the 32s kernel sets toward zero itself), truncated, with the sign put back, and saturated. A NaN gives
 * the upper bound (8s, 8u, 16s, 64f32s), 0 (16u), or the bound of its sign bit (32s). */
ZVKS_DECLARE(float, ownzvksScaleFactor_32f_Away, (int scale));
ZVKS_DECLARE(void, ownzvksConvert_32f16s_SfsAway, (const float* pSrc, int16_t* pDst, int len, int scale));
ZVKS_DECLARE(void, ownzvksConvert_64f32s_SfsAway, (const double* pSrc, int32_t* pDst, int len, int scale));
ZVKS_DECLARE(void, ownzvksConvert_32f8s_SfsAway, (const float* pSrc, int8_t* pDst, int len, int scale));
ZVKS_DECLARE(void, ownzvksConvert_32f8u_SfsAway, (const float* pSrc, uint8_t* pDst, int len, int scale));
ZVKS_DECLARE(void, ownzvksConvert_32f16u_SfsAway, (const float* pSrc, uint16_t* pDst, int len, int scale));
ZVKS_DECLARE(void, ownzvksConvert_32f32s_SfsAway, (const float* pSrc, int32_t* pDst, int len, int scale));
/* x / 2^scale rounded half away from zero and saturated to 32 bits; integer only. Meant for scales 1..32 (others
 * follow the same rule: scale <= 0 multiplies with saturation); len 0 writes nothing. */
ZVKS_DECLARE(void, ownzvksConvert_64s32s_SfsAway, (const int64_t* pSrc, int32_t* pDst, int len, int scale));

/* Half precision. To half: roundMode 0 truncates, other values round to nearest even (values below 2^-14 are
 * rounded twice, through a single-precision subnormal). From half: 16f32f is exact; 16f16s_Sfs gives
 * value * 2^-scale exactly rounded (0: truncation, other: the caller's rounding mode) and saturated, a NaN 0. */
ZVKS_DECLARE(void, ownzvksConvert_32f16f, (const float* pSrc, Zvks16f* pDst, int len, int roundMode));
ZVKS_DECLARE(void, ownzvksConvert_16s16f, (const int16_t* pSrc, Zvks16f* pDst, int len, int roundMode));
ZVKS_DECLARE(void, ownzvksConvert_16f16s_Sfs, (const Zvks16f* pSrc, int16_t* pDst, int len, int roundMode, int scale));
ZVKS_DECLARE(void, ownzvksConvert_16f32f, (const Zvks16f* pSrc, float* pDst, int len));

#ifdef __cplusplus
}
#endif

#endif
