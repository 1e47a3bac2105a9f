// int_kernels_once.cpp: the integer-path kernels that slots 2 and 4 share, compiled once.
#include "fft32/real_16s.h"

extern "C" void ownzvksFftFwdRealSplit_32s(Zvks32sc* data, int h, int flag, const int16_t* twiddles) {
  base_ownzvksFftFwdRealSplit_32s(data, h, flag, twiddles);
}
extern "C" void ownzvksFftConvert_32s16s_Sfs(const int32_t* src, int16_t* dst, int n, int shift) {
  base_ownzvksFftConvert_32s16s_Sfs(src, dst, n, shift);
}
