// complex32_kernel.h: the fixed-size complex transform of 32 points, as a 4 x 8 decomposition.
//
// Radix-4 butterflies over the columns k (inputs k + 8l), the twiddles W^(mk) with literal constants, then an
// 8-point butterfly over the columns of each output m, written to m + 4q. Every value is rounded in the grouping
// written. The n8 level sums first where its twiddles are the eighth turn and in its butterfly's odd outputs, and
// scales after the first sums; the e9 level scales the inputs and multiplies two trivial twiddles out.
#pragma once

#include <bit>
#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"
#include "fft/lanes.h"

namespace ZVKS_NS::complex32 {

using fft::Dir;

// cos(2 pi j / 32) for j = 0 .. 8; j = 7 is one unit below the nearest double.
inline constexpr double kM[9] = {1.0,
                                 std::bit_cast<double>(uint64_t{0x3FEF6297CFF75CB0u}),
                                 std::bit_cast<double>(uint64_t{0x3FED906BCF328D46u}),
                                 std::bit_cast<double>(uint64_t{0x3FEA9B66290EA1A3u}),
                                 std::bit_cast<double>(uint64_t{0x3FE6A09E667F3BCDu}),
                                 std::bit_cast<double>(uint64_t{0x3FE1C73B39AE68C8u}),
                                 std::bit_cast<double>(uint64_t{0x3FD87DE2A6AEA963u}),
                                 std::bit_cast<double>(uint64_t{0x3FC8F8B83C69A60Au}),
                                 0.0};
inline constexpr double kS = kM[4];

struct Cx {
  double re, im;
};
inline Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
// a + i z and a - i z, one operation per part.
inline Cx plusI(Cx a, Cx z) { return {a.re - z.im, a.im + z.re}; }
inline Cx minusI(Cx a, Cx z) { return {a.re + z.im, a.im - z.re}; }
// a + i z forward, a - i z inverse (the rotation that the forward transform's +i becomes).
template <Dir D>
Cx plusTurn(Cx a, Cx z) {
  return D == Dir::forward ? plusI(a, z) : minusI(a, z);
}
template <Dir D>
Cx minusTurn(Cx a, Cx z) {
  return D == Dir::forward ? minusI(a, z) : plusI(a, z);
}

// z times W^e, W = e^(-+2 pi i/32), by the four-product formula with the signed cosine and sine of 2 pi e/32.
template <Dir D>
Cx rotate(Cx b, int e) {
  const int r = e % 16, d = r <= 8 ? r : 16 - r;
  const int q = e % 32;
  const double cs = (q > 8 && q < 24) ? -kM[d] : kM[d];
  const double sn = q > 16 ? -kM[8 - d] : kM[8 - d];
  if constexpr (D == Dir::forward)
    return {b.re * cs + b.im * sn, b.im * cs - b.re * sn};
  else
    return {b.re * cs - b.im * sn, b.im * cs + b.re * sn};
}

template <Level L, Dir D>
Cx twiddle(Cx b, int m, int k) {
  const int e = m * k;
  if constexpr (L == Level::e9) {
    if ((m == 0 && k == 1) || e == 8) return rotate<D>(b, e);
  }
  if (e == 0) return b;
  if (e == 8) {
    if constexpr (L == Level::n8)
      return D == Dir::forward ? Cx{b.im, 0.0 - b.re} : Cx{0.0 - b.im, b.re};
    else
      return D == Dir::forward ? Cx{b.im, -b.re} : Cx{-b.im, b.re};
  }
  if constexpr (L == Level::n8) {
    if (e == 4)
      return D == Dir::forward ? Cx{(b.re + b.im) * kS, (b.im - b.re) * kS}
                               : Cx{(b.re - b.im) * kS, (b.im + b.re) * kS};
    if (e == 12)
      return D == Dir::forward ? Cx{(b.im - b.re) * kS, -((b.re + b.im) * kS)}
                               : Cx{-((b.re + b.im) * kS), (b.re - b.im) * kS};
  }
  return rotate<D>(b, e);
}

// y[q] = sum_k u[k] W8^(+-kq).
template <Level L, Dir D>
void butterfly8(const Cx (&u)[8], Cx (&y)[8]) {
  const Cx a0 = u[0] + u[4], a1 = u[0] - u[4], b0 = u[2] + u[6], b1 = u[6] - u[2];
  const Cx c0 = u[3] + u[7], c1 = u[7] - u[3], d0 = u[1] + u[5], d1 = u[1] - u[5];
  const Cx f0 = a0 + b0, f1 = a0 - b0, g0 = c0 + d0, g1 = c0 - d0;
  y[0] = f0 + g0;
  y[4] = f0 - g0;
  y[2] = plusTurn<D>(f1, g1);
  y[6] = minusTurn<D>(f1, g1);
  if constexpr (L == Level::n8) {
    const Cx t0 = plusTurn<D>(a1, b1), t1 = minusTurn<D>(a1, b1);
    const Cx r0 = plusTurn<D>(d1, c1), r1 = minusTurn<D>(d1, c1);
    const double p0 = kS * r0.re, p1 = kS * r0.im, p2 = kS * r1.re, p3 = kS * r1.im;
    Cx w0, w1;
    if constexpr (D == Dir::forward) {
      w0 = {p0 + p1, p1 - p0};
      w1 = {p3 - p2, -(p2 + p3)};
    } else {
      w0 = {p0 - p1, p0 + p1};
      w1 = {-(p2 + p3), p2 - p3};
    }
    y[1] = t0 + w0;
    y[5] = t0 - w0;
    y[3] = t1 + w1;
    y[7] = t1 - w1;
  } else {
    const Cx h0{kS * c1.re + kS * d1.re, kS * c1.im + kS * d1.im};
    const Cx h1{kS * c1.re - kS * d1.re, kS * c1.im - kS * d1.im};
    const Cx w0 = a1 + h0, w1 = a1 - h0, z0 = b1 + h1, z1 = h1 - b1;
    y[1] = plusTurn<D>(w0, z0);
    y[7] = minusTurn<D>(w0, z0);
    y[3] = plusTurn<D>(w1, z1);
    y[5] = minusTurn<D>(w1, z1);
  }
}

template <Level L, Dir D>
void transform(const double* src, double* dst, bool scaled, double factor) {
  Cx v[32];
  for (int n = 0; n < 32; ++n) {
    v[n] = {load<double>(src + 2 * n), load<double>(src + 2 * n + 1)};
    if constexpr (L == Level::e9)
      if (scaled) v[n] = {v[n].re * factor, v[n].im * factor};
  }
  Cx b[8][4];
  for (int k = 0; k < 8; ++k) {
    Cx s0 = v[k] + v[k + 16], s1 = v[k + 8] + v[k + 24], e0 = v[k] - v[k + 16], e1 = v[k + 8] - v[k + 24];
    if constexpr (L == Level::n8) {
      if (scaled) {
        auto times = [factor](Cx z) { return Cx{z.re * factor, z.im * factor}; };
        s0 = times(s0);
        s1 = times(s1);
        e0 = times(e0);
        e1 = times(e1);
      }
    }
    b[k][0] = s0 + s1;
    b[k][2] = s0 - s1;
    b[k][1] = minusTurn<D>(e0, e1);
    b[k][3] = plusTurn<D>(e0, e1);
  }
  const bool scaleOutputs = scaled && L != Level::n8 && L != Level::e9;
  for (int m = 0; m < 4; ++m) {
    Cx u[8], y[8];
    for (int k = 0; k < 8; ++k) u[k] = twiddle<L, D>(b[k][m], m, k);
    butterfly8<L, D>(u, y);
    for (int q = 0; q < 8; ++q) {
      const Cx z = scaleOutputs ? Cx{y[q].re * factor, y[q].im * factor} : y[q];
      // All inputs are in v; the outputs may overwrite the source.
      store<double>(dst + 2 * (m + 4 * q), z.re);
      store<double>(dst + 2 * (m + 4 * q) + 1, z.im);
    }
  }
}

}  // namespace ZVKS_NS::complex32
