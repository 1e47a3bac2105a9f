/* fft64/dispatch_rows.h: the rows of the real FFT of 32-bit data. */
#ifndef ZVKS_FFT64_DISPATCH_ROWS_H
#define ZVKS_FFT64_DISPATCH_ROWS_H

#include "fft64/real_32s.h"

#define ZVKS_FFT64_SIGNAL_ROWS(ROW)                                 \
  ROW(0, zvksFftInitReal_32s, base_, base_, u8_, n8_, y8_, e9_)     \
  ROW(1, zvksFftGetSizeReal_32s, base_, base_, u8_, n8_, y8_, e9_)  \
  ROW(13, zvksFftInvReal_32s_Sfs, base_, base_, u8_, n8_, y8_, e9_) \
  ROW(15, zvksFftFwdReal_32s_Sfs, base_, base_, u8_, n8_, y8_, e9_)

#endif
