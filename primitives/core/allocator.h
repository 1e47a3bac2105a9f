/* allocator.h: the library's aligned allocator over the process-wide memory-function table.
 *
 * Every allocation of the library goes through the table's allocate entry and every release through its free
 * entry. Blocks are 32-byte aligned and carry the raw pointer in the 8 bytes below them.
 */
#ifndef ZVKS_CORE_ALLOCATOR_H
#define ZVKS_CORE_ALLOCATOR_H

#include <stddef.h>
#include <stdint.h>

#include "common/variant.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  void* (*allocate)(uint64_t bytes);
  void* (*allocateZeroed)(uint64_t count, uint64_t elementBytes);
  void* (*reallocate)(void* p, uint64_t bytes);
  void (*release)(void* p);
} ZvksMemoryFunctions;

/* Set to the C library's functions at load; nothing in the system replaces them. */
extern ZvksMemoryFunctions zvksMemoryTable;

/* size + 40 bytes from the allocate entry, returned from the first 32-byte boundary at least 8 bytes in.
 * A size below 1, or a failed allocation, gives null. */
void* ownzvksAlignedMalloc(int size);
/* Releases a block of ownzvksAlignedMalloc through the free entry; null does nothing. */
void ownzvksAlignedFree(void* p);

#ifdef __cplusplus
}
#endif

/* The allocation and release that a level's code calls directly. */
ZVKS_DECLARE(void*, zvksMalloc_8u, (int len));
ZVKS_DECLARE(void, zvksFree, (void* p));

#endif
