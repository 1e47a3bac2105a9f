/* convert/dispatch_rows.h: the row of the public 32-bit to 16-bit conversion. */
#ifndef ZVKS_CONVERT_DISPATCH_ROWS_H
#define ZVKS_CONVERT_DISPATCH_ROWS_H

#include "convert/convert.h"

#define ZVKS_CONVERT_SIGNAL_ROWS(ROW) ROW(4, zvksConvert_32s16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)

#endif
