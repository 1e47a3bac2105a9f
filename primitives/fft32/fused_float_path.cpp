// fused_float_path.cpp: this level's float path of the 16-bit real FFT with the conversions inside its passes.
#include "fft32/fused_float_path.h"

#include <xmmintrin.h>

#include <algorithm>

#include "common/memory.h"
#include "common/mxcsr.h"
#include "common/simd.h"
#include "convert/factor.h"
#include "convert/float_to_16s.h"
#include "fft/mid_order.h"
#include "fft32/conversions.h"
#include "fft32/internal.h"
#include "fft32/levels.h"
#include "fft32/real_split.h"

namespace ZVKS_NS {
namespace {

// The real orders that the inner driver hands to the mid-order kernel.
bool isMidOrder(int order) {
  return order > kRealFft32f.lastComplexRowOrder && order - 1 <= kRealFft32f.midOrderToComplexOrder;
}

// max |x[i]| over n samples (a multiple of 8).
int largestMagnitude(const int16_t* x, int64_t n) {
  simd::I16x8 lo = simd::splatI16x8(0), hi = lo;
  for (int64_t i = 0; i < n; i += 8) {
    const simd::I16x8 v = simd::loadI16x8(x + i);
    lo = simd::min(lo, v);
    hi = simd::max(hi, v);
  }
  alignas(16) int16_t l[8], h[8];
  simd::store(l, lo);
  simd::store(h, hi);
  int largest = 0;
  for (int k = 0; k < 8; ++k) largest = std::max({largest, -int{l[k]}, int{h[k]}});
  return largest;
}

// |X[k]| is at most N max|x|. Below 2^30 after the factor, the float transform's rounding cannot take a value to
// the 2^31 at which the 32-bit conversion fails.
bool spectrumStaysInRange(const int16_t* src, int order, int scaleFactor) {
  constexpr int64_t kBoundBits = 30;
  constexpr int64_t kSampleBits = 16;  // max|x| <= 2^15 < 2^16
  const int64_t bits = kBoundBits + scaleFactor - order;
  if (bits >= kSampleBits) return true;
  if (bits < 0) return false;
  return largestMagnitude(src, int64_t{1} << order) < (int64_t{1} << bits);
}

// The conversion's factor, 1 halved or doubled |scale| times: under rounding to nearest exactly 2^-scale wherever
// that is a normal float, which the exponent field gives without the chain of products.
float narrowingFactor(int scale) {
  constexpr int kNormalScales = 126;
  if (scale == 0) return 1.0f;
  if (scale >= -kNormalScales && scale <= kNormalScales) return factorFromExponent<float>(scale);
  return ZVKS_VARIANT(ownzvksScaleFactor_32f)(scale);
}

// The results of a split step, narrowed into the destination as the conversion step would narrow them.
template <bool Scaled>
struct NarrowingStepSink {
  int16_t* dst;
  float factor;
  // Elements k + 1, k, k + 3, k + 2: narrowed in that order, then the 32-bit pairs exchanged.
  void front(int64_t k, const realsplit::L4& v) const {
    const __m128i packed = narrow(_mm_unpacklo_ps(v.re.v, v.im.v), _mm_unpackhi_ps(v.re.v, v.im.v));
    simd::store(dst + 2 * k, simd::I16x8{_mm_shuffle_epi32(packed, _MM_SHUFFLE(2, 3, 0, 1))});
  }
  // Elements e + 2, e + 3, e, e + 1.
  void back(int64_t e, const realsplit::L4& v) const {
    simd::store(dst + 2 * e, simd::I16x8{narrow(_mm_unpackhi_ps(v.re.v, v.im.v), _mm_unpacklo_ps(v.re.v, v.im.v))});
  }
  __m128i narrow(__m128 lo, __m128 hi) const { return narrowBlock16s<Rounding::nearestEven, Scaled>(lo, hi, factor); }
};

// The split of the h-point spectrum in w into dst, with X[0] and X[N/2] (the combination of element 0) at their
// places of the ZvksFftFormatComplexPairs order.
template <bool Scaled>
void splitNarrowed(const float* w, int16_t* dst, int64_t h, const float* splitTwiddles, float factor) {
  const float re = w[0], im = w[1];
  realsplit::direct(w, h, splitTwiddles, NarrowingStepSink<Scaled>{dst, factor});
  store<int16_t>(dst, narrowElement16s<Rounding::nearestEven, Scaled>(re + im, factor));
  store<int16_t>(dst + 1, 0);
  store<int16_t>(dst + 2 * h, narrowElement16s<Rounding::nearestEven, Scaled>(re - im, factor));
  store<int16_t>(dst + 2 * h + 1, 0);
}

}  // namespace

std::optional<float> fusedNarrowingFactor(const int16_t* src, const ZvksFftSpecReal_32f* inner, int scaleFactor) {
  // The other levels keep their own kernels; the test is a constant that the compiler folds at each level.
  const bool baseLevel = kLevel == Level::base;
  if (!baseLevel || inner == nullptr || inner->id != zvksSpecIdFftReal_32f || !isMidOrder(inner->order))
    return std::nullopt;
  if ((_mm_getcsr() & kMxcsrRoundingMask) != kMxcsrRoundNearest) return std::nullopt;
  const float factor = narrowingFactor(scaleFactor);
  if (factorIsDegenerate(factor) || !spectrumStaysInRange(src, inner->order, scaleFactor)) return std::nullopt;
  return factor;
}

void fusedFloatPath(const int16_t* src, int16_t* dst, const ZvksFftSpecReal_32f* inner, int scaleFactor, float factor,
                    float* w) {
  const int64_t n = int64_t{1} << inner->order, h = n / 2;
  // The floats never lie in w before the transform, so w itself serves as the working array.
  fft::quadPasses32<kLevel, fft::Dir::forward>(fft::WidenedSource{src}, w, w, h, inner->twiddles, inner->bitRevTable);
  if (inner->scaleForward) ZVKS_VARIANT(ownzvksMulCInplace_32f)(inner->factor, w, static_cast<int>(n));
  if (scaleFactor == 0)
    splitNarrowed<false>(w, dst, h, inner->forwardSplitTwiddles, factor);
  else
    splitNarrowed<true>(w, dst, h, inner->forwardSplitTwiddles, factor);
}

}  // namespace ZVKS_NS
