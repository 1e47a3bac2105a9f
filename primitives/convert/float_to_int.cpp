// float_to_int.cpp: floating point to integers with a scale factor, truncating or rounding to nearest even.
//
// One pass converts every element; NaNs, which the vector blocks send to the upper bound, are put right by a
// second, scalar pass over the source that runs only when the processor raised the invalid flag. Level n8 keeps
// rules of its own: its factor comes from exponent bits, a NaN with the sign bit set gives the lower bound, and
// its control word handling keeps the flags that the pass raised.
#include <emmintrin.h>

#include <cmath>

#include "common/memory.h"
#include "common/mxcsr_frame.h"
#include "convert/conversion.h"
#include "convert/convert.h"
#include "convert/factor.h"
#include "convert/float_to_16s.h"

namespace ZVKS_NS {
namespace {

constexpr bool kSlot3Rules = kLevel == Level::n8;

// The rounding field for the pass of a rounding mode other than 0 is nearest; mode 0 truncates whatever it holds.
class StandardFrame {
 public:
  explicit StandardFrame(int roundMode) {
    if (roundMode != 0) frame_.setRounding(kMxcsrRoundNearest);
  }
  bool finish() { return frame_.finish(); }

 private:
  MxcsrFrame frame_;
};

// Level n8 clears the invalid flag for its pass, so that the flag at the end tells what this call met, and puts
// back only the caller's rounding field and invalid flag: other flags raised by the pass stay raised.
class Slot3Frame {
 public:
  explicit Slot3Frame(int roundMode)
      : entry_(_mm_getcsr()),
        watched_(roundMode != 0 ? kMxcsrRoundingMask | kMxcsrInvalidFlag : kMxcsrInvalidFlag),
        cleared_((entry_ & watched_) != 0) {
    if (cleared_) _mm_setcsr(entry_ & ~(watched_ | kMxcsrDenormalsAreZero));
  }
  bool finish() {
    const uint32_t exit = _mm_getcsr();
    const uint32_t kept = watched_ | kMxcsrDenormalsAreZero;
    if (cleared_ || (exit & watched_) != (entry_ & watched_)) _mm_setcsr((exit & ~kept) | (entry_ & kept));
    return (exit & kMxcsrInvalidFlag) != 0;
  }

 private:
  uint32_t entry_;
  uint32_t watched_;
  bool cleared_;
};

using Frame = std::conditional_t<kSlot3Rules, Slot3Frame, StandardFrame>;

template <typename Dst, typename F>
inline Dst nanResult(F x) {
  if constexpr (kSlot3Rules && std::is_signed_v<Dst>) {
    if (signBit(x)) return std::numeric_limits<Dst>::min();
  }
  return 0;
}

template <typename F>
inline F scaleFactorFor(int scale) {
  if constexpr (kSlot3Rules) {
    return factorFromExponent<F>(scale);
  } else {
    return static_cast<F>(ZVKS_VARIANT(ownzvksScaleFactor_32f)(scale));
  }
}

template <typename F, typename Dst, Rounding R, bool Scaled>
struct ScaledElement {
  F factor;
  Dst element(F x) const {
    if (isNan(x)) return nanResult<Dst>(x);
    return roundSaturate<Dst, R>(Scaled ? x * factor : x);
  }
};

template <Rounding R>
inline __m128i toInt32(__m128d y) {
  return R == Rounding::truncate ? _mm_cvttpd_epi32(y) : _mm_cvtpd_epi32(y);
}

template <typename F, typename Dst, Rounding R, bool Scaled>
struct ScaledBlock : ScaledElement<F, Dst, R, Scaled> {
  static constexpr int width = 1;
  void block(const F*, Dst*) const {}
};

template <Rounding R, bool Scaled>
struct ScaledBlock<float, int16_t, R, Scaled> : ScaledElement<float, int16_t, R, Scaled> {
  static constexpr int width = 8;
  void block(const float* s, int16_t* d) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     narrowBlock16s<R, Scaled>(_mm_loadu_ps(s), _mm_loadu_ps(s + 4), this->factor));
  }
};

// Four doubles to 32 bits, bounded above as the floats are; below -2^31 the conversion gives -2^31 itself.
template <Rounding R, bool Scaled>
struct ScaledBlock<double, int32_t, R, Scaled> : ScaledElement<double, int32_t, R, Scaled> {
  static constexpr int width = 4;
  __m128i convert2(const double* s) const {
    __m128d y = _mm_loadu_pd(s);
    if constexpr (Scaled) y = _mm_mul_pd(y, _mm_set1_pd(this->factor));
    return toInt32<R>(_mm_min_pd(y, _mm_set1_pd(2147483647.0)));
  }
  void block(const double* s, int32_t* d) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi64(convert2(s), convert2(s + 2)));
  }
};

template <typename F, typename Dst, Rounding R>
inline void scaledPass(const F* src, Dst* dst, int len, int scale, F factor) {
  if (scale == 0) {
    convertElements(src, dst, len, ScaledBlock<F, Dst, R, false>{{factor}});
  } else {
    convertElements(src, dst, len, ScaledBlock<F, Dst, R, true>{{factor}});
  }
}

template <typename F, typename Dst>
inline void repairNans(const F* src, Dst* dst, int len) {
  for (int i = 0; i < len; ++i) {
    const F x = load<F>(src + i);
    if (isNan(x)) store<Dst>(dst + i, nanResult<Dst>(x));
  }
}

// The frame of every member: the factor under the caller's rounding mode, the pass under the frame's, the NaN
// repair when the processor saw something invalid.
template <typename F, typename Dst>
inline void convertScaled(const F* src, Dst* dst, int len, int roundMode, int scale) {
  const F factor = scale == 0 ? F(1) : scaleFactorFor<F>(scale);
  Frame frame(roundMode);
  if (scale != 0 && factorIsDegenerate(factor)) {
    convertPlain(src, dst, len,
                 [factor](F x) { return isNan(x) ? nanResult<Dst>(x) : degenerateResult<Dst>(x, factor); });
  } else if (roundMode == 0) {
    scaledPass<F, Dst, Rounding::truncate>(src, dst, len, scale, factor);
  } else {
    scaledPass<F, Dst, Rounding::nearestEven>(src, dst, len, scale, factor);
  }
  if (frame.finish()) repairNans(src, dst, len);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" float ZVKS_VARIANT(ownzvksScaleFactor_32f)(int scale) { return factorBySteps(scale); }

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f16s_Sfs)(const float* pSrc, int16_t* pDst, int len, int roundMode,
                                                        int scale) {
  convertScaled(pSrc, pDst, len, roundMode, scale);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f8s_Sfs)(const float* pSrc, int8_t* pDst, int len, int roundMode,
                                                       int scale) {
  convertScaled(pSrc, pDst, len, roundMode, scale);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f8u_Sfs)(const float* pSrc, uint8_t* pDst, int len, int roundMode,
                                                       int scale) {
  convertScaled(pSrc, pDst, len, roundMode, scale);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f16u_Sfs)(const float* pSrc, uint16_t* pDst, int len, int roundMode,
                                                        int scale) {
  convertScaled(pSrc, pDst, len, roundMode, scale);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f32s_Sfs)(const float* pSrc, int32_t* pDst, int len, int roundMode,
                                                        int scale) {
  convertScaled(pSrc, pDst, len, roundMode, scale);
}

// The e9 copy of the 64f kernel has an interface of its own (see convert.h).
#define ZVKS_CONVERT_IS_E9_e9 1
#define ZVKS_CONVERT_IS_E9(level) ZVKS_CAT(ZVKS_CONVERT_IS_E9_, level)
#if ZVKS_CONVERT_IS_E9(ZVKS_LEVEL)

namespace ZVKS_NS {
namespace {

// Bounded on both sides with the NaN passing through, converted in the caller's rounding mode: a NaN gives
// -2147483648. No control word is touched.
template <bool Scaled>
struct FactorBlock {
  static constexpr int width = 4;
  double factor;
  int32_t element(double x) const {
    if (isNan(x)) return std::numeric_limits<int32_t>::min();
    return roundSaturate<int32_t, Rounding::nearestEven>(Scaled ? x * factor : x);
  }
  __m128i convert2(const double* s) const {
    __m128d y = _mm_loadu_pd(s);
    if constexpr (Scaled) y = _mm_mul_pd(y, _mm_set1_pd(factor));
    return _mm_cvtpd_epi32(_mm_min_pd(_mm_set1_pd(2147483647.0), y));
  }
  void block(const double* s, int32_t* d) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi64(convert2(s), convert2(s + 2)));
  }
};

}  // namespace
}  // namespace ZVKS_NS

extern "C" void ZVKS_VARIANT(ownzvksConvert_64f32s_Sfs)(const double* pSrc, int32_t* pDst, int len, double factor) {
  if (factorIsDegenerate(factor)) {
    convertPlain(pSrc, pDst, len, [factor](double x) {
      return isNan(x) ? std::numeric_limits<int32_t>::min() : degenerateResult<int32_t>(x, factor);
    });
  } else if (factor == 1.0) {
    convertElements(pSrc, pDst, len, FactorBlock<false>{factor});
  } else {
    convertElements(pSrc, pDst, len, FactorBlock<true>{factor});
  }
}

#else

extern "C" void ZVKS_VARIANT(ownzvksConvert_64f32s_Sfs)(const double* pSrc, int32_t* pDst, int len, int roundMode,
                                                        int scale) {
  convertScaled(pSrc, pDst, len, roundMode, scale);
}

#endif
