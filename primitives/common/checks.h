// checks.h: argument checks in the order that every public primitive follows.
//
//   if (const ZvksStatus s = checkPointers(pSrc, pDst); s != zvksStsOk) return s;
//   if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
#pragma once

#include "common/variant.h"
#include "zvks.h"

namespace ZVKS_NS {

// zvksStsNullPointerErr when any pointer is null.
template <typename... P>
constexpr ZvksStatus checkPointers(const P*... pointers) {
  return ((pointers == nullptr) || ...) ? zvksStsNullPointerErr : zvksStsOk;
}

// zvksStsLengthErr for an element count below 1.
constexpr ZvksStatus checkLength(int len) { return len < 1 ? zvksStsLengthErr : zvksStsOk; }

// The first failure of a sequence of checks.
template <typename... S>
constexpr ZvksStatus firstFailure(S... statuses) {
  ZvksStatus result = zvksStsOk;
  ((result == zvksStsOk ? (result = statuses, 0) : 0), ...);
  return result;
}

}  // namespace ZVKS_NS
