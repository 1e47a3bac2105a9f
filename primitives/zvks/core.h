/* zvks/core.h: release, zero, copy and fill. */
#ifndef ZVKS_CORE_PUBLIC_H
#define ZVKS_CORE_PUBLIC_H

#include <stdint.h>

#include "zvks.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Releases a block that the library allocated; null does nothing. */
void zvksFree(void* p);

/* The vector primitives below check pDst (and pSrc) for null, then len for a count below 1, and write nothing
 * when a check fails; otherwise they write exactly len elements at pDst, at any alignment, and return zvksStsOk. */

/* Sets len bytes to 0. */
ZvksStatus zvksZero_8u(uint8_t* pDst, int len);
/* Sets len 32-bit elements to 0; a float vector so cleared holds +0.0. */
ZvksStatus zvksZero_32s(int32_t* pDst, int len);
/* Copies len elements from pSrc to pDst (pSrc is tested first). The ranges must not overlap, unless they are
 * identical, which leaves the data as it was. */
ZvksStatus zvksCopy_16s(const int16_t* pSrc, int16_t* pDst, int len);
ZvksStatus zvksCopy_32s(const int32_t* pSrc, int32_t* pDst, int len);
/* Sets len elements to value. */
ZvksStatus zvksFill_16s(int16_t value, int16_t* pDst, int len);
ZvksStatus zvksFill_32s(int32_t value, int32_t* pDst, int len);

#ifdef __cplusplus
}
#endif

#endif
