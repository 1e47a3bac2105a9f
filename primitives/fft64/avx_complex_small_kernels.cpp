// avx_complex_small_kernels.cpp: the AVX level's fixed-size complex transforms of 8, 16 and 64 points.
//
// 8 and 16 points: a first pass of 4-point transforms over the columns k, k + N/4, k + N/2, k + 3N/4, the twiddles
// of the 4 x N/4 array as complex products of two rounded products a part, and N/4-point transforms across the
// columns. 64 points: two passes of one 8-point butterfly with a twiddle step between them. The forward kernels
// mirror the inverse ones, i and every twiddle conjugated. A scaled kernel multiplies its inputs by the factor.
#include <bit>
#include <cstdint>

#include "fft64/avx_complex_small_kernels.h"
#include "fft64/complex_small_kernels.h"

using namespace ZVKS_NS;
using complex_small::Cx;

namespace {

constexpr double kSqrtHalf = complex_small::kSqrtHalf;
constexpr double kCos1_8 = complex_small::kCos1_8;
constexpr double kSin1_8 = complex_small::kSin1_8;

// z (p + i q) with both products of each part rounded before the one sum.
Cx times(Cx z, double p, double q) { return {p * z.re - q * z.im, p * z.im + q * z.re}; }

// a + i z in the inverse direction, a - i z in the forward one, and the reverse.
template <bool Forward>
Cx turnAdd(Cx a, Cx z) {
  return Forward ? complex_small::minusI(a, z) : complex_small::plusI(a, z);
}
template <bool Forward>
Cx turnSub(Cx a, Cx z) {
  return Forward ? complex_small::plusI(a, z) : complex_small::minusI(a, z);
}

// The twiddle e^(+- i theta) as (p, q): the sine's sign follows the direction.
template <bool Forward>
Cx root(double c, double s) {
  return {c, Forward ? -s : s};
}

template <bool Forward>
void eight(const Cx* x, Cx* y) {
  Cx a[4], b[4];
  for (int j = 0; j < 4; ++j) {
    a[j] = x[j] + x[j + 4];
    b[j] = x[j] - x[j + 4];
  }
  const Cx s0 = a[0] + a[2], t0 = a[0] - a[2], s1 = a[1] + a[3], t1 = a[1] - a[3];
  y[0] = s0 + s1;
  y[4] = s0 - s1;
  y[2] = turnAdd<Forward>(t0, t1);
  y[6] = turnSub<Forward>(t0, t1);
  const Cx p0 = turnAdd<Forward>(b[0], b[2]), m0 = turnSub<Forward>(b[0], b[2]);
  const Cx p1 = turnAdd<Forward>(b[1], b[3]), m1 = turnSub<Forward>(b[1], b[3]);
  const Cx w1 = root<Forward>(kSqrtHalf, kSqrtHalf), w3 = root<Forward>(-kSqrtHalf, kSqrtHalf);
  const Cx u = times(p1, w1.re, w1.im), v = times(m1, w3.re, w3.im);
  y[1] = p0 + u;
  y[5] = p0 - u;
  y[3] = m0 + v;
  y[7] = m0 - v;
}

template <bool Forward>
void sixteen(const Cx* x, Cx* y) {
  Cx r[4][4];
  for (int j = 0; j < 4; ++j) {
    const Cx a = x[j] + x[j + 8], b = x[j] - x[j + 8], c = x[j + 4] + x[j + 12], d = x[j + 4] - x[j + 12];
    r[0][j] = a + c;
    r[2][j] = a - c;
    r[1][j] = turnAdd<Forward>(b, d);
    r[3][j] = turnSub<Forward>(b, d);
  }
  // w^(r j), w = e^(+- i pi/8): the powers 1, 2, 3, 6 and 9 as complex products; w^4 = +- i exactly.
  const Cx w1 = root<Forward>(kCos1_8, kSin1_8), w2 = root<Forward>(kSqrtHalf, kSqrtHalf);
  const Cx w3 = root<Forward>(kSin1_8, kCos1_8), w6 = root<Forward>(-kSqrtHalf, kSqrtHalf);
  const Cx w9 = root<Forward>(-kCos1_8, -kSin1_8);
  Cx z[4][4];
  for (int k = 0; k < 4; ++k) {
    z[0][k] = r[0][k];
    z[k][0] = r[k][0];
  }
  z[1][1] = times(r[1][1], w1.re, w1.im);
  z[1][2] = times(r[1][2], w2.re, w2.im);
  z[1][3] = times(r[1][3], w3.re, w3.im);
  z[2][1] = times(r[2][1], w2.re, w2.im);
  z[2][2] = Forward ? Cx{r[2][2].im, 0.0 - r[2][2].re} : Cx{0.0 - r[2][2].im, r[2][2].re};
  z[2][3] = times(r[2][3], w6.re, w6.im);
  z[3][1] = times(r[3][1], w3.re, w3.im);
  z[3][2] = times(r[3][2], w6.re, w6.im);
  z[3][3] = times(r[3][3], w9.re, w9.im);
  for (int k = 0; k < 4; ++k) {
    const Cx e = z[k][0] + z[k][2], f = z[k][0] - z[k][2], g = z[k][1] + z[k][3], h = z[k][1] - z[k][3];
    y[k] = e + g;
    y[k + 8] = e - g;
    y[k + 4] = turnAdd<Forward>(f, h);
    y[k + 12] = turnSub<Forward>(f, h);
  }
}

// cos(2 pi j/64) for j = 0 .. 16; the entries 13 and 14 are one unit below the nearest doubles.
constexpr uint64_t kCosine64Bits[17] = {0x3FF0000000000000, 0x3FEFD88DA3D12526, 0x3FEF6297CFF75CB0, 0x3FEE9F4156C62DDA,
                                        0x3FED906BCF328D46, 0x3FEC38B2F180BDB1, 0x3FEA9B66290EA1A3, 0x3FE8BC806B151741,
                                        0x3FE6A09E667F3BCD, 0x3FE44CF325091DD6, 0x3FE1C73B39AE68C8, 0x3FDE2B5D3806F63B,
                                        0x3FD87DE2A6AEA963, 0x3FD294062ED59F05, 0x3FC8F8B83C69A60A, 0x3FB917A6BC29B42C,
                                        0x0000000000000000};

double cosine64(int j) { return std::bit_cast<double>(kCosine64Bits[j]); }

// The 8-point butterfly of both passes of the 64-point kernels.
template <bool Forward>
void butterfly64(const Cx (&u)[8], Cx (&y)[8]) {
  const double s = kSqrtHalf;
  const Cx a0 = u[0] + u[4], a1 = u[0] - u[4], b0 = u[2] + u[6], b1 = u[6] - u[2];
  const Cx c0 = u[3] + u[7], c1 = u[7] - u[3], d0 = u[1] + u[5], d1 = u[1] - u[5];
  const Cx f0 = a0 + b0, f1 = a0 - b0, g0 = c0 + d0, g1 = c0 - d0;
  const Cx h0 = {s * c1.re + s * d1.re, s * c1.im + s * d1.im}, h1 = {s * c1.re - s * d1.re, s * c1.im - s * d1.im};
  const Cx w0 = a1 + h0, w1 = a1 - h0, z0 = b1 + h1, z1 = h1 - b1;
  y[0] = f0 + g0;
  y[4] = f0 - g0;
  // Forward: f1 + i g1 and so on; inverse: the same with -i.
  y[2] = turnSub<Forward>(f1, g1);
  y[6] = turnAdd<Forward>(f1, g1);
  y[1] = turnSub<Forward>(w0, z0);
  y[7] = turnAdd<Forward>(w0, z0);
  y[3] = turnSub<Forward>(w1, z1);
  y[5] = turnAdd<Forward>(w1, z1);
}

// Y times the twiddle of exponent e = 1 .. 49, cs and sn with the signs of cos and sin of 2 pi e/64.
template <bool Forward>
Cx twiddle64(Cx y, int e) {
  const int r = e % 32, d = r <= 16 ? r : 32 - r;
  const double cMag = cosine64(d), sMag = cosine64(16 - d);
  const int q = e % 64;
  const double cs = (q > 16 && q < 48) ? 0.0 - cMag : cMag;
  const double sn = q > 32 ? 0.0 - sMag : sMag;
  if constexpr (Forward)
    return {y.re * cs + y.im * sn, y.im * cs - y.re * sn};
  else
    return {y.re * cs - y.im * sn, y.im * cs + y.re * sn};
}

template <bool Forward>
void sixtyFour(const Cx* x, Cx* out) {
  Cx col[8][8];  // col[m][p]: output p of the first pass over column m
  for (int m = 0; m < 8; ++m) {
    Cx u[8];
    for (int j = 0; j < 8; ++j) u[j] = x[m + 8 * j];
    butterfly64<Forward>(u, col[m]);
  }
  for (int m = 1; m < 8; ++m)
    for (int p = 0; p < 8; ++p)
      if (p != 0 || m == 1) col[m][p] = twiddle64<Forward>(col[m][p], m * p);
  for (int p = 0; p < 8; ++p) {
    Cx u[8], y[8];
    for (int m = 0; m < 8; ++m) u[m] = col[m][p];
    butterfly64<Forward>(u, y);
    for (int r = 0; r < 8; ++r) out[p + 8 * r] = y[r];
  }
}

// Reads all N values (times factor when scaled), transforms, then stores: src and dst may overlap in any way.
template <int N, typename Transform>
void runKernel(const double* src, double* dst, bool scaled, double factor, Transform transform) {
  Cx x[N], y[N];
  for (int k = 0; k < N; ++k) {
    x[k] = {load<double>(src + 2 * k), load<double>(src + 2 * k + 1)};
    if (scaled) x[k] = {x[k].re * factor, x[k].im * factor};
  }
  transform(x, y);
  for (int k = 0; k < N; ++k) {
    store<double>(dst + 2 * k, y[k].re);
    store<double>(dst + 2 * k + 1, y[k].im);
  }
}

}  // namespace

#define ZVKS_AVX_MEMBER(Dir, forward, order, points, fn)                                                           \
  extern "C" void e9_ownzvksFft##Dir##Small_64fc_Order##order(const double* src, double* dst) {                    \
    runKernel<points>(src, dst, false, 1.0, &fn<forward>);                                                         \
  }                                                                                                                \
  extern "C" void e9_ownzvksFft##Dir##Small_64fc_Order##order##_Scaled(const double* src, double* dst, double f) { \
    runKernel<points>(src, dst, true, f, &fn<forward>);                                                            \
  }

ZVKS_AVX_MEMBER(Inv, false, 3, 8, eight)
ZVKS_AVX_MEMBER(Fwd, true, 3, 8, eight)
ZVKS_AVX_MEMBER(Inv, false, 4, 16, sixteen)
ZVKS_AVX_MEMBER(Fwd, true, 4, 16, sixteen)
ZVKS_AVX_MEMBER(Inv, false, 6, 64, sixtyFour)
ZVKS_AVX_MEMBER(Fwd, true, 6, 64, sixtyFour)
