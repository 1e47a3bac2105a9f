// n8_engine.h: the n8 level's complex chain: radix-4 passes in place on interleaved data that a separate step has
// put into bit-reversed order, with the twiddles of one table of records (W^k, W^2k, W^3k), and the split of the
// large orders into blocks and column groups.
//
// Everything computes with single doubles. A radix-4 step takes the elements of four sub-blocks at one position;
// the sub-blocks hold the transforms of the phases 0, 2, 1 and 3, so the second factor goes with sub-block 1 and
// the first with sub-block 2.
#pragma once

#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"
#include "fft/lanes.h"

namespace ZVKS_NS::slot3 {

using fft::Dir;

struct Cx {
  double re, im;
};
inline Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }

inline Cx get(const double* p, int64_t i) { return {load<double>(p + 2 * i), load<double>(p + 2 * i + 1)}; }
inline void put(double* p, int64_t i, Cx z) {
  store<double>(p + 2 * i, z.re);
  store<double>(p + 2 * i + 1, z.im);
}

// z f forward, z conj(f) inverse: two rounded products a part, then one sum.
template <Dir D>
Cx times(Cx z, Cx f) {
  if constexpr (D == Dir::forward) return {z.re * f.re - z.im * f.im, z.re * f.im + z.im * f.re};
  return {z.re * f.re + z.im * f.im, z.im * f.re - z.re * f.im};
}
// -i z forward, +i z inverse: exact.
template <Dir D>
Cx quarter(Cx z) {
  if constexpr (D == Dir::forward) return {z.im, -z.re};
  return {-z.im, z.re};
}
// The eighth turn W8 (inverse W8^-1), summed first, with c the table's real part of W8.
template <Dir D>
Cx eighth(Cx z, double c) {
  if constexpr (D == Dir::forward) return {(z.re + z.im) * c, (z.im - z.re) * c};
  return {(z.re - z.im) * c, (z.re + z.im) * c};
}
// W8^3 (inverse W8^-3), with c' the table's imaginary part of W8.
template <Dir D>
Cx threeEighths(Cx z, double c) {
  if constexpr (D == Dir::forward) return {(z.re - z.im) * c, (z.re + z.im) * c};
  return {(z.re + z.im) * c, (z.im - z.re) * c};
}

// One radix-4 step at positions i, i + w, i + 2w, i + 3w of data, the twiddled values of sub-blocks 1, 2 and 3
// given by `turn`.
template <Dir D, typename Turn>
inline void step(double* data, int64_t i, int64_t w, Turn turn) {
  const Cx u0 = get(data, i);
  Cx b = get(data, i + w), a = get(data, i + 2 * w), c = get(data, i + 3 * w);
  turn(b, a, c);
  const Cx p = u0 + b, q = u0 - b, r = a + c, d = a - c;
  put(data, i, p + r);
  put(data, i + 2 * w, p - r);
  const Cx qd = quarter<D>(d);
  put(data, i + w, q + qd);
  put(data, i + 3 * w, q - qd);
}

inline void plain(Cx&, Cx&, Cx&) {}

// The three factors of a twiddle record (six doubles).
struct Record {
  Cx f1, f2, f3;
};
inline Record record(const double* t) {
  return {{load<double>(t), load<double>(t + 1)},
          {load<double>(t + 2), load<double>(t + 3)},
          {load<double>(t + 4), load<double>(t + 5)}};
}

// A radix-4 step with the factors of a record by the general product.
template <Dir D>
inline void twiddledStep(double* data, int64_t i, int64_t w, const Record& f) {
  step<D>(data, i, w, [&f](Cx& b, Cx& a, Cx& c) {
    b = times<D>(b, f.f2);
    a = times<D>(a, f.f1);
    c = times<D>(c, f.f3);
  });
}

// The kernel of n = 2^m points, 2 <= m <= 12, in place on data in bit-reversed order; the twiddles are the n/4 + 1
// records of log2 n.
template <Dir D>
void kernel(double* data, int64_t n, const double* twiddles) {
  for (int64_t g = 0; g < n; g += 4) step<D>(data, g, 1, plain);
  const bool oddOrder = (n & 0x5555555555555555) == 0;
  int64_t span;
  if (oddOrder) {
    if (n >= 8) {
      const double c = load<double>(twiddles + 6 * (n / 8)), c3 = load<double>(twiddles + 6 * (n / 8) + 1);
      for (int64_t g = 0; g < n; g += 8)
        for (int k = 0; k < 4; ++k) {
          const Cx e = get(data, g + k), f = get(data, g + k + 4);
          const Cx b = k == 0 ? f : k == 1 ? eighth<D>(f, c) : k == 2 ? quarter<D>(f) : threeEighths<D>(f, c3);
          put(data, g + k, e + b);
          put(data, g + k + 4, e - b);
        }
    }
    span = 8;
  } else {
    if (n >= 16) {
      const Record r = record(twiddles + 6 * (n / 16));
      const double c = r.f2.re, c3 = r.f2.im;
      const Cx w9{r.f3.im, r.f3.re};  // W16^9 from W16^3
      for (int64_t g = 0; g < n; g += 16) {
        step<D>(data, g, 4, plain);
        step<D>(data, g + 1, 4, [&](Cx& b, Cx& a, Cx& u3) {
          b = eighth<D>(b, c);
          a = times<D>(a, r.f1);
          u3 = times<D>(u3, r.f3);
        });
        step<D>(data, g + 2, 4, [&](Cx& b, Cx& a, Cx& u3) {
          b = quarter<D>(b);
          a = eighth<D>(a, c);
          u3 = threeEighths<D>(u3, c3);
        });
        step<D>(data, g + 3, 4, [&](Cx& b, Cx& a, Cx& u3) {
          b = threeEighths<D>(b, c3);
          a = times<D>(a, r.f3);
          u3 = times<D>(u3, w9);
        });
      }
    }
    span = 16;
  }
  for (int64_t s = span; 4 * s <= n; s *= 4) {
    const int64_t stride = n / (4 * s);
    for (int64_t g = 0; g < n; g += 4 * s) {
      step<D>(data, g, s, plain);
      for (int64_t j = 1; j < s; ++j) twiddledStep<D>(data, g + j, s, record(twiddles + 6 * j * stride));
    }
  }
}

// The split of the large orders: 2^s blocks, column groups of 2^(t - s) columns; s = 0 leaves an order unsplit.
inline constexpr int kBottomMaxOrder = 12;
inline constexpr int kTileBits = 5;
inline constexpr int kTiledFromOrder = 14;
constexpr int split(int m) { return m < 14 ? 0 : m == 14 || m == 19 ? 4 : 6; }
constexpr int partner(int m) { return m < 14 ? 0 : m < 22 ? 10 : 12; }

}  // namespace ZVKS_NS::slot3
