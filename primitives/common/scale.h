// scale.h: choosing the case of a scale factor.
//
// Kernels are specialised by the sign of the scale factor and by whether the result is known before any element
// is read (all zeros for a right shift beyond the width, or saturation for a left shift beyond it). Any int is a
// legal scale factor, INT_MIN included, so magnitudes are clamped before they are negated.
#pragma once

#include <climits>

#include "common/variant.h"

namespace ZVKS_NS {

enum class ScaleCase {
  none,          // scale 0: the exact result, saturated
  right,         // scale > 0 within reach: round half to even
  zero,          // scale so large that every result rounds to 0
  left,          // scale < 0 within reach: shift left and saturate
  leftSaturate,  // scale so negative that every nonzero result saturates
};

struct Scale {
  ScaleCase kind;
  int count;  // shift count for right and left, already made positive and clamped
};

// The case of `scale` for results whose exact values need at most `widthBits` bits with their sign: a right
// shift of more than widthBits gives zeros, a left shift of widthBits or more saturates every nonzero value.
constexpr Scale chooseScale(int scale, int widthBits) {
  if (scale == 0) return {ScaleCase::none, 0};
  if (scale > 0) return scale > widthBits ? Scale{ScaleCase::zero, widthBits + 1} : Scale{ScaleCase::right, scale};
  const int left = scale < -widthBits ? widthBits : -scale;  // clamp first: -INT_MIN overflows
  return left >= widthBits ? Scale{ScaleCase::leftSaturate, widthBits} : Scale{ScaleCase::left, left};
}

// |scale| clamped to `limit`, computed without negating INT_MIN.
constexpr int clampedMagnitude(int scale, int limit) {
  if (scale >= 0) return scale > limit ? limit : scale;
  return scale < -limit ? limit : -scale;
}

}  // namespace ZVKS_NS
