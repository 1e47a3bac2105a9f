/* magnitude/dispatch_rows.h: the rows of the two magnitudes. */
#ifndef ZVKS_MAGNITUDE_DISPATCH_ROWS_H
#define ZVKS_MAGNITUDE_DISPATCH_ROWS_H

#include "magnitude/magnitude.h"

#define ZVKS_MAGNITUDE_SIGNAL_ROWS(ROW)                       \
  ROW(29, zvksMagn_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_) \
  ROW(40, zvksMagn_16sc16s_Sfs, base_, base_, u8_, u8_, y8_, e9_)

#endif
