// complex_small_kernels.h: the fixed-size complex transforms of 1 to 16 points, natural order in and out.
//
// Radix 2 by decimation in frequency: each level splits the outputs by parity, the odd ones formed in conjugate
// pairs (inverse) or from separate cosine and sine sums (forward 16 points) of the differences; the forward 8-point
// kernel takes two of its differences the other way round. Every value is rounded in the grouping written; a scaled
// kernel multiplies its outputs.
#pragma once

#include <bit>
#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"

namespace ZVKS_NS::complex_small {

inline constexpr double kSqrtHalf = std::bit_cast<double>(uint64_t{0x3FE6A09E667F3BCDu});
inline constexpr double kCos1_8 = std::bit_cast<double>(uint64_t{0x3FED906BCF328D46u});
inline constexpr double kSin1_8 = std::bit_cast<double>(uint64_t{0x3FD87DE2A6AEA963u});

struct Cx {
  double re, im;
};
inline Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
inline Cx operator*(double c, Cx z) { return {c * z.re, c * z.im}; }
inline Cx plusI(Cx a, Cx z) { return {a.re - z.im, a.im + z.re}; }   // a + i z
inline Cx minusI(Cx a, Cx z) { return {a.re + z.im, a.im - z.re}; }  // a - i z

// The inverse transform of N = 4, 8 or 16 values.
template <int N>
void inverse(const Cx* x, Cx* y) {
  if constexpr (N == 1) {
    y[0] = x[0];
  } else if constexpr (N == 2) {
    y[0] = x[0] + x[1];
    y[1] = x[0] - x[1];
  } else if constexpr (N == 4) {
    const Cx a0 = x[0] + x[2], a1 = x[1] + x[3], b0 = x[0] - x[2], b1 = x[1] - x[3];
    y[0] = a0 + a1;
    y[2] = a0 - a1;
    y[1] = plusI(b0, b1);
    y[3] = minusI(b0, b1);
  } else {
    Cx a[N / 2], b[N / 2], even[N / 2];
    for (int j = 0; j < N / 2; ++j) {
      a[j] = x[j] + x[j + N / 2];
      b[j] = x[j] - x[j + N / 2];
    }
    inverse<N / 2>(a, even);
    for (int j = 0; j < N / 2; ++j) y[2 * j] = even[j];
    if constexpr (N == 8) {
      const Cx m1 = kSqrtHalf * b[1], m3 = kSqrtHalf * b[3];
      const Cx g1 = b[0] + (m1 - m3), g3 = b[0] - (m1 - m3), t1 = b[2] + (m1 + m3), t3 = (m1 + m3) - b[2];
      y[1] = plusI(g1, t1);
      y[7] = minusI(g1, t1);
      y[3] = plusI(g3, t3);
      y[5] = minusI(g3, t3);
    } else {
      const Cx m2 = kSqrtHalf * b[2], m6 = kSqrtHalf * b[6];
      const Cx e = b[0] + (m2 - m6), e2 = b[0] - (m2 - m6), d = b[4] + (m2 + m6), d2 = (m2 + m6) - b[4];
      const Cx f1 = kCos1_8 * b[1] - kSin1_8 * b[5], f2 = kSin1_8 * b[3] - kCos1_8 * b[7];
      const Cx g1 = kSin1_8 * b[1] + kCos1_8 * b[5], g2 = kCos1_8 * b[3] + kSin1_8 * b[7];
      const Cx G[4] = {e + (f1 + f2), e2 + (g1 - g2), e2 - (g1 - g2), e - (f1 + f2)};  // k = 1, 3, 5, 7
      const Cx T[4] = {d + (g1 + g2), d2 + (f1 - f2), (f1 - f2) - d2, (g1 + g2) - d};  // k = 1, 3, 5, 7
      for (int i = 0; i < 4; ++i) {
        const int k = 2 * i + 1;
        y[k] = plusI(G[i], T[i]);
        y[16 - k] = minusI(G[i], T[i]);
      }
    }
  }
}

// The odd outputs of the forward 16-point transform from the differences d_k = x_k - x_(k+8): y_(2m+1) and
// y_(2m+9) from the cosine sums C and sine sums S of the even and odd k, each output C - i S.
inline void forwardOdd16(const Cx* d, Cx* y) {
  const Cx p2 = kSqrtHalf * d[2], p6 = kSqrtHalf * d[6];
  const Cx c1 = kCos1_8 * d[1], s1 = kSin1_8 * d[1], c3 = kCos1_8 * d[3], s3 = kSin1_8 * d[3];
  const Cx c5 = kCos1_8 * d[5], s5 = kSin1_8 * d[5], c7 = kCos1_8 * d[7], s7 = kSin1_8 * d[7];
  const Cx diff = p2 - p6, sum = p2 + p6;
  const Cx evenC[4] = {d[0] + diff, d[0] - diff, d[0] - diff, d[0] + diff};
  const Cx evenS[4] = {d[4] + sum, sum - d[4], d[4] - sum, Cx{0.0, 0.0} - (d[4] + sum)};
  const Cx oddC[4] = {(c1 - c7) + (s3 - s5), (s1 - s7) + (c5 - c3), (c3 - c5) + (s7 - s1), (c7 - c1) + (s5 - s3)};
  const Cx oddS[4] = {(s1 + s7) + (c3 + c5), (c1 + c7) - (s3 + s5), (c1 + c7) - (s3 + s5), (s1 + s7) + (c3 + c5)};
  for (int m = 0; m < 4; ++m) {
    y[2 * m + 1] = minusI(evenC[m] + oddC[m], evenS[m] + oddS[m]);
    y[2 * m + 9] = minusI(evenC[m] - oddC[m], evenS[m] - oddS[m]);
  }
}

// The forward transform of 4, 8 or 16 values.
template <int N>
void forward(const Cx* x, Cx* y) {
  if constexpr (N == 16) {
    Cx a[8], d[8], even[8];
    for (int k = 0; k < 8; ++k) {
      a[k] = x[k] + x[k + 8];
      d[k] = x[k] - x[k + 8];
    }
    forward<8>(a, even);
    for (int m = 0; m < 8; ++m) y[2 * m] = even[m];
    forwardOdd16(d, y);
  } else if constexpr (N == 4) {
    const Cx s0 = x[0] + x[2], t0 = x[0] - x[2], s1 = x[1] + x[3], t1 = x[1] - x[3];
    y[0] = s0 + s1;
    y[2] = s0 - s1;
    y[1] = minusI(t0, t1);
    y[3] = plusI(t0, t1);
  } else {
    static_assert(N == 8);
    Cx a[4];
    for (int k = 0; k < 4; ++k) a[k] = x[k] + x[k + 4];
    const Cx b0 = x[0] - x[4], b1 = x[1] - x[5], b2 = x[6] - x[2], b3 = x[7] - x[3];
    const Cx p = kSqrtHalf * b1, q = kSqrtHalf * b3;
    const Cx e0 = a[0] + a[2], e1 = a[0] - a[2], f = a[1] + a[3], g = a[3] - a[1];
    y[0] = e0 + f;
    y[4] = e0 - f;
    y[2] = plusI(e1, g);
    y[6] = minusI(e1, g);
    const Cx s = q + p, t = q - p, u = b0 + s, v = b0 - s, w = b2 + t, z = t - b2;
    y[1] = plusI(u, w);
    y[7] = minusI(u, w);
    y[3] = plusI(v, z);
    y[5] = minusI(v, z);
  }
}

// Loads all N values, transforms, and stores them scaled by factor when asked.
template <int N, typename Transform>
void run(const double* src, double* dst, bool scaled, double factor, Transform transform) {
  Cx x[N], y[N];
  for (int k = 0; k < N; ++k) x[k] = {load<double>(src + 2 * k), load<double>(src + 2 * k + 1)};
  transform(x, y);
  for (int k = 0; k < N; ++k) {
    store<double>(dst + 2 * k, scaled ? y[k].re * factor : y[k].re);
    store<double>(dst + 2 * k + 1, scaled ? y[k].im * factor : y[k].im);
  }
}

}  // namespace ZVKS_NS::complex_small
