// lanes.h: W real and W imaginary parts side by side, and the complex arithmetic of the FFT passes on them.
//
// Lanes<T, 1> is one complex scalar; Lanes<float, 4> holds the four lanes of a quad of the quad-split layout and
// Lanes<double, 2> the two of a pair-split unit. Every operation is one rounded IEEE operation per component, in
// the grouping written, so that the bits of a pass follow from its formulas alone.
#pragma once

#include <pmmintrin.h>

#include "common/simd.h"
#include "common/variant.h"

namespace ZVKS_NS::fft {

// The transform's direction: forward uses e^(-2 pi i jk/n), inverse e^(+2 pi i jk/n).
enum class Dir { forward, inverse };

// Eight floats as two halves: the octet-split layout of the AVX level's kernels. The instructions that carry it
// out are the compiler's choice; the operations are those of the halves.
struct F32x8 {
  simd::F32x4 lo, hi;
};
inline F32x8 operator+(F32x8 a, F32x8 b) { return {a.lo + b.lo, a.hi + b.hi}; }
inline F32x8 operator-(F32x8 a, F32x8 b) { return {a.lo - b.lo, a.hi - b.hi}; }
inline F32x8 operator*(F32x8 a, F32x8 b) { return {a.lo * b.lo, a.hi * b.hi}; }

template <typename T, int W>
struct VecOf;
template <>
struct VecOf<float, 1> {
  using type = float;
};
template <>
struct VecOf<double, 1> {
  using type = double;
};
template <>
struct VecOf<float, 4> {
  using type = simd::F32x4;
};
template <>
struct VecOf<float, 8> {
  using type = F32x8;
};
template <>
struct VecOf<double, 2> {
  using type = simd::F64x2;
};

template <typename T, int W>
using Vec = typename VecOf<T, W>::type;

template <typename T, int W>
struct Lanes {
  Vec<T, W> re, im;
};

template <typename T, int W>
inline Lanes<T, W> operator+(Lanes<T, W> a, Lanes<T, W> b) {
  return {a.re + b.re, a.im + b.im};
}
template <typename T, int W>
inline Lanes<T, W> operator-(Lanes<T, W> a, Lanes<T, W> b) {
  return {a.re - b.re, a.im - b.im};
}

// a + (-i) b in the forward direction, a + i b in the inverse one. (x + (-y) and x - y are the same IEEE
// operation, so no negation is formed.)
template <Dir D, typename T, int W>
inline Lanes<T, W> addTurned(Lanes<T, W> a, Lanes<T, W> b) {
  if constexpr (D == Dir::forward)
    return {a.re + b.im, a.im - b.re};
  else
    return {a.re - b.im, a.im + b.re};
}
// a + i b in the forward direction, a + (-i) b in the inverse one.
template <Dir D, typename T, int W>
inline Lanes<T, W> addCounterTurned(Lanes<T, W> a, Lanes<T, W> b) {
  return addTurned < D == Dir::forward ? Dir::inverse : Dir::forward > (a, b);
}

// z times a table pair w = (cos, -sin): (wc a - ws b, wc b + ws a); the inverse uses the conjugate of w.
template <Dir D, typename T, int W>
inline Lanes<T, W> twiddle(Lanes<T, W> z, Lanes<T, W> w) {
  if constexpr (D == Dir::forward)
    return {w.re * z.re - w.im * z.im, w.re * z.im + w.im * z.re};
  else
    return {w.re * z.re + w.im * z.im, w.re * z.im - w.im * z.re};
}

// Loads and stores of the layouts. Addresses may have any alignment; the instructions chosen do not change bits.
template <typename T, int W>
struct Io;

template <>
struct Io<float, 1> {
  static Lanes<float, 1> interleaved(const float* p) { return {p[0], p[1]}; }
  static void storeInterleaved(float* p, Lanes<float, 1> z) {
    p[0] = z.re;
    p[1] = z.im;
  }
  static float splat(float x) { return x; }
  // W consecutive values of one array (the real or the imaginary parts of a split-format array).
  static float run(const float* p) { return *p; }
  static void storeRun(float* p, float x) { *p = x; }
};

template <>
struct Io<double, 1> {
  static Lanes<double, 1> interleaved(const double* p) { return {p[0], p[1]}; }
  static void storeInterleaved(double* p, Lanes<double, 1> z) {
    p[0] = z.re;
    p[1] = z.im;
  }
  static double splat(double x) { return x; }
  static double run(const double* p) { return *p; }
  static void storeRun(double* p, double x) { *p = x; }
};

template <>
struct Io<float, 4> {
  using L = Lanes<float, 4>;
  // A quad of the quad-split layout: four real parts, then four imaginary parts.
  static L split(const float* p) { return {simd::loadF32x4(p), simd::loadF32x4(p + 4)}; }
  // The same from a 16-byte aligned address, which lets the compiler fold the loads into the arithmetic.
  static L splitAligned(const float* p) { return {{_mm_load_ps(p)}, {_mm_load_ps(p + 4)}}; }
  static void storeSplit(float* p, L z) {
    simd::store(p, z.re);
    simd::store(p + 4, z.im);
  }
  // Four interleaved elements.
  static L interleaved(const float* p) {
    const __m128 lo = simd::loadF32x4(p).v, hi = simd::loadF32x4(p + 4).v;
    return {{_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))}, {_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))}};
  }
  // The same four elements in lanes (1, 0, 3, 2), and in lanes (2, 3, 0, 1).
  static L interleavedSwappedPairs(const float* p) {
    const __m128 lo = simd::loadF32x4(p).v, hi = simd::loadF32x4(p + 4).v;
    return {{_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(0, 2, 0, 2))}, {_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(1, 3, 1, 3))}};
  }
  static L interleavedSwappedHalves(const float* p) {
    const __m128 lo = simd::loadF32x4(p).v, hi = simd::loadF32x4(p + 4).v;
    return {{_mm_shuffle_ps(hi, lo, _MM_SHUFFLE(2, 0, 2, 0))}, {_mm_shuffle_ps(hi, lo, _MM_SHUFFLE(3, 1, 3, 1))}};
  }
  // Two pairs of neighbouring interleaved elements, (p[0], p[1]) and (q[0], q[1]), as lanes 0 to 3.
  static L twoPairs(const float* p, const float* q) {
    const __m128 lo = simd::loadF32x4(p).v, hi = simd::loadF32x4(q).v;
    return {{_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))}, {_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))}};
  }
  // Four interleaved elements of 16-bit integers as floats, which hold every 16-bit value exactly. Each part is
  // taken out of its element by a multiply-add with (1, 0) or (0, 1), exact and on a port the shuffles leave free.
  static L widenedInterleaved(const int16_t* p) {
    const __m128i x = simd::loadI16x8(p).v;
    return {{_mm_cvtepi32_ps(_mm_madd_epi16(x, _mm_set1_epi32(1)))},
            {_mm_cvtepi32_ps(_mm_madd_epi16(x, _mm_set1_epi32(1 << 16)))}};
  }
  static void storeInterleaved(float* p, L z) {
    simd::store(p, simd::F32x4{_mm_unpacklo_ps(z.re.v, z.im.v)});
    simd::store(p + 4, simd::F32x4{_mm_unpackhi_ps(z.re.v, z.im.v)});
  }
  // Lanes (2, 3, 0, 1) of z, interleaved.
  static void storeInterleavedSwappedHalves(float* p, L z) {
    simd::store(p, simd::F32x4{_mm_unpackhi_ps(z.re.v, z.im.v)});
    simd::store(p + 4, simd::F32x4{_mm_unpacklo_ps(z.re.v, z.im.v)});
  }
  static simd::F32x4 splat(float x) { return simd::splatF32x4(x); }
  static simd::F32x4 run(const float* p) { return simd::loadF32x4(p); }
  static void storeRun(float* p, simd::F32x4 x) { simd::store(p, x); }
  // Rows become columns: lane j of out[k] is lane k of in[j].
  static void transpose(simd::F32x4 (&v)[4]) { _MM_TRANSPOSE4_PS(v[0].v, v[1].v, v[2].v, v[3].v); }
  // Lanes (1, 0, 3, 2) of z.
  static L swapPairs(L z) {
    return {{_mm_shuffle_ps(z.re.v, z.re.v, _MM_SHUFFLE(2, 3, 0, 1))},
            {_mm_shuffle_ps(z.im.v, z.im.v, _MM_SHUFFLE(2, 3, 0, 1))}};
  }
};

template <>
struct Io<float, 8> {
  using L = Lanes<float, 8>;
  using Half = Io<float, 4>;
  // An octet: eight real parts, then eight imaginary parts.
  static L split(const float* p) {
    return {{simd::loadF32x4(p), simd::loadF32x4(p + 4)}, {simd::loadF32x4(p + 8), simd::loadF32x4(p + 12)}};
  }
  static void storeSplit(float* p, L z) {
    simd::store(p, z.re.lo);
    simd::store(p + 4, z.re.hi);
    simd::store(p + 8, z.im.lo);
    simd::store(p + 12, z.im.hi);
  }
  static void storeInterleaved(float* p, L z) {
    Half::storeInterleaved(p, Lanes<float, 4>{z.re.lo, z.im.lo});
    Half::storeInterleaved(p + 8, Lanes<float, 4>{z.re.hi, z.im.hi});
  }
  static F32x8 splat(float x) { return {simd::splatF32x4(x), simd::splatF32x4(x)}; }
  static F32x8 run(const float* p) { return {simd::loadF32x4(p), simd::loadF32x4(p + 4)}; }
  static void storeRun(float* p, F32x8 x) {
    simd::store(p, x.lo);
    simd::store(p + 4, x.hi);
  }
};

template <>
struct Io<double, 2> {
  using L = Lanes<double, 2>;
  static L split(const double* p) { return {simd::loadF64x2(p), simd::loadF64x2(p + 2)}; }
  static void storeSplit(double* p, L z) {
    simd::store(p, z.re);
    simd::store(p + 2, z.im);
  }
  static L interleaved(const double* p) {
    const __m128d lo = simd::loadF64x2(p).v, hi = simd::loadF64x2(p + 2).v;
    return {{_mm_unpacklo_pd(lo, hi)}, {_mm_unpackhi_pd(lo, hi)}};
  }
  static void storeInterleaved(double* p, L z) {
    simd::store(p, simd::F64x2{_mm_unpacklo_pd(z.re.v, z.im.v)});
    simd::store(p + 2, simd::F64x2{_mm_unpackhi_pd(z.re.v, z.im.v)});
  }
  static simd::F64x2 splat(double x) { return simd::splatF64x2(x); }
  static simd::F64x2 run(const double* p) { return simd::loadF64x2(p); }
  static void storeRun(double* p, simd::F64x2 x) { simd::store(p, x); }
  static void transpose(simd::F64x2 (&v)[2]) {
    const __m128d a = v[0].v, b = v[1].v;
    v[0].v = _mm_unpacklo_pd(a, b);
    v[1].v = _mm_unpackhi_pd(a, b);
  }
};

}  // namespace ZVKS_NS::fft
