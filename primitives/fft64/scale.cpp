// scale.cpp: the checked scaling and zero fill of double vectors that follow this level's transforms.
#include <cstddef>

#include "core/zero_copy_fill.h"
#include "fft64/internal.h"

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftZero_64f)(double* pDst, int n) {
  if (pDst == nullptr) return zvksStsNullPointerErr;
  if (n < 1) return zvksStsLengthErr;
  // The byte count of n doubles can pass 2^31; the byte kernel takes it in chunks that a 32-bit count holds.
  constexpr size_t kChunkBytes = size_t{1} << 30;
  auto* bytes = reinterpret_cast<uint8_t*>(pDst);
  for (size_t left = 8 * static_cast<size_t>(n); left > 0;) {
    const size_t chunk = left < kChunkBytes ? left : kChunkBytes;
    ZVKS_VARIANT(zvksZero_8u)(bytes, static_cast<int>(chunk));
    bytes += chunk;
    left -= chunk;
  }
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksMulCInplace_64f)(double factor, double* pSrcDst, int n) {
  if (pSrcDst == nullptr) return zvksStsNullPointerErr;
  if (n < 1) return zvksStsLengthErr;
  if (factor == 1.0) return zvksStsOk;
  if (factor == 0.0) return ZVKS_VARIANT(ownzvksFftZero_64f)(pSrcDst, n);
  ownzvksMulCInplace_64f_Kernel(factor, pSrcDst, n);
  return zvksStsOk;
}
