/* stats/dispatch_rows.h: the rows of the statistics primitives. */
#ifndef ZVKS_STATS_DISPATCH_ROWS_H
#define ZVKS_STATS_DISPATCH_ROWS_H

#include "stats/stats.h"

/* Lists the statistics primitives as rows for a macro passed in as ROW, which decides what each
   row becomes. A row holds a number, a function name and six level tags; base_ and n8_ fill two
   columns each. The numbers rise with gaps, so a row's position is not its number. */
#define ZVKS_STATS_SIGNAL_ROWS(ROW)                                    \
  ROW(7, zvksSum_16s32s_Sfs, base_, base_, n8_, n8_, y8_, e9_)         \
  ROW(11, zvksDotProd_16s32s_Sfs, base_, base_, n8_, n8_, y8_, e9_)    \
  ROW(14, zvksMinMax_32s, base_, base_, n8_, n8_, y8_, e9_)            \
  ROW(21, zvksMinElem_32s, base_, base_, n8_, n8_, y8_, e9_)           \
  ROW(22, zvksMaxElem_32s, base_, base_, n8_, n8_, y8_, e9_)           \
  ROW(25, zvksDotProd_16s32s32s_Sfs, base_, base_, n8_, n8_, y8_, e9_) \
  ROW(26, zvksSum_32s_Sfs, base_, base_, n8_, n8_, y8_, e9_)           \
  ROW(37, zvksMinMax_16s, base_, base_, n8_, n8_, y8_, e9_)            \
  ROW(39, zvksThresholdInplace_16s, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(56, zvksMax_16s, base_, base_, n8_, n8_, y8_, e9_)               \
  ROW(57, zvksMinIndex_32s, base_, base_, n8_, n8_, y8_, e9_)

#endif
