// mxcsr.h: a scoped change of the SSE rounding mode.
#pragma once

#include <xmmintrin.h>

#include <cstdint>

#include "common/variant.h"

namespace ZVKS_NS {

inline constexpr uint32_t kMxcsrRoundingMask = 0x6000;
inline constexpr uint32_t kMxcsrRoundNearest = 0x0000;
inline constexpr uint32_t kMxcsrRoundTowardZero = 0x6000;
inline constexpr uint32_t kMxcsrExceptionFlags = 0x003F;

// Sets the rounding field for the guard's lifetime. On exit every control bit of the caller (rounding, exception
// masks, denormals-are-zero, flush-to-zero) comes back as it was; exception flags raised meanwhile stay raised.
class MxcsrRoundingGuard {
 public:
  explicit MxcsrRoundingGuard(uint32_t rounding) : saved_(_mm_getcsr()) {
    if ((saved_ & kMxcsrRoundingMask) != rounding) _mm_setcsr((saved_ & ~kMxcsrRoundingMask) | rounding);
  }
  ~MxcsrRoundingGuard() {
    const uint32_t now = _mm_getcsr();
    if ((now & ~kMxcsrExceptionFlags) != (saved_ & ~kMxcsrExceptionFlags))
      _mm_setcsr((saved_ & ~kMxcsrExceptionFlags) | (now & kMxcsrExceptionFlags));
  }
  MxcsrRoundingGuard(const MxcsrRoundingGuard&) = delete;
  MxcsrRoundingGuard& operator=(const MxcsrRoundingGuard&) = delete;

 private:
  uint32_t saved_;
};

}  // namespace ZVKS_NS
