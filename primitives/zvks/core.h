/* zvks/core.h: release, zero, copy and fill. */
#ifndef ZVKS_CORE_PUBLIC_H
#define ZVKS_CORE_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Releases a block that the library allocated; null does nothing. */
void zvksFree(void* p);

#ifdef __cplusplus
}
#endif

#endif
