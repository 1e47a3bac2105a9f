// real_split.cpp: the forward real split step and the validating in-place scaling of this level.
#include <cstdint>

#include "common/checks.h"
#include "core/zero_copy_fill.h"
#include "fft32/internal.h"
#include "fft32/levels.h"
#include "fft32/real_split.h"

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksFftFwdRealSplit_32f)(float* data, int n, int /*flag*/, const float* twiddles) {
  const realsplit::InterleavedStepSink back{data};
  if (realsplit::isTwoLevel(n))
    realsplit::twoLevel(data, n, twiddles, back);
  else
    realsplit::direct(data, n, twiddles, back);
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksMulCInplace_32f)(float factor, float* data, int n) {
  if (data == nullptr) return zvksStsNullPointerErr;
  if (n < 1) return zvksStsLengthErr;
  if (factor == 1.0f) return zvksStsOk;
  if (factor == 0.0f) {
    int32_t* words = reinterpret_cast<int32_t*>(data);
    // Slot 2 shares the slot-3 zero fill; slot 3 has its own.
    if constexpr (kLevel == zvks::Level::u8)
      return n8_zvksZero_32s(words, n);
    else if constexpr (kLevel == zvks::Level::n8)
      return n8_ownzvksFftZero_32s(words, n);
    else
      return ZVKS_VARIANT(zvksZero_32s)(words, n);
  }
  if (kLevel == zvks::Level::n8)
    n8_ownzvksMulCInplace_32f_Kernel(factor, data, n);
  else
    ownzvksMulCInplace_32f_Kernel(factor, data, n);
  return zvksStsOk;
}
