// div_64f.cpp: double-precision real and complex divisions that share one division among several elements
// (compiled once per level).
//
// A group of divisors is multiplied together and its product inverted once; each reciprocal is the product of the
// other divisors times that inverse. A group holding a zero divisor, or whose divisors or partial products are not
// all normal, divides element by element instead, so no over- or underflow of a product reaches a quotient.
#include <bit>
#include <cstdint>
#include <limits>

#include "common/memory.h"
#include "divide/element_types.h"
#include "divide/float_lanes.h"

namespace ZVKS_NS {
namespace {

constexpr int kRealBlock = 8;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr uint64_t kQuietNaN = 0x7ff8000000000000;
constexpr uint64_t kNegativeQuietNaN = 0xfff8000000000000;
constexpr uint64_t kSignBit = 0x8000000000000000;

double fromBits(uint64_t bits) { return std::bit_cast<double>(bits); }

template <typename... D>
bool allNormal(D... values) {
  return (floatlane::isNormal(values) && ...);
}

// The quotient rounded to a multiple of four units in the last place, a remainder of two upward; a carry runs
// into the exponent, and an infinite quotient stays infinite.
double roundToFourUnits(double q) { return fromBits((std::bit_cast<uint64_t>(q) + 2) & ~uint64_t{3}); }

// The single-element rule of the vector kernel: a zero divisor gives dividend * inf, or a quiet NaN for a zero or
// NaN dividend; a NaN divisor divides as usual.
double singleQuotient(double a, double b, int& result) {
  if (b == 0.0) {
    result = 1;
    return a == 0.0 || a != a ? fromBits(kQuietNaN) : a * kInfinity;
  }
  return a / b;
}

// A pair's zero-aware rule: a zero divisor sets its lane's bit and gives inf * (a / 1), or a quiet NaN carrying
// the sign of a zero dividend.
double zeroAwareQuotient(double a, double b, int lane, int& result) {
  if (b != 0.0) return a / b;
  result |= 1 << lane;
  if (a == 0.0) return fromBits(kQuietNaN | (std::bit_cast<uint64_t>(a) & kSignBit));
  return kInfinity * (a / 1.0);
}

// The scalar kernel's rule: a zero or NaN divisor sets the result; NaN divisors and 0 / 0 give the quiet NaN,
// other zero divisors inf with the dividend's sign.
double scalarQuotient(double a, double b, int& result) {
  if (b == 0.0 || b != b) {
    result = 1;
    if (b != b || a == 0.0 || a != a) return fromBits(kQuietNaN);
    return fromBits(std::bit_cast<uint64_t>(kInfinity) | (std::bit_cast<uint64_t>(a) & kSignBit));
  }
  return a / b;
}

struct ComplexTerms {
  double d, re, im;
};
ComplexTerms complexTerms(Zvks64fc b, Zvks64fc a) {
  return {b.re * b.re + b.im * b.im, b.re * a.re + b.im * a.im, b.re * a.im - b.im * a.re};
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// Blocks of eight, taken as four lane pairs B0..B3 = (e0, e1) .. (e6, e7): per lane U = B0 * B2, V = B1 * B3,
// P = U * V, R = 1 / P; reciprocals B2 * (V * R), B3 * (U * R), B0 * (V * R), B1 * (U * R); quotients rounded to
// four units in the last place.
extern "C" int ZVKS_VARIANT(ownzvksDiv_64f)(const double* pSrc1, const double* pSrc2, double* pDst, int len) {
  int result = 0;
  auto single = [&](int i) {
    store<double>(pDst + i, singleQuotient(load<double>(pSrc2 + i), load<double>(pSrc1 + i), result));
  };
  auto block = [&](int i) {
    double b[kRealBlock], a[kRealBlock], q[kRealBlock] = {};
    bool zero = false;
    for (int k = 0; k < kRealBlock; ++k) {
      b[k] = load<double>(pSrc1 + i + k);
      a[k] = load<double>(pSrc2 + i + k);
      zero |= b[k] == 0.0;
    }
    bool productForm = !zero;
    double u[2] = {}, v[2] = {}, p[2] = {};
    for (int lane = 0; lane < 2 && productForm; ++lane) {
      u[lane] = b[lane] * b[4 + lane];
      v[lane] = b[2 + lane] * b[6 + lane];
      p[lane] = u[lane] * v[lane];
      productForm = allNormal(b[lane], b[2 + lane], b[4 + lane], b[6 + lane], u[lane], v[lane], p[lane]);
    }
    for (int lane = 0; lane < 2; ++lane) {
      for (int pair = 0; pair < 4; ++pair) {
        const int k = 2 * pair + lane;
        if (zero) {
          q[k] = zeroAwareQuotient(a[k], b[k], lane, result);
        } else if (!productForm) {
          q[k] = a[k] / b[k];
        }
      }
      if (!productForm) continue;
      const double r = 1.0 / p[lane];
      const double vr = v[lane] * r, ur = u[lane] * r;
      const double reciprocal[4] = {b[4 + lane] * vr, b[6 + lane] * ur, b[lane] * vr, b[2 + lane] * ur};
      for (int pair = 0; pair < 4; ++pair) {
        const int k = 2 * pair + lane;
        q[k] = roundToFourUnits(reciprocal[pair] * a[k]);
      }
    }
    for (int k = 0; k < kRealBlock; ++k) store<double>(pDst + i + k, q[k]);
  };
  int i = 0;
  if ((reinterpret_cast<uintptr_t>(pDst) & 8) != 0) single(i++);
  for (; len - i >= kRealBlock; i += kRealBlock) block(i);
  for (; i < len; ++i) single(i);
  return result;
}

// Blocks of eight with two divisions: p01 = b0 * b1 .. p67 = b6 * b7, P1 = p01 * p23, P2 = p45 * p67; with
// u = p23 / P1, v = p01 / P1, w = p67 / P2, z = p45 / P2 (as products with 1 / P), q0 = (u * b1) * a0,
// q1 = (u * b0) * a1, q2 = (v * b3) * a2, q3 = (v * b2) * a3, and so on.
extern "C" int ZVKS_VARIANT(ownzvksDiv_64f_Scalar)(const double* pSrc1, const double* pSrc2, double* pDst, int len) {
  int result = 0;
  auto single = [&](int i) {
    store<double>(pDst + i, scalarQuotient(load<double>(pSrc2 + i), load<double>(pSrc1 + i), result));
  };
  auto block = [&](int i) {
    double b[kRealBlock], a[kRealBlock];
    bool zero = false;
    for (int k = 0; k < kRealBlock; ++k) {
      b[k] = load<double>(pSrc1 + i + k);
      a[k] = load<double>(pSrc2 + i + k);
      zero |= b[k] == 0.0;
    }
    const double p01 = b[0] * b[1], p23 = b[2] * b[3], p45 = b[4] * b[5], p67 = b[6] * b[7];
    const double p1 = p01 * p23, p2 = p45 * p67;
    bool normal = !zero && allNormal(p01, p23, p45, p67, p1, p2);
    for (int k = 0; k < kRealBlock; ++k) normal = normal && floatlane::isNormal(b[k]);
    if (!normal) {
      for (int k = 0; k < kRealBlock; ++k) single(i + k);
      return;
    }
    const double r1 = 1.0 / p1, r2 = 1.0 / p2;
    const double u = p23 * r1, v = p01 * r1, w = p67 * r2, z = p45 * r2;
    const double q[kRealBlock] = {(u * b[1]) * a[0], (u * b[0]) * a[1], (v * b[3]) * a[2], (v * b[2]) * a[3],
                                  (w * b[5]) * a[4], (w * b[4]) * a[5], (z * b[7]) * a[6], (z * b[6]) * a[7]};
    for (int k = 0; k < kRealBlock; ++k) store<double>(pDst + i + k, q[k]);
  };
  int i = 0;
  for (; len - i >= kRealBlock; i += kRealBlock) block(i);
  for (; i < len; ++i) single(i);
  return result;
}

// Pairs share one division, R = 1 / (d0 * d1), s0 = d1 * R, s1 = d0 * R, where the squared magnitudes and their
// product are normal; otherwise each s = 1 / d, a zero d giving NaN parts and its lane's bit.
extern "C" int ZVKS_VARIANT(ownzvksDiv_64fc)(const Zvks64fc* pSrc1, const Zvks64fc* pSrc2, Zvks64fc* pDst, int len) {
  int result = 0;
  auto alone = [&](const ComplexTerms& t, int lane) {
    if (t.d == 0.0) {
      result |= 1 << lane;
      return fromBits(kQuietNaN);
    }
    return 1.0 / t.d;
  };
  auto terms = [&](int i) { return complexTerms(load<Zvks64fc>(pSrc1 + i), load<Zvks64fc>(pSrc2 + i)); };
  int i = 0;
  for (; len - i >= 2; i += 2) {
    const ComplexTerms t0 = terms(i), t1 = terms(i + 1);
    const double p = t0.d * t1.d;
    double s0, s1;
    if (allNormal(t0.d, t1.d, p)) {
      const double r = 1.0 / p;
      s0 = t1.d * r;
      s1 = t0.d * r;
    } else {
      s0 = alone(t0, 0);
      s1 = alone(t1, 1);
    }
    store<Zvks64fc>(pDst + i, Zvks64fc{t0.re * s0, t0.im * s0});
    store<Zvks64fc>(pDst + i + 1, Zvks64fc{t1.re * s1, t1.im * s1});
  }
  if (i < len) {
    const ComplexTerms t = terms(i);
    const double s = alone(t, 0);
    store<Zvks64fc>(pDst + i, Zvks64fc{t.re * s, t.im * s});
  }
  return result;
}

// Blocks of four with two divisions, P1 = d0 * d1 and P2 = d2 * d3; a zero d gives 0xFFF8000000000000 in both
// parts.
extern "C" int ZVKS_VARIANT(ownzvksDiv_64fc_Scalar)(const Zvks64fc* pSrc1, const Zvks64fc* pSrc2, Zvks64fc* pDst,
                                                    int len) {
  int result = 0;
  auto terms = [&](int i) { return complexTerms(load<Zvks64fc>(pSrc1 + i), load<Zvks64fc>(pSrc2 + i)); };
  auto single = [&](int i) {
    const ComplexTerms t = terms(i);
    Zvks64fc q;
    if (t.d == 0.0) {
      result = 1;
      q = {fromBits(kNegativeQuietNaN), fromBits(kNegativeQuietNaN)};
    } else if (t.d != t.d) {
      q = {fromBits(kNegativeQuietNaN), fromBits(kNegativeQuietNaN)};
    } else {
      const double s = 1.0 / t.d;
      q = {t.re * s, t.im * s};
    }
    store<Zvks64fc>(pDst + i, q);
  };
  int i = 0;
  for (; len - i >= 4; i += 4) {
    const ComplexTerms t[4] = {terms(i), terms(i + 1), terms(i + 2), terms(i + 3)};
    const double p1 = t[0].d * t[1].d, p2 = t[2].d * t[3].d;
    if (!allNormal(t[0].d, t[1].d, t[2].d, t[3].d, p1, p2)) {
      for (int k = 0; k < 4; ++k) single(i + k);
      continue;
    }
    const double r1 = 1.0 / p1, r2 = 1.0 / p2;
    const double s[4] = {t[1].d * r1, t[0].d * r1, t[3].d * r2, t[2].d * r2};
    for (int k = 0; k < 4; ++k) store<Zvks64fc>(pDst + i + k, Zvks64fc{t[k].re * s[k], t[k].im * s[k]});
  }
  for (; i < len; ++i) single(i);
  return result;
}
