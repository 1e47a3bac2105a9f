/* core/dispatch_rows.h: the rows of the release, zero, copy and fill primitives. */
#ifndef ZVKS_CORE_DISPATCH_ROWS_H
#define ZVKS_CORE_DISPATCH_ROWS_H

#include "core/allocator.h"

#define ZVKS_CORE_SIGNAL_ROWS(ROW) ROW(6, zvksFree, base_, base_, n8_, n8_, base_, base_)

#endif
