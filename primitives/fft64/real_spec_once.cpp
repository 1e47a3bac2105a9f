// real_spec_once.cpp: the work-size query that serves the inner specs of every level.
#include "fft64/internal.h"

extern "C" ZvksStatus ownzvksFftGetBufSizeReal_64f(const ZvksFftSpecReal_64f* pSpec, int* pWorkSize) {
  if (pSpec == nullptr || pWorkSize == nullptr) return zvksStsNullPointerErr;
  if (pSpec->specId != zvksSpecIdFftReal_64f) return zvksStsContextErr;
  *pWorkSize = pSpec->workBytes >= 1 ? pSpec->workBytes + 32 : 0;
  return zvksStsOk;
}
