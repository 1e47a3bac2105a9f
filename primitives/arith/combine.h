// combine.h: the exact value of a pair of 16-bit elements, for the scaled 16-bit operations.
//
// Each combination gives, for elements x and y, the exact result as a 32-bit integer (element form), the exact
// results of eight pairs in 32-bit lanes (wide), and the same saturated to 16 bits (saturated), which the scale
// rules that need only a clamped value or a sign use.
#pragma once

#include <cstdint>

#include "arith/lanes.h"
#include "common/variant.h"

namespace ZVKS_NS {

// x + y, in -65536..65534.
struct Sum {
  static int32_t exact(int16_t x, int16_t y) { return int32_t{x} + y; }
  static simd::I32x8 wide(simd::I16x8 x, simd::I16x8 y) { return weightedPairs(x, y, simd::splatI16x8(1)); }
  static simd::I16x8 saturated(simd::I16x8 x, simd::I16x8 y) { return simd::addSaturate(x, y); }
};

// x - y, in -65535..65535.
struct Difference {
  static int32_t exact(int16_t x, int16_t y) { return int32_t{x} - y; }
  static simd::I32x8 wide(simd::I16x8 x, simd::I16x8 y) {
    return weightedPairs(x, y, simd::I16x8{_mm_set1_epi32(0xFFFF0001)});  // pairs (+1, -1)
  }
  static simd::I16x8 saturated(simd::I16x8 x, simd::I16x8 y) { return simd::subSaturate(x, y); }
};

// x * y, in -(2^30 - 2^15)..2^30.
struct Product {
  static int32_t exact(int16_t x, int16_t y) { return int32_t{x} * y; }
  static simd::I32x8 wide(simd::I16x8 x, simd::I16x8 y) { return multiplyWide(x, y); }
  static simd::I16x8 saturated(simd::I16x8 x, simd::I16x8 y) { return simd::packSaturate(multiplyWide(x, y)); }
};

}  // namespace ZVKS_NS
