/* logarithm/dispatch_rows.h: the row of the natural logarithm. */
#ifndef ZVKS_LOGARITHM_DISPATCH_ROWS_H
#define ZVKS_LOGARITHM_DISPATCH_ROWS_H

#include "logarithm/logarithm.h"

#define ZVKS_LOGARITHM_SIGNAL_ROWS(ROW) ROW(19, zvksLn_32s16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)

#endif
