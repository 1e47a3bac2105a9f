// narrow_32s16s.cpp: 32-bit to 16-bit integers with the scale-factor rule.
#include <emmintrin.h>

#include "common/checks.h"
#include "common/memory.h"
#include "common/saturate.h"
#include "common/scale.h"
#include "convert/conversion.h"
#include "convert/convert.h"

namespace ZVKS_NS {
namespace {

// A right shift of more than 31 would round every value to 0; the primitive keeps 31, on which callers rely.
constexpr int kLargestRightShift = 31;
// A left shift of 15 already saturates every nonzero 16-bit value.
constexpr int kLargestLeftShift = 15;

inline __m128i load4(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store8(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

struct Saturate16 {
  static constexpr int width = 8;
  int16_t element(int32_t x) const { return saturate<int16_t>(x); }
  void block(const int32_t* s, int16_t* d) const { store8(d, _mm_packs_epi32(load4(s), load4(s + 4))); }
};

// Round half to even of x / 2^s, exact over the whole 32-bit range: the quotient floor(x / 2^s) goes up by one
// when the remainder exceeds half, or equals it with the quotient odd. Nothing here can overflow.
struct ShiftRightHalfEven {
  static constexpr int width = 8;
  int shift;

  int16_t element(int32_t x) const {
    const int32_t floor = x >> shift;
    const int32_t rest = static_cast<int32_t>(static_cast<uint32_t>(x) & ((uint32_t{1} << shift) - 1));
    const int32_t half = int32_t{1} << (shift - 1);
    return saturate<int16_t>(floor + (rest > half - (floor & 1) ? 1 : 0));
  }
  __m128i quotient(__m128i x) const {
    const __m128i count = _mm_cvtsi32_si128(shift);
    const __m128i floor = _mm_sra_epi32(x, count);
    const __m128i rest = _mm_and_si128(x, _mm_set1_epi32(static_cast<int32_t>((uint32_t{1} << shift) - 1)));
    const __m128i odd = _mm_and_si128(floor, _mm_set1_epi32(1));
    const __m128i threshold = _mm_sub_epi32(_mm_set1_epi32(int32_t{1} << (shift - 1)), odd);
    return _mm_sub_epi32(floor, _mm_cmpgt_epi32(rest, threshold));
  }
  void block(const int32_t* s, int16_t* d) const {
    store8(d, _mm_packs_epi32(quotient(load4(s)), quotient(load4(s + 4))));
  }
};

// Saturate to 16 bits first; then |v| <= 2^15 and a shift of at most 15 stays within 32 bits.
struct ShiftLeftSaturate {
  static constexpr int width = 8;
  int shift;

  int16_t element(int32_t x) const { return saturate<int16_t>(int32_t{saturate<int16_t>(x)} * (1 << shift)); }
  void block(const int32_t* s, int16_t* d) const {
    const __m128i narrowed = _mm_packs_epi32(load4(s), load4(s + 4));
    const __m128i count = _mm_cvtsi32_si128(shift);
    const __m128i lo = _mm_sll_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(narrowed, narrowed), 16), count);
    const __m128i hi = _mm_sll_epi32(_mm_srai_epi32(_mm_unpackhi_epi16(narrowed, narrowed), 16), count);
    store8(d, _mm_packs_epi32(lo, hi));
  }
};

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksConvert_32s16s_Sfs0)(const int32_t* pSrc, int16_t* pDst, int len) {
  convertElements(pSrc, pDst, len, Saturate16{});
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32s16s_SfsPos)(const int32_t* pSrc, int16_t* pDst, int len, int shift) {
  convertElements(pSrc, pDst, len, ShiftRightHalfEven{shift});
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32s16s_SfsNeg)(const int32_t* pSrc, int16_t* pDst, int len, int shift) {
  convertElements(pSrc, pDst, len, ShiftLeftSaturate{shift});
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksConvert_32s16s_Sfs)(const int32_t* pSrc, int16_t* pDst, int len,
                                                           int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc, pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  if (scaleFactor == 0) {
    ZVKS_VARIANT(ownzvksConvert_32s16s_Sfs0)(pSrc, pDst, len);
  } else if (scaleFactor < 0) {
    ZVKS_VARIANT(ownzvksConvert_32s16s_SfsNeg)(pSrc, pDst, len, clampedMagnitude(scaleFactor, kLargestLeftShift));
  } else {
    ZVKS_VARIANT(ownzvksConvert_32s16s_SfsPos)(pSrc, pDst, len, clampedMagnitude(scaleFactor, kLargestRightShift));
  }
  return zvksStsOk;
}
