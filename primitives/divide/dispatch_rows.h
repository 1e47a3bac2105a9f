/* divide/dispatch_rows.h: the rows of the divisions. */
#ifndef ZVKS_DIVIDE_DISPATCH_ROWS_H
#define ZVKS_DIVIDE_DISPATCH_ROWS_H

#include "divide/divide.h"

/* Expands ROW once per division; its last six arguments are the variant prefixes for levels 0 to
   5. The final row uses u8_ in slots 2 and 3, unlike the n8_ of the others. */
#define ZVKS_DIVIDE_SIGNAL_ROWS(ROW)                                \
  ROW(17, zvksDiv_32s_Sfs, base_, base_, n8_, n8_, y8_, e9_)        \
  ROW(30, zvksDiv_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)        \
  ROW(38, zvksDivInplace_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_) \
  ROW(42, zvksDivCRevInplace_16u, base_, base_, n8_, n8_, y8_, e9_) \
  ROW(45, zvksDivCInplace_16s_Sfs, base_, base_, u8_, u8_, y8_, e9_)

#endif
