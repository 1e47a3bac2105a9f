/* level.h: the process-wide words that select variants and threads.
 *
 * Internal: the library never assigns them, and no public function sets them. Tests reach them here to run the
 * entries at other levels.
 */
#ifndef ZVKS_CORE_LEVEL_H
#define ZVKS_CORE_LEVEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ZvksCpuLevel: the slot, 0 to 5, of every dispatch row that the public entries jump through. Starts at 0. */
typedef int32_t ZvksCpuLevel;
extern ZvksCpuLevel zvksCurrentCpuLevel;

/* The library's thread count, 1: the parallel branches of the upper levels never fork. */
extern int32_t zvksNumThreads;

/* zvksNumThreads: a parallel branch forks only when this is 2 or more. */
int ownzvksGetNumThreads(void);

#ifdef __cplusplus
}
#endif

#endif
