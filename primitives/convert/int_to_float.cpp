// int_to_float.cpp: integers widened to floating point.
//
// Every 8-bit and 16-bit integer is exact in single precision and every 32-bit integer in double precision; only
// 32-bit integers to single precision round, in the caller's rounding mode.
#include <emmintrin.h>

#include "common/memory.h"
#include "convert/conversion.h"
#include "convert/convert.h"

namespace ZVKS_NS {
namespace {

// One block call reads 16 bytes and writes 32, so at least eight elements must remain. Since each
// conversion is exact, block and element agree on every value, whichever of them handles it.
struct Widen16s32f {
  static constexpr int width = 8;
  float element(int16_t x) const { return static_cast<float>(x); }
  void block(const int16_t* s, float* d) const {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    // Pairing x with itself puts each value in the upper half of a 32-bit lane, and the arithmetic
    // shift brings it down with its sign: -2 is 0xFFFE, then 0xFFFEFFFE, then 0xFFFFFFFE. A
    // logical shift would give 65534.
    const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16);
    const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16);
    _mm_storeu_ps(d, _mm_cvtepi32_ps(lo));
    _mm_storeu_ps(d + 4, _mm_cvtepi32_ps(hi));
  }
};

struct Widen32s64f {
  static constexpr int width = 4;
  double element(int32_t x) const { return static_cast<double>(x); }
  void block(const int32_t* s, double* d) const {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    _mm_storeu_pd(d, _mm_cvtepi32_pd(x));
    // The conversion reads only the two low lanes, so elements 2 and 3 are first moved down by 8
    // bytes.
    _mm_storeu_pd(d + 2, _mm_cvtepi32_pd(_mm_srli_si128(x, 8)));
  }
};

// The signedness of Src decides the value: the byte 0xFF gives -1 from int8_t and 255 from
// uint8_t.
template <typename Src, typename Dst>
inline void widenPlain(const Src* src, Dst* dst, int len) {
  convertPlain(src, dst, len, [](Src x) { return static_cast<Dst>(x); });
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksConvert_16s32f)(const int16_t* pSrc, float* pDst, int len) {
  convertElements(pSrc, pDst, len, Widen16s32f{});
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32s64f)(const int32_t* pSrc, double* pDst, int len) {
  convertElements(pSrc, pDst, len, Widen32s64f{});
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_8s32f)(const int8_t* pSrc, float* pDst, int len) {
  widenPlain(pSrc, pDst, len);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_8u32f)(const uint8_t* pSrc, float* pDst, int len) {
  widenPlain(pSrc, pDst, len);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_16u32f)(const uint16_t* pSrc, float* pDst, int len) {
  widenPlain(pSrc, pDst, len);
}

// Magnitudes above 2^24 may round: under rounding to nearest even 16777217 gives 16777216, under
// rounding up 16777218.
extern "C" void ZVKS_VARIANT(ownzvksConvert_32s32f)(const int32_t* pSrc, float* pDst, int len) {
  widenPlain(pSrc, pDst, len);
}
