/* core/dispatch_rows.h: the rows of the release, zero, copy and fill primitives. */
#ifndef ZVKS_CORE_DISPATCH_ROWS_H
#define ZVKS_CORE_DISPATCH_ROWS_H

#include "core/allocator.h"
#include "core/zero_copy_fill.h"

#define ZVKS_CORE_SIGNAL_ROWS(ROW)                        \
  ROW(2, zvksZero_8u, base_, base_, n8_, n8_, y8_, e9_)   \
  ROW(5, zvksZero_32s, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(6, zvksFree, base_, base_, n8_, n8_, base_, base_)  \
  ROW(9, zvksCopy_16s, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(28, zvksFill_16s, base_, base_, n8_, n8_, y8_, e9_) \
  ROW(46, zvksFill_32s, base_, base_, n8_, n8_, y8_, e9_) \
  ROW(54, zvksCopy_32s, base_, base_, n8_, n8_, y8_, e9_)

#endif
