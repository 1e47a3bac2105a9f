// real_spec_once.cpp: the work-size query that serves the inner specs of every level.
#include "fft32/internal.h"

extern "C" ZvksStatus ownzvksFftGetBufSizeReal_32f(const ZvksFftSpecReal_32f* spec, int* size) {
  if (size == nullptr || spec == nullptr) return zvksStsNullPointerErr;
  if (spec->id != zvksSpecIdFftReal_32f) return zvksStsContextErr;
  *size = spec->workBytes >= 1 ? spec->workBytes + 32 : 0;
  return zvksStsOk;
}
