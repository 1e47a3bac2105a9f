// simd.h: thin wrappers over the 128-bit SSE registers, so that intrinsics stay out of the algorithms.
//
// The wrappers use only SSE2 and SSE3, which every level has. A kernel that needs an instruction of a higher level
// tests kLevel with if constexpr and calls the intrinsic there; the file is compiled with that level's flag.
// Loads and stores are unaligned unless their name says otherwise: callers may pass any address.
#pragma once

#include <pmmintrin.h>

#include <cstdint>

#include "common/variant.h"

namespace ZVKS_NS::simd {

struct I16x8 {
  __m128i v;
};  // eight int16
struct I32x4 {
  __m128i v;
};  // four int32
struct F32x4 {
  __m128 v;
};  // four float
struct F64x2 {
  __m128d v;
};  // two double

inline I16x8 loadI16x8(const int16_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
inline I32x4 loadI32x4(const int32_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
inline F32x4 loadF32x4(const float* p) { return {_mm_loadu_ps(p)}; }
inline F64x2 loadF64x2(const double* p) { return {_mm_loadu_pd(p)}; }

inline void store(int16_t* p, I16x8 x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x.v); }
inline void store(int32_t* p, I32x4 x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x.v); }
inline void store(float* p, F32x4 x) { _mm_storeu_ps(p, x.v); }
inline void store(double* p, F64x2 x) { _mm_storeu_pd(p, x.v); }

inline I16x8 splatI16x8(int16_t x) { return {_mm_set1_epi16(x)}; }
inline I32x4 splatI32x4(int32_t x) { return {_mm_set1_epi32(x)}; }
inline F32x4 splatF32x4(float x) { return {_mm_set1_ps(x)}; }
inline F64x2 splatF64x2(double x) { return {_mm_set1_pd(x)}; }

inline I16x8 addSaturate(I16x8 a, I16x8 b) { return {_mm_adds_epi16(a.v, b.v)}; }
inline I16x8 subSaturate(I16x8 a, I16x8 b) { return {_mm_subs_epi16(a.v, b.v)}; }
inline I32x4 operator+(I32x4 a, I32x4 b) { return {_mm_add_epi32(a.v, b.v)}; }
inline I32x4 operator-(I32x4 a, I32x4 b) { return {_mm_sub_epi32(a.v, b.v)}; }
inline F32x4 operator+(F32x4 a, F32x4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline F32x4 operator-(F32x4 a, F32x4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline F32x4 operator*(F32x4 a, F32x4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline F64x2 operator+(F64x2 a, F64x2 b) { return {_mm_add_pd(a.v, b.v)}; }
inline F64x2 operator-(F64x2 a, F64x2 b) { return {_mm_sub_pd(a.v, b.v)}; }
inline F64x2 operator*(F64x2 a, F64x2 b) { return {_mm_mul_pd(a.v, b.v)}; }

inline I16x8 min(I16x8 a, I16x8 b) { return {_mm_min_epi16(a.v, b.v)}; }
inline I16x8 max(I16x8 a, I16x8 b) { return {_mm_max_epi16(a.v, b.v)}; }

}  // namespace ZVKS_NS::simd
