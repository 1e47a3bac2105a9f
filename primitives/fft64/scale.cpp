// scale.cpp: the checked scaling and zero fill of double vectors that follow this level's transforms.
#include <cstddef>

#include "common/memory.h"
#include "core/memory_kernels.h"
#include "core/zero_copy_fill.h"
#include "fft64/internal.h"

using namespace ZVKS_NS;

namespace ZVKS_NS {
namespace {

// Above this many bytes the AVX level's zero fill streams past the caches.
constexpr size_t kStreamingZeroBytes = 0x200000;

}  // namespace
}  // namespace ZVKS_NS

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftZero_64f)(double* pDst, int n) {
  if (pDst == nullptr) return zvksStsNullPointerErr;
  if (n < 1) return zvksStsLengthErr;
  if constexpr (kLevel == zvks::Level::e9) {
    const size_t bytes = 8 * static_cast<size_t>(n);
    if (bytes > kStreamingZeroBytes)
      ZVKS_VARIANT(ownzvksZero_8u_nt)(pDst, bytes);
    else
      ZVKS_VARIANT(ownzvksZero_8u)(pDst, bytes);
    return zvksStsOk;
  }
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
  if constexpr (kLevel == zvks::Level::e9) {
    // The AVX level's own loop, four products a 256-bit step.
    for (int i = 0; i < n; ++i) store<double>(pSrcDst + i, load<double>(pSrcDst + i) * factor);
    return zvksStsOk;
  }
  ownzvksMulCInplace_64f_Kernel(factor, pSrcDst, n);
  return zvksStsOk;
}
