// sqrt_complex_float.cpp: principal square roots of complex single- and double-precision elements (compiled once
// per level).
//
// With a = re / 2, b = im / 2 and s = a^2 + b^2: w = sqrt(s) + |a|, t = sqrt(w) and q = |b| / t; the root is (t, q)
// for re not negative and (q, t) otherwise, the imaginary part taking the sign of im.
#include <xmmintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "common/memory.h"
#include "divide/float_lanes.h"
#include "sqrt/element_types.h"

namespace ZVKS_NS {
namespace {

constexpr int kEightBlock = 8;
constexpr float kSmallestNormal = 0x1p-126f;
constexpr uint32_t kSignBit = 0x80000000;

float rsqrtEstimate(float v) { return _mm_cvtss_f32(_mm_rsqrt_ps(_mm_set1_ps(v))); }
bool signBit(float v) { return (std::bit_cast<uint32_t>(v) & kSignBit) != 0; }
// s within the estimates' reach: normal and finite.
bool estimateServes(float s) { return s >= kSmallestNormal && std::isfinite(s); }

struct Halves {
  Zvks32fc z;
  float a, b, s;
};
Halves halves(Zvks32fc z) {
  const float a = z.re * 0.5f, b = z.im * 0.5f;
  return {z, a, b, a * a + b * b};
}

struct Parts {
  float t, q;
};

// Exact operations, in double precision, where no square of a single-precision part over- or underflows: so a
// tiny or huge element gets its root rather than 0 or infinity. 0.5 stands in for a t of 0, so that 0 gives
// (0, 0).
Parts exactParts(const Halves& h) {
  const double a = 0.5 * static_cast<double>(h.z.re), b = 0.5 * static_cast<double>(h.z.im);
  const double t = std::sqrt(std::sqrt(a * a + b * b) + std::fabs(a));
  return {static_cast<float>(t), static_cast<float>(std::fabs(b) / (t == 0.0 ? 0.5 : t))};
}

// The eight-element procedure's estimates: h = (u * -0.5) * (g * u - 3) with g = rsqrt(s), u = s * g; w = h + |a|;
// p1 = ((p * p) * w - 3) * (p * -0.5) with p = rsqrt(w); t = w * p1, q = p1 * |b|.
Parts eightParts(const Halves& h) {
  const float g = rsqrtEstimate(h.s);
  const float u = h.s * g;
  const float root = (u * -0.5f) * (g * u - 3.0f);
  const float w = root + std::fabs(h.a);
  const float p = rsqrtEstimate(w);
  const float p1 = ((p * p) * w - 3.0f) * (p * -0.5f);
  return {w * p1, p1 * std::fabs(h.b)};
}

// The four-element procedure's estimates: h = (u * 0.5) * (3 - g * u); w = |a| + h;
// p1 = (p * 0.5) * (3 - (w * p) * p); t = w * p1, q = |b| * p1.
Parts fourParts(const Halves& h) {
  const float g = rsqrtEstimate(h.s);
  const float u = h.s * g;
  const float root = (u * 0.5f) * (3.0f - g * u);
  const float w = std::fabs(h.a) + root;
  const float p = rsqrtEstimate(w);
  const float p1 = (p * 0.5f) * (3.0f - (w * p) * p);
  return {w * p1, std::fabs(h.b) * p1};
}

// Selection by the sign bits of a and b; im - im - im negates every finite nonzero part and leaves +0.
Zvks32fc selectBySignBits(const Halves& h, Parts p) {
  float re = signBit(h.a) ? p.q : p.t;
  float im = signBit(h.a) ? p.t : p.q;
  if (signBit(h.b)) im = (im - im) - im;
  return {re, im};
}

// Selection by comparison: -0 counts as not negative, a NaN as negative.
Zvks32fc selectByComparison(const Halves& h, Parts p) {
  const bool realFirst = 0.0f <= h.a;
  const float re = realFirst ? p.t : p.q;
  const float im = realFirst ? p.q : p.t;
  return {re, im * (0.0f <= h.b ? 1.0f : -1.0f)};
}

// Base and n8: one head element alone, blocks of eight that go exact together when one s is out of reach, and a
// last block of the remaining elements.
[[maybe_unused]] void eightElementRoots(const Zvks32fc* pSrc, Zvks32fc* pDst, int len) {
  int i = 0;
  if ((reinterpret_cast<uintptr_t>(pDst) & 8) != 0) {
    const Halves h = halves(load<Zvks32fc>(pSrc));
    Zvks32fc r;
    if (h.s != h.s) {
      r = {h.s, h.s};
    } else {
      const Parts p = exactParts(h);
      r = {h.a >= 0.0f ? p.t : p.q, h.a >= 0.0f ? p.q : p.t};
      if (!(h.b >= 0.0f)) r.im = 0.0f - r.im;
    }
    store<Zvks32fc>(pDst, r);
    i = 1;
  }
  while (i < len) {
    const int count = len - i < kEightBlock ? len - i : kEightBlock;
    Halves h[kEightBlock];
    bool exact = false;
    for (int k = 0; k < count; ++k) {
      h[k] = halves(load<Zvks32fc>(pSrc + i + k));
      exact |= !estimateServes(h[k].s);
    }
    for (int k = 0; k < count; ++k)
      store<Zvks32fc>(pDst + i + k, selectBySignBits(h[k], exact ? exactParts(h[k]) : eightParts(h[k])));
    i += count;
  }
}

// y8 and e9: every element by itself; 0 gives zero parts, an s out of reach the exact operations.
[[maybe_unused]] void fourElementRoots(const Zvks32fc* pSrc, Zvks32fc* pDst, int len) {
  for (int i = 0; i < len; ++i) {
    const Halves h = halves(load<Zvks32fc>(pSrc + i));
    Parts p;
    if (h.z.re == 0.0f && h.z.im == 0.0f)
      p = {0.0f, 0.0f};
    else
      p = estimateServes(h.s) ? fourParts(h) : exactParts(h);
    store<Zvks32fc>(pDst + i, selectByComparison(h, p));
  }
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksSqrt_32fc)(const Zvks32fc* pSrc, Zvks32fc* pDst, int len) {
  if constexpr (kLevel == zvks::Level::y8 || kLevel == zvks::Level::e9)
    fourElementRoots(pSrc, pDst, len);
  else
    eightElementRoots(pSrc, pDst, len);
}

// Exact double-precision operations. In blocks of four, elements k and k + 2 share one division,
// 1 / d0 = d2 / (d0 * d2), where both divisors and their product are normal; every other element divides alone.
extern "C" void ZVKS_VARIANT(ownzvksSqrt_64fc)(const Zvks64fc* pSrc, Zvks64fc* pDst, int len) {
  struct Element {
    double x, y, t, d;
  };
  auto element = [&](int i) {
    const Zvks64fc z = load<Zvks64fc>(pSrc + i);
    const double x = 0.5 * z.re, y = 0.5 * z.im;
    const double m = std::sqrt(x * x + y * y);
    const double s = std::fabs(x) + m;
    const double t = std::sqrt(s);
    return Element{x, y, t, s == 0.0 ? 1.0 : t};
  };
  auto finish = [&](int i, const Element& e, double reciprocal) {
    const double q = std::fabs(e.y) * reciprocal;
    const double re = e.x < 0.0 ? q : e.t;
    const double im = (e.x < 0.0 ? e.t : q) * (e.y < 0.0 ? -1.0 : 1.0);
    store<Zvks64fc>(pDst + i, Zvks64fc{re, im});
  };
  int i = 0;
  for (; len - i >= 4; i += 4) {
    const Element e[4] = {element(i), element(i + 1), element(i + 2), element(i + 3)};
    for (int k = 0; k < 2; ++k) {
      const Element& first = e[k];
      const Element& second = e[k + 2];
      const double product = first.d * second.d;
      if (floatlane::isNormal(first.d) && floatlane::isNormal(second.d) && floatlane::isNormal(product)) {
        const double w = 1.0 / product;
        finish(i + k, first, second.d * w);
        finish(i + k + 2, second, first.d * w);
      } else {
        finish(i + k, first, 1.0 / first.d);
        finish(i + k + 2, second, 1.0 / second.d);
      }
    }
  }
  for (; i < len; ++i) {
    const Element e = element(i);
    finish(i, e, 1.0 / e.d);
  }
}
