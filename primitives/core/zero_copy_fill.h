/* zero_copy_fill.h: the checked zero, copy and fill bodies of every level.
 *
 * Each checks its pointers (null: zvksStsNullPointerErr), then its element count (below 1: zvksStsLengthErr),
 * writing nothing on an error; otherwise it does the whole work through this level's byte kernels and returns
 * zvksStsOk. Byte counts are formed in size_t, so no element count can wrap them.
 *
 * Code of a level calls its own copies directly: ZVKS_VARIANT(zvksZero_16s)(p, n) for an all-zero result. The
 * six public primitives of zvks/core.h dispatch to the first six.
 */
#ifndef ZVKS_CORE_ZERO_COPY_FILL_H
#define ZVKS_CORE_ZERO_COPY_FILL_H

#include <stdint.h>

#include "common/variant.h"

/* len bytes set to 0. */
ZVKS_DECLARE(ZvksStatus, zvksZero_8u, (uint8_t * pDst, int len));
/* len 32-bit elements set to 0 (a float vector so cleared holds +0.0). */
ZVKS_DECLARE(ZvksStatus, zvksZero_32s, (int32_t * pDst, int len));
/* len elements copied from pSrc to pDst. The ranges must not overlap unless they are identical. */
ZVKS_DECLARE(ZvksStatus, zvksCopy_16s, (const int16_t* pSrc, int16_t* pDst, int len));
ZVKS_DECLARE(ZvksStatus, zvksCopy_32s, (const int32_t* pSrc, int32_t* pDst, int len));
/* len elements set to value, its bit pattern stored unchanged. */
ZVKS_DECLARE(ZvksStatus, zvksFill_16s, (int16_t value, int16_t* pDst, int len));
ZVKS_DECLARE(ZvksStatus, zvksFill_32s, (int32_t value, int32_t* pDst, int len));

/* Checked entries without a dispatch row, for the library's own all-zero results. */
/* len 16-bit elements set to 0. */
ZVKS_DECLARE(ZvksStatus, zvksZero_16s, (int16_t * pDst, int len));
/* len 32-bit elements set to 0; the 32-bit zero of the slot-2 and slot-3 transform and arithmetic bodies. */
ZVKS_DECLARE(ZvksStatus, ownzvksFftZero_32s, (int32_t * pDst, int len));

#endif
