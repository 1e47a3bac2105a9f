// scaled_body.h: the case choice that every scaled body makes after its checks.
//
// A family's scale cases change at two limits: above `zeroAbove` every result rounds to 0, and at or below
// -signFrom every nonzero result saturates, so only its sign is left. In between, scale 0 is the exact value,
// 1 the halving, 2 up the rounding right shift and -1 down the saturating left shift. Each case has its kernel;
// the all-zero case writes through the destination's zero entry, whose status (0) is returned.
#pragma once

#include <cstdint>
#include <type_traits>

#include "common/scale.h"
#include "common/variant.h"
#include "zvks.h"

namespace ZVKS_NS {

struct ScaleLimits {
  int zeroAbove;
  int signFrom;
};

// The kernel of each case; the arguments A are the kernel's own, the count (s or n) follows them.
template <typename... A>
struct CaseKernels {
  void (*exact)(A...);
  void (*halve)(A...);  // null: the rounding kernel with s = 1
  void (*right)(A..., int s);
  void (*left)(A..., int n);
  void (*sign)(A...);
};

// Runs the case of `scale` on arguments `args`; `zero(dst, len)` writes the all-zero result.
template <typename Out, typename... A>
ZvksStatus runScaled(const CaseKernels<A...>& kernels, ScaleLimits limits, int scale,
                     ZvksStatus (*zero)(Out* dst, int len), Out* dst, int len, std::type_identity_t<A>... args) {
  const Scale chosen = scale > 0 ? chooseScale(scale, limits.zeroAbove) : chooseScale(scale, limits.signFrom);
  switch (chosen.kind) {
    case ScaleCase::none:
      kernels.exact(args...);
      break;
    case ScaleCase::right:
      if (chosen.count == 1 && kernels.halve != nullptr)
        kernels.halve(args...);
      else
        kernels.right(args..., chosen.count);
      break;
    case ScaleCase::zero:
      return zero(dst, len);
    case ScaleCase::left:
      kernels.left(args..., chosen.count);
      break;
    case ScaleCase::leftSaturate:
      kernels.sign(args...);
      break;
  }
  return zvksStsOk;
}

}  // namespace ZVKS_NS
