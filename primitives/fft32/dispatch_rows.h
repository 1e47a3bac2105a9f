/* fft32/dispatch_rows.h: the rows of the forward real FFT of 16-bit data. */
#ifndef ZVKS_FFT32_DISPATCH_ROWS_H
#define ZVKS_FFT32_DISPATCH_ROWS_H

#include "fft32/real_16s.h"

#define ZVKS_FFT32_SIGNAL_ROWS(ROW)                                 \
  ROW(41, zvksFftFwdReal_16s_Sfs, base_, base_, u8_, n8_, y8_, e9_) \
  ROW(43, zvksFftInitReal_16s, base_, base_, u8_, n8_, y8_, e9_)    \
  ROW(44, zvksFftGetSizeReal_16s, base_, base_, u8_, n8_, y8_, e9_) \
  ROW(47, zvksFftFreeReal_16s, base_, base_, base_, n8_, base_, base_)

#endif
