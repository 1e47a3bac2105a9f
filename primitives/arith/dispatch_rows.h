/* arith/dispatch_rows.h: the rows of the integer arithmetic primitives. Valid C.
 *
 * zvksSub_16s and zvksMul_16s keep the base variant in slot 4 as well.
 */
#ifndef ZVKS_ARITH_DISPATCH_ROWS_H
#define ZVKS_ARITH_DISPATCH_ROWS_H

#include "arith/variants.h"

#define ZVKS_ARITH_SIGNAL_ROWS(ROW)                                  \
  ROW(3, zvksSub_16s, base_, base_, n8_, n8_, base_, e9_)            \
  ROW(8, zvksAbs_16s, base_, base_, n8_, n8_, y8_, e9_)              \
  ROW(10, zvksMul_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)         \
  ROW(12, zvksRShiftCInplace_32s, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(16, zvksAddInplace_32s_Sfs, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(18, zvksMulInplace_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(20, zvksMulCInplace_32s_Sfs, base_, base_, n8_, n8_, y8_, e9_) \
  ROW(23, zvksAdd_32s_Sfs, base_, base_, n8_, n8_, y8_, e9_)         \
  ROW(24, zvksMulC_32s_Sfs, base_, base_, n8_, n8_, y8_, e9_)        \
  ROW(27, zvksMul_16s32s_Sfs, base_, base_, n8_, n8_, y8_, e9_)      \
  ROW(31, zvksAdd_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)         \
  ROW(32, zvksAddInplace_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(33, zvksSubInplace_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(34, zvksSub_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)         \
  ROW(35, zvksRShiftC_16s, base_, base_, n8_, n8_, y8_, e9_)         \
  ROW(36, zvksLShiftCInplace_16s, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(48, zvksMul_16s, base_, base_, n8_, n8_, base_, e9_)           \
  ROW(49, zvksAddC_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)        \
  ROW(50, zvksMulC_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_)        \
  ROW(52, zvksMulCInplace_16s_Sfs, base_, base_, n8_, n8_, y8_, e9_) \
  ROW(53, zvksRShiftCInplace_16s, base_, base_, n8_, n8_, y8_, e9_)  \
  ROW(55, zvksMulInplace_32s_Sfs, base_, base_, n8_, n8_, y8_, e9_)

#endif
