// mxcsr_frame.h: the SSE control and status word around one conversion pass.
//
// A conversion that must round in a particular direction sets the rounding field for its pass, and on the way
// out hands the caller its word back: the rounding field and the invalid-operation flag as they were on entry,
// and every control bit (exception masks, denormals-are-zero, flush-to-zero) untouched. The flag left at the end
// of the pass tells the caller whether a NaN or an out-of-range value met the processor on the way.
#pragma once

#include <xmmintrin.h>

#include <cstdint>

#include "common/mxcsr.h"
#include "common/variant.h"

namespace ZVKS_NS {

inline constexpr uint32_t kMxcsrInvalidFlag = 0x0001;
inline constexpr uint32_t kMxcsrDenormalsAreZero = 0x0040;

class MxcsrFrame {
 public:
  MxcsrFrame() : entry_(_mm_getcsr()) {}
  MxcsrFrame(const MxcsrFrame&) = delete;
  MxcsrFrame& operator=(const MxcsrFrame&) = delete;

  uint32_t entry() const { return entry_; }

  // Rounds the pass in `rounding` (a value of the rounding field), with denormal operands read as they are, so
  // that a subnormal source scaled up is not taken as 0.
  void setRounding(uint32_t rounding) {
    if ((entry_ & kMxcsrRoundingMask) != rounding)
      _mm_setcsr((entry_ & ~(kMxcsrRoundingMask | kMxcsrDenormalsAreZero)) | rounding);
  }

  // Ends the pass: when the rounding field or the invalid flag differs from the entry, the entry word comes back
  // whole. Returns whether the invalid flag was set at the end of the pass.
  bool finish() {
    const uint32_t exit = _mm_getcsr();
    if (((exit ^ entry_) & (kMxcsrRoundingMask | kMxcsrInvalidFlag)) != 0) _mm_setcsr(entry_);
    return (exit & kMxcsrInvalidFlag) != 0;
  }

 private:
  uint32_t entry_;
};

}  // namespace ZVKS_NS
