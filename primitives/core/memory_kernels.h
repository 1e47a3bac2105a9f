/* memory_kernels.h: the unchecked byte kernels behind zero, copy and fill, one copy per level.
 *
 * A kernel takes the destination, a count of at least 1 (bytes for zero and copy, elements for fill; size_t, so
 * any product of a length and an element size fits) and, for the copy, the source first. It returns the
 * destination and tests nothing. Destinations and sources may have any alignment; copies must not overlap.
 *
 * Large counts are written with non-temporal stores when the buffer is larger than the cache, so that it does not
 * evict the working set; the memory contents are the same either way. Every streaming path ends with a store
 * fence before it returns.
 */
#ifndef ZVKS_CORE_MEMORY_KERNELS_H
#define ZVKS_CORE_MEMORY_KERNELS_H

#include <stddef.h>
#include <stdint.h>

#include "common/variant.h"

/* nBytes bytes set to 0; streams above 0x80000 bytes when at least the probed cache size remains. */
ZVKS_DECLARE(void*, ownzvksZero_8u, (void* pDst, size_t nBytes));
/* nBytes bytes copied from pSrc to pDst; streams large copies by the level's rule. */
ZVKS_DECLARE(void*, ownzvksCopy_8u, (const void* pSrc, void* pDst, size_t nBytes));

/* n elements set to *pValue. */
ZVKS_DECLARE(void*, ownzvksFillByRef_16s, (const int16_t* pValue, int16_t* pDst, size_t n));
ZVKS_DECLARE(void*, ownzvksFillByRef_32s, (const int32_t* pValue, int32_t* pDst, size_t n));
ZVKS_DECLARE(void*, ownzvksFillByRef_64s, (const int64_t* pValue, int64_t* pDst, size_t n));
ZVKS_DECLARE(void*, ownzvksFillByRef_64fc, (const Zvks64fc* pValue, Zvks64fc* pDst, size_t n));
/* n elements set to value. */
ZVKS_DECLARE(void*, ownzvksFill_8u, (uint8_t value, uint8_t* pDst, size_t n));
ZVKS_DECLARE(void*, ownzvksFill_16s, (int16_t value, int16_t* pDst, size_t n));
ZVKS_DECLARE(void*, ownzvksFill_32s, (int32_t value, int32_t* pDst, size_t n));

/* As the kernels above, but streaming whenever the count is above 0x200000 bytes (copy: 0x100000) and above the
 * cache size that ownzvksGetCacheSize reports; otherwise exactly the plain kernel. */
ZVKS_DECLARE(void*, ownzvksZero_8u_nt, (void* pDst, size_t nBytes));
ZVKS_DECLARE(void*, ownzvksCopy_8u_nt, (const void* pSrc, void* pDst, size_t nBytes));
ZVKS_DECLARE(void*, ownzvksFill_16s_nt, (int16_t value, int16_t* pDst, size_t n));
ZVKS_DECLARE(void*, ownzvksFill_32s_nt, (int32_t value, int32_t* pDst, size_t n));

#endif
