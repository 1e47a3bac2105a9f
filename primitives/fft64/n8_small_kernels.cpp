// n8_small_kernels.cpp: the n8 level's complex transforms of 8 and 16 points. Both directions run a first pass of
// 4-point transforms over the elements k, k + N/4, k + N/2, k + 3N/4, twiddle, then transform across the columns;
// the scaled kernels multiply the sums and differences of the first pass, x_k +- x_(k+N/2).
#include "fft64/complex_small_kernels.h"
#include "fft64/small_kernels.h"

using namespace ZVKS_NS;
using complex_small::Cx;
using complex_small::kCos1_8;
using complex_small::kSin1_8;
using complex_small::kSqrtHalf;
using complex_small::minusI;
using complex_small::plusI;

namespace {

// z (p + i q), both products rounded before the one sum.
Cx rotate(Cx z, double p, double q) { return {p * z.re - q * z.im, p * z.im + q * z.re}; }

// The inverse transforms. 8 points: the odd outputs from b0 +- i b2 and the eighth turns of b1 +- i b3.
void inverse8(const Cx* x, Cx* y, double f) {
  Cx a[4], b[4];
  for (int j = 0; j < 4; ++j) {
    a[j] = f * (x[j] + x[j + 4]);
    b[j] = f * (x[j] - x[j + 4]);
  }
  Cx even[4];
  complex_small::inverse<4>(a, even);
  for (int j = 0; j < 4; ++j) y[2 * j] = even[j];
  const Cx p0 = plusI(b[0], b[2]), m0 = minusI(b[0], b[2]), p1 = plusI(b[1], b[3]), m1 = minusI(b[1], b[3]);
  const Cx u = rotate(p1, kSqrtHalf, kSqrtHalf), v = rotate(m1, -kSqrtHalf, kSqrtHalf);
  y[1] = p0 + u;
  y[5] = p0 - u;
  y[3] = m0 + v;
  y[7] = m0 - v;
}

// 16 points by radix 4: z_r[j] = R_r[j] w^(rj), w = e^(i pi/8), with the eighth turns summed first.
void inverse16(const Cx* x, Cx* y, double f) {
  Cx r[4][4];
  for (int j = 0; j < 4; ++j) {
    const Cx a = f * (x[j] + x[j + 8]), b = f * (x[j] - x[j + 8]), c = f * (x[j + 4] + x[j + 12]),
             d = f * (x[j + 4] - x[j + 12]);
    r[0][j] = a + c;
    r[2][j] = a - c;
    r[1][j] = plusI(b, d);
    r[3][j] = minusI(b, d);
  }
  auto w2 = [](Cx z) { return Cx{(z.re - z.im) * kSqrtHalf, (z.re + z.im) * kSqrtHalf}; };
  auto w6 = [](Cx z) { return Cx{(z.re + z.im) * -kSqrtHalf, (z.im - z.re) * -kSqrtHalf}; };
  const Cx zero{0.0, 0.0};
  Cx z[4][4] = {{r[0][0], r[0][1], r[0][2], r[0][3]},
                {r[1][0], rotate(r[1][1], kCos1_8, kSin1_8), w2(r[1][2]), rotate(r[1][3], kSin1_8, kCos1_8)},
                {r[2][0], w2(r[2][1]), plusI(zero, r[2][2]), w6(r[2][3])},
                {r[3][0], rotate(r[3][1], kSin1_8, kCos1_8), w6(r[3][2]), rotate(r[3][3], -kCos1_8, -kSin1_8)}};
  for (int k = 0; k < 4; ++k) {
    const Cx s02 = z[k][0] + z[k][2], d02 = z[k][0] - z[k][2], s13 = z[k][1] + z[k][3], d13 = z[k][1] - z[k][3];
    y[k] = s02 + s13;
    y[k + 4] = plusI(d02, d13);
    y[k + 8] = s02 - s13;
    y[k + 12] = minusI(d02, d13);
  }
}

// The forward transforms in the 4 x M form: column k holds x_k, x_(k+M), x_(k+2M), x_(k+3M); output m of column k
// is turned by W_N^(km) with real products of the constants, then M-point transforms run across the columns.
template <int N>
void forward4xM(const Cx* x, Cx* y, double f) {
  constexpr int M = N / 4;
  Cx col[M][4];
  for (int k = 0; k < M; ++k) {
    const Cx s = f * (x[k] + x[k + 2 * M]), t = f * (x[k] - x[k + 2 * M]), s2 = f * (x[k + M] + x[k + 3 * M]),
             t2 = f * (x[k + M] - x[k + 3 * M]);
    col[k][0] = s + s2;
    col[k][2] = s - s2;
    col[k][1] = minusI(t, t2);
    col[k][3] = plusI(t, t2);
  }
  // z W for W = (c, -s): (c re + s im, c im - s re).
  auto turn = [](Cx z, double c, double s) { return Cx{c * z.re + s * z.im, c * z.im - s * z.re}; };
  const Cx zero{0.0, 0.0};
  if constexpr (N == 8) {
    col[1][1] = turn(col[1][1], kSqrtHalf, kSqrtHalf);
    col[1][2] = minusI(zero, col[1][2]);
    col[1][3] = turn(col[1][3], -kSqrtHalf, kSqrtHalf);
    for (int m = 0; m < 4; ++m) {
      y[m] = col[0][m] + col[1][m];
      y[m + 4] = col[0][m] - col[1][m];
    }
  } else {
    col[1][1] = turn(col[1][1], kCos1_8, kSin1_8);
    col[1][2] = turn(col[1][2], kSqrtHalf, kSqrtHalf);
    col[1][3] = turn(col[1][3], kSin1_8, kCos1_8);
    col[2][1] = turn(col[2][1], kSqrtHalf, kSqrtHalf);
    col[2][2] = minusI(zero, col[2][2]);
    col[2][3] = turn(col[2][3], -kSqrtHalf, kSqrtHalf);
    col[3][1] = turn(col[3][1], kSin1_8, kCos1_8);
    col[3][2] = turn(col[3][2], -kSqrtHalf, kSqrtHalf);
    col[3][3] = turn(col[3][3], -kCos1_8, -kSin1_8);
    for (int m = 0; m < 4; ++m) {
      const Cx s02 = col[0][m] + col[2][m], d02 = col[0][m] - col[2][m], s13 = col[1][m] + col[3][m],
               d13 = col[1][m] - col[3][m];
      y[m] = s02 + s13;
      y[m + 4] = minusI(d02, d13);
      y[m + 8] = s02 - s13;
      y[m + 12] = plusI(d02, d13);
    }
  }
}

template <int N, typename Transform>
void run(const double* src, double* dst, double f, Transform transform) {
  complex_small::run<N>(src, dst, false, 1.0, [f, transform](const Cx* x, Cx* y) { transform(x, y, f); });
}

}  // namespace

// A plain kernel is its scaled twin without the products: multiplying by 1.0 is exact, so the twin with factor
// 1.0 gives the plain kernel's bits.
extern "C" void n8_ownzvksFftInvSmall_64fc_Order3(const double* src, double* dst) { run<8>(src, dst, 1.0, inverse8); }
extern "C" void n8_ownzvksFftInvSmall_64fc_Order3_Scaled(const double* src, double* dst, double f) {
  run<8>(src, dst, f, inverse8);
}
extern "C" void n8_ownzvksFftInvSmall_64fc_Order4(const double* src, double* dst) { run<16>(src, dst, 1.0, inverse16); }
extern "C" void n8_ownzvksFftInvSmall_64fc_Order4_Scaled(const double* src, double* dst, double f) {
  run<16>(src, dst, f, inverse16);
}
extern "C" void n8_ownzvksFftFwdSmall_64fc_Order3(const double* src, double* dst) {
  run<8>(src, dst, 1.0, forward4xM<8>);
}
extern "C" void n8_ownzvksFftFwdSmall_64fc_Order3_Scaled(const double* src, double* dst, double f) {
  run<8>(src, dst, f, forward4xM<8>);
}
extern "C" void n8_ownzvksFftFwdSmall_64fc_Order4(const double* src, double* dst) {
  run<16>(src, dst, 1.0, forward4xM<16>);
}
extern "C" void n8_ownzvksFftFwdSmall_64fc_Order4_Scaled(const double* src, double* dst, double f) {
  run<16>(src, dst, f, forward4xM<16>);
}
