// narrow_64s32s.cpp: 64-bit to 32-bit integers, divided by 2^scale and rounded half away from zero.
#include <cstdint>

#include "common/memory.h"
#include "convert/conversion.h"
#include "convert/convert.h"

namespace ZVKS_NS {
namespace {

// Beyond 64 every quotient of a 64-bit value is below one half; a left shift of 32 saturates every nonzero value.
constexpr int kLargestRightShift = 65;
constexpr int kLargestLeftShift = 32;

inline int32_t saturate32(__int128 v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Formed in 128 bits, so that the bias cannot overflow at the ends of the 64-bit range.
inline int32_t roundHalfAway(int64_t x, int scale) {
  if (scale <= 0) {
    const int shift = scale < -kLargestLeftShift ? kLargestLeftShift : -scale;
    return saturate32(static_cast<__int128>(x) * (static_cast<__int128>(1) << shift));
  }
  const int shift = scale > kLargestRightShift ? kLargestRightShift : scale;
  const __int128 half = static_cast<__int128>(1) << (shift - 1);
  const __int128 magnitude = x < 0 ? -static_cast<__int128>(x) : static_cast<__int128>(x);
  const __int128 quotient = (magnitude + half) >> shift;
  return saturate32(x < 0 ? -quotient : quotient);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksConvert_64s32s_SfsAway)(const int64_t* pSrc, int32_t* pDst, int len, int scale) {
  convertPlain(pSrc, pDst, len, [scale](int64_t x) { return roundHalfAway(x, scale); });
}
