// checked_copy_zero.cpp: the 16-bit copy and zero fill with argument checks that the upper levels' bodies use
// for the results that equal the source or are all zeros.
#include <cstdint>

#include "arith/kernels.h"
#include "core/zero_copy_fill.h"

extern "C" {

ZvksStatus ZVKS_VARIANT(ownzvksCopy_16s)(const int16_t* pSrc, int16_t* pDst, int len) {
  return ZVKS_VARIANT(zvksCopy_16s)(pSrc, pDst, len);
}

ZvksStatus ZVKS_VARIANT(ownzvksZero_16s_AddC)(int16_t* pDst, int len) { return ZVKS_VARIANT(zvksZero_16s)(pDst, len); }

}  // extern "C"
