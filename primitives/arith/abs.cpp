// abs.cpp: absolute values; the integer ones saturate, so that the most negative value gives the largest.
#include <cmath>
#include <cstdint>
#include <limits>

#include "arith/elementwise.h"
#include "arith/kernels.h"
#include "arith/lanes.h"
#include "arith/variants.h"
#include "common/checks.h"

namespace ZVKS_NS {
namespace {

// (x XOR m) - m with m the sign mask is |x|; the saturating subtract turns -32768 into 32767.
struct SaturatingAbs16 {
  static int16_t element(int16_t x) {
    return x == std::numeric_limits<int16_t>::min() ? std::numeric_limits<int16_t>::max()
                                                    : static_cast<int16_t>(x < 0 ? -x : x);
  }
  static simd::I16x8 block(simd::I16x8 x) {
    const simd::I16x8 m = signMask(x);
    return simd::subSaturate(x ^ m, m);
  }
};

// The same in 32 bits, where only -2^31 stays negative: flipping its bits gives 2^31 - 1.
struct SaturatingAbs32 {
  static int32_t element(int32_t x) {
    return x == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : (x < 0 ? -x : x);
  }
  static simd::I32x4 block(simd::I32x4 x) {
    const simd::I32x4 m = simd::shiftRightArithmetic<31>(x);
    const simd::I32x4 magnitude = (x ^ m) - m;
    return magnitude ^ simd::shiftRightArithmetic<31>(magnitude);
  }
};

struct Magnitude {
  template <typename T>
  static T element(T x) {
    return std::fabs(x);
  }
  template <typename V>
  static V block(V x) {
    return simd::clearSign(x);
  }
};

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

void ZVKS_VARIANT(ownzvksAbs_16s)(const int16_t* pSrc, int16_t* pDst, int len) {
  elementwise(Each<int16_t>{pSrc}, SaturatingAbs16{}, pDst, len);
}
void ZVKS_VARIANT(ownzvksAbs_32s)(const int32_t* pSrc, int32_t* pDst, int len) {
  elementwise(Each<int32_t>{pSrc}, SaturatingAbs32{}, pDst, len);
}
void ZVKS_VARIANT(ownzvksAbs_32f)(const float* pSrc, float* pDst, int len) {
  elementwise(Each<float>{pSrc}, Magnitude{}, pDst, len);
}
void ZVKS_VARIANT(ownzvksAbs_64f)(const double* pSrc, double* pDst, int len) {
  elementwise(Each<double>{pSrc}, Magnitude{}, pDst, len);
}

ZvksStatus ZVKS_VARIANT(zvksAbs_16s)(const int16_t* pSrc, int16_t* pDst, int len) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pDst), checkLength(len)); s != zvksStsOk) return s;
  ZVKS_VARIANT(ownzvksAbs_16s)(pSrc, pDst, len);
  return zvksStsOk;
}

}  // extern "C"
