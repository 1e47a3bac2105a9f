// real_kernels.h: the fixed-size real transforms of 1 to 32 points, split radix in straight-line form.
//
// A transform first forms N first-stage values (forward: sums and differences of samples half a length apart;
// inverse: sums and differences of bins that mirror around N/4, and the doubled bin N/4), scales each as it is
// formed when asked, and computes everything else from them alone; a sub-transform reuses its parent's
// first-stage values. Every sum and product is one rounded operation in the grouping written, so all levels give
// the same bits. Spectra are in the Nyquist-second order: R0, R(N/2), R1, I1, ...
#pragma once

#include <bit>
#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"

namespace ZVKS_NS::real_kernels {

inline constexpr double kSqrt2 = std::bit_cast<double>(uint64_t{0x3FF6A09E667F3BCDu});
inline constexpr double kSqrtHalf = std::bit_cast<double>(uint64_t{0x3FE6A09E667F3BCDu});
inline constexpr double kCos1_8 = std::bit_cast<double>(uint64_t{0x3FED906BCF328D46u});  // cos(pi/8)
inline constexpr double kSin1_8 = std::bit_cast<double>(uint64_t{0x3FD87DE2A6AEA963u});
inline constexpr double kCos1_16 = std::bit_cast<double>(uint64_t{0x3FEF6297CFF75CB0u});  // cos(pi/16)
// sin(pi/16), one unit below the nearest double.
inline constexpr double kSin1_16 = std::bit_cast<double>(uint64_t{0x3FC8F8B83C69A60Au});
inline constexpr double kCos3_16 = std::bit_cast<double>(uint64_t{0x3FEA9B66290EA1A3u});  // cos(3 pi/16)
inline constexpr double kSin3_16 = std::bit_cast<double>(uint64_t{0x3FE1C73B39AE68C8u});

struct Cx {
  double re, im;
};
inline Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
inline Cx conj(Cx a) { return {a.re, -a.im}; }
inline Cx timesI(Cx a) { return {-a.im, a.re}; }
// z turned by -angle (forward, W^m) or +angle (inverse, W^-m), with c = cos and s = sin of the angle.
inline Cx turnForward(Cx z, double c, double s) { return {c * z.re + s * z.im, c * z.im - s * z.re}; }
inline Cx turnInverse(Cx z, double c, double s) { return {c * z.re - s * z.im, c * z.im + s * z.re}; }

// The first-stage values as they arrive, multiplied by the factor of a scaled transform.
struct Scale {
  bool on;
  double factor;
  double operator()(double v) const { return on ? v * factor : v; }
};

// ---- Forward ----

// X[0 .. N/2] of N samples from a[n] = x[n] + x[n + N/2] and d[n] = x[n] - x[n + N/2], n < N/2 (N >= 2).
template <int N>
void forwardFromStage(const double* a, const double* d, Cx* X) {
  if constexpr (N == 2) {
    X[0] = {a[0], 0.0};
    X[1] = {d[0], 0.0};
  } else if constexpr (N == 4) {
    X[0] = {a[0] + a[1], 0.0};
    X[2] = {a[0] - a[1], 0.0};
    X[1] = {d[0], -d[1]};
  } else {
    constexpr int Q = N / 4, E8 = N / 8;
    double ae[N / 4], de[N / 4], au[N / 8], du[N / 8], av[N / 8], dv[N / 8];
    for (int m = 0; m < N / 4; ++m) {
      ae[m] = a[2 * m];
      de[m] = d[2 * m];
    }
    for (int t = 0; t < N / 8; ++t) {
      au[t] = a[4 * t + 1];
      du[t] = d[4 * t + 1];
      av[t] = a[4 * t + 3];
      dv[t] = d[4 * t + 3];
    }
    Cx E[N / 4 + 1], U[N / 8 + 1], V[N / 8 + 1];
    forwardFromStage<N / 2>(ae, de, E);
    forwardFromStage<N / 4>(au, du, U);
    forwardFromStage<N / 4>(av, dv, V);
    const double sum0 = U[0].re + V[0].re;
    X[0] = {E[0].re + sum0, 0.0};
    X[N / 2] = {E[0].re - sum0, 0.0};
    X[Q] = {E[Q].re, V[0].re - U[0].re};
    Cx t;
    if constexpr (N == 8) {
      t = {kSqrtHalf * (U[1].re - V[1].re), -(kSqrtHalf * (U[1].re + V[1].re))};
    } else {
      const double alpha = kSqrtHalf * U[E8].re, beta = kSqrtHalf * V[E8].re;
      t = {alpha - beta, -beta - alpha};
    }
    X[E8] = E[E8] + t;
    X[3 * E8] = conj(E[E8] - t);
    auto mirror = [&](int j, Cx s, Cx dd) {
      const Cx l{-dd.im, -dd.re};
      X[j] = E[j] + s;
      X[N / 2 - j] = conj(E[j] - s);
      X[Q - j] = E[Q - j] + l;
      X[Q + j] = conj(E[Q - j] - l);
    };
    if constexpr (N == 16) {
      const Cx p = turnForward(U[1], kCos1_8, kSin1_8), q = turnForward(V[1], kSin1_8, kCos1_8);
      mirror(1, p + q, p - q);
    } else if constexpr (N == 32) {
      const Cx p = turnForward(U[2], kCos1_8, kSin1_8), q = turnForward(V[2], kSin1_8, kCos1_8);
      mirror(2, p + q, p - q);
      // The odd bins straight from the differences d[n], d[n + 8].
      const Cx z1 = turnForward({d[1], -d[9]}, kCos1_16, kSin1_16),
               z3 = turnForward({d[3], -d[11]}, kCos3_16, kSin3_16);
      const Cx z5 = turnForward({d[5], -d[13]}, kSin3_16, kCos3_16),
               z7 = turnForward({d[7], -d[15]}, kSin1_16, kCos1_16);
      const Cx s15 = z1 + z5, s37 = z3 + z7;
      mirror(1, s15 + s37, s15 - s37);
      const Cx w1 = z1 - z5, w3 = z3 - z7;
      const Cx u = w1 + timesI(w3), v = w1 - timesI(w3);
      const Cx t3{kSqrtHalf * u.re - kSqrtHalf * u.im, -(kSqrtHalf * u.re + kSqrtHalf * u.im)};
      const Cx t5{kSqrtHalf * v.re + kSqrtHalf * v.im, kSqrtHalf * v.im - kSqrtHalf * v.re};
      X[3] = E[3] + t3;
      X[13] = conj(E[3] - t3);
      X[5] = E[5] + t5;
      X[11] = conj(E[5] - t5);
    }
  }
}

template <int N>
void forward(const double* src, double* dst, Scale scale) {
  if constexpr (N == 1) {
    store<double>(dst, scale(load<double>(src)));
  } else {
    double a[N / 2], d[N / 2];
    for (int n = 0; n < N / 2; ++n) {
      const double x = load<double>(src + n), y = load<double>(src + n + N / 2);
      a[n] = scale(x + y);
      d[n] = scale(x - y);
    }
    Cx X[N / 2 + 1];
    forwardFromStage<N>(a, d, X);
    store<double>(dst, X[0].re);
    store<double>(dst + 1, X[N / 2].re);
    for (int k = 1; k < N / 2; ++k) {
      store<double>(dst + 2 * k, X[k].re);
      store<double>(dst + 2 * k + 1, X[k].im);
    }
  }
}

// ---- Inverse ----

// The first-stage values of an inverse transform: g = R0 + R(N/2), h = R0 - R(N/2), the doubled bin N/4 (dr, di),
// and for 0 < j < N/4 p = Rj + R(N/2-j), m = Rj - R(N/2-j), P = Ij + I(N/2-j), M = Ij - I(N/2-j) at [j]. A
// sub-transform of the even bins reads p, m, P, M at stride 2.
struct InverseStage {
  double g, h, dr, di;
  const double *p, *m, *bigP, *bigM;
  int stride;
  double pAt(int j) const { return p[j * stride]; }
  double mAt(int j) const { return m[j * stride]; }
  double PAt(int j) const { return bigP[j * stride]; }
  double MAt(int j) const { return bigM[j * stride]; }
};

template <int N>
void inverseFromStage(const InverseStage& s, double* x) {
  if constexpr (N == 2) {
    x[0] = s.g;
    x[1] = s.h;
  } else if constexpr (N == 4) {
    x[0] = s.g + s.dr;
    x[2] = s.g - s.dr;
    x[1] = s.h - s.di;
    x[3] = s.h + s.di;
  } else {
    InverseStage even = s;
    even.stride = 2 * s.stride;
    double A[N / 2], B[N / 2];
    inverseFromStage<N / 2>(even, A);
    if constexpr (N == 8) {
      B[0] = 2.0 * s.pAt(1);
      B[2] = -2.0 * s.MAt(1);
      B[1] = kSqrt2 * (s.mAt(1) - s.PAt(1));
      B[3] = -(kSqrt2 * (s.mAt(1) + s.PAt(1)));
    } else if constexpr (N == 16) {
      const Cx u0{s.pAt(1) + s.pAt(3), s.MAt(1) - s.MAt(3)}, u2{s.pAt(1) - s.pAt(3), s.MAt(1) + s.MAt(3)};
      const Cx u1{s.mAt(1) - s.PAt(3), s.PAt(1) - s.mAt(3)}, u3{s.mAt(1) + s.PAt(3), s.PAt(1) + s.mAt(3)};
      B[0] = 2.0 * u0.re;
      B[4] = -2.0 * u0.im;
      B[2] = 2.0 * (kSqrtHalf * (u2.re - u2.im));
      B[6] = -2.0 * (kSqrtHalf * (u2.re + u2.im));
      const Cx r1 = turnInverse(u1, kCos1_8, kSin1_8), r3 = turnInverse(u3, kSin1_8, kCos1_8);
      B[1] = 2.0 * r1.re;
      B[5] = -2.0 * r1.im;
      B[3] = 2.0 * r3.re;
      B[7] = -2.0 * r3.im;
    } else {
      static_assert(N == 32);
      const Cx e0{s.pAt(1) + s.pAt(7), s.MAt(1) - s.MAt(7)}, e2{s.pAt(1) - s.pAt(7), s.MAt(1) + s.MAt(7)};
      const Cx e1{s.mAt(1) - s.PAt(7), s.PAt(1) - s.mAt(7)}, e3{s.mAt(1) + s.PAt(7), s.PAt(1) + s.mAt(7)};
      const Cx o0{s.pAt(5) + s.pAt(3), s.MAt(5) - s.MAt(3)}, o2{s.pAt(5) - s.pAt(3), s.MAt(5) + s.MAt(3)};
      const Cx o1{s.mAt(5) - s.PAt(3), s.PAt(5) - s.mAt(3)}, o3{s.mAt(5) + s.PAt(3), s.PAt(5) + s.mAt(3)};
      const Cx u[4] = {e0, turnInverse(e1, kCos1_16, kSin1_16), turnInverse(e2, kCos1_8, kSin1_8),
                       turnInverse(e3, kCos3_16, kSin3_16)};
      const Cx v[4] = {o0, turnInverse(o1, kSin3_16, kCos3_16), turnInverse(timesI(o2), kCos1_8, kSin1_8),
                       timesI(turnInverse(o3, kSin1_16, kCos1_16))};
      for (int n = 0; n < 4; ++n) {
        const Cx w = u[n] - v[n];
        B[n] = 2.0 * (u[n].re + v[n].re);
        B[n + 8] = -2.0 * (u[n].im + v[n].im);
        B[n + 4] = kSqrt2 * (w.re - w.im);
        B[n + 12] = -(kSqrt2 * (w.re + w.im));
      }
    }
    for (int n = 0; n < N / 2; ++n) {
      x[n] = A[n] + B[n];
      x[n + N / 2] = A[n] - B[n];
    }
  }
}

template <int N>
void inverse(const double* src, double* dst, Scale scale) {
  if constexpr (N == 1) {
    store<double>(dst, scale(load<double>(src)));
  } else {
    // Bin k of the Nyquist-second array: R(k) at 2k, I(k) at 2k + 1, for 0 < k < N/2.
    auto re = [&](int k) { return load<double>(src + 2 * k); };
    auto im = [&](int k) { return load<double>(src + 2 * k + 1); };
    const double r0 = load<double>(src), rHalf = load<double>(src + 1);
    InverseStage s{scale(r0 + rHalf), scale(r0 - rHalf), 0.0, 0.0, nullptr, nullptr, nullptr, nullptr, 1};
    double p[N / 4 + 1] = {}, m[N / 4 + 1] = {}, bigP[N / 4 + 1] = {}, bigM[N / 4 + 1] = {};
    if constexpr (N >= 4) {
      s.dr = scale(2.0 * re(N / 4));
      s.di = scale(2.0 * im(N / 4));
      for (int j = 1; j < N / 4; ++j) {
        p[j] = scale(re(j) + re(N / 2 - j));
        m[j] = scale(re(j) - re(N / 2 - j));
        bigP[j] = scale(im(j) + im(N / 2 - j));
        bigM[j] = scale(im(j) - im(N / 2 - j));
      }
    }
    s.p = p;
    s.m = m;
    s.bigP = bigP;
    s.bigM = bigM;
    double x[N];
    inverseFromStage<N>(s, x);
    for (int n = 0; n < N; ++n) store<double>(dst + n, x[n]);
  }
}

}  // namespace ZVKS_NS::real_kernels
