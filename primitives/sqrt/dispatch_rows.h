/* sqrt/dispatch_rows.h: the row of the square root. */
#ifndef ZVKS_SQRT_DISPATCH_ROWS_H
#define ZVKS_SQRT_DISPATCH_ROWS_H

#include "sqrt/sqrt.h"

#define ZVKS_SQRT_SIGNAL_ROWS(ROW) ROW(51, zvksSqrt_32s16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)

#endif
