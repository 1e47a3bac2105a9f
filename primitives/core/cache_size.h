/* cache_size.h: the size of the largest data cache, asked once per process.
 *
 * Only the streaming kernels of the AVX level ask it. The answer is decided on the first call and kept for good.
 */
#ifndef ZVKS_CORE_CACHE_SIZE_H
#define ZVKS_CORE_CACHE_SIZE_H

#include <stdint.h>

#include "core/cpuid.h"
#include "zvks.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A leaf-2 cache descriptor byte (in the low byte) and its cache size in bytes. */
typedef struct {
  uint32_t descriptor;
  uint32_t size;
} ZvksCacheDescriptor;

/* 55 caches, largest first, then a row of zeros. */
enum { kZvksCacheDescriptorRows = 55 };
extern const ZvksCacheDescriptor zvksCacheDescriptors[kZvksCacheDescriptorRows + 1];

/* The memo: status 1 until the first query, then that query's status (0, 36 or 37) and size for good.
 * Internal: read and written atomically by the query alone; tests set and reset it. */
extern int32_t zvksCacheStatus;
extern int32_t zvksCacheSize;

/* Writes the size in bytes of the largest data cache (a whole cache, not a share per core) through pSize and
 * returns zvksStsOk; zvksStsCacheQueryUnsupportedWarn with size 0 on a processor of another vendor or without
 * leaf 2; zvksStsCacheNotFoundWarn with size 0 when no cache is found. A null pSize gives zvksStsNullPointerErr
 * and asks nothing. The first call decides; later calls return its answer without any CPUID. Thread-safe. */
ZvksStatus ownzvksGetCacheSize(int* pSize);

/* The size of the first row of table (walked up to its zero row) whose descriptor CPUID leaf 2 reports, or -1
 * when leaf 2 reports none in one round or none matches. */
int ownzvksGetCacheSizeLeaf2(const ZvksCacheDescriptor* table);

#ifdef __cplusplus
}

#include "common/variant.h"

namespace ZVKS_NS {

/* The query of a first call, over any CPUID source: the status, and the size through pSize. */
ZvksStatus queryCacheSize(const ZvksCpuidSource& cpu, int32_t* pSize);
/* ownzvksGetCacheSizeLeaf2 over any CPUID source. */
int cacheSizeLeaf2(const ZvksCpuidSource& cpu, const ZvksCacheDescriptor* table);
/* ownzvksGetCacheSize over any CPUID source, through the process-wide memo. */
ZvksStatus memoisedCacheSize(const ZvksCpuidSource& cpu, int* pSize);

}  // namespace ZVKS_NS
#endif

#endif
