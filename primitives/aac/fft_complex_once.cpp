// fft_complex_once.cpp: the work-size queries of the MDCT's complex FFT specs, one body for every level.
#include "aac/mdct16_spec.h"

extern "C" ZvksStatus ownzvksFftGetBufSizeComplex_16sc(const ZvksFftSpecComplex_16sc* spec, int* size) {
  if (spec == nullptr || size == nullptr) return zvksStsNullPointerErr;
  if (spec->id != zvksSpecIdFftComplex_16sc) return zvksStsContextErr;
  *size = spec->workBytes >= 1 ? spec->workBytes + 32 : 0;
  return zvksStsOk;
}

extern "C" ZvksStatus ownzvksFftGetBufSizeComplex_32fc(const ZvksFftSpecComplex_32fc* spec, int* size) {
  if (spec == nullptr || size == nullptr) return zvksStsNullPointerErr;
  if (spec->id != zvksSpecIdFftComplex_32fc) return zvksStsContextErr;
  *size = spec->workBytes >= 1 ? spec->workBytes + 32 : 0;
  return zvksStsOk;
}
