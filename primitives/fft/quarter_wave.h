// quarter_wave.h: twiddle values read from a quarter-wave sine table by the symmetries of the circle.
#pragma once

#include <cstdint>

#include "common/variant.h"
#include "fft/lanes.h"

namespace ZVKS_NS::fft {

// A table t[0 .. S/4] of sin(2 pi k / S), S = 2^order.
template <typename T>
struct QuarterWave {
  const T* t;
  int order;

  // W_L^p = (cos(2 pi p / L), -sin(2 pi p / L)) for L = 2^logLength <= S and 0 <= p < L. Every negation is the
  // subtraction 0 - x, so the table never yields -0.0.
  Lanes<T, 1> at(int64_t p, int logLength) const {
    const int64_t u = p << (order - logLength);
    const int64_t q = (int64_t{1} << order) / 4;
    const T zero = 0;
    if (u <= q) return {t[q - u], zero - t[u]};
    if (u <= 2 * q) return {zero - t[u - q], zero - t[2 * q - u]};
    if (u <= 3 * q) return {zero - t[3 * q - u], t[u - 2 * q]};
    return {t[u - 3 * q], t[4 * q - u]};
  }
  // sin(2 pi k / 2^tableOrder) and its cosine, for 0 <= k <= 2^tableOrder / 4.
  T sine(int64_t k, int tableOrder) const { return t[k << (order - tableOrder)]; }
  T cosine(int64_t k, int tableOrder) const { return t[((int64_t{1} << tableOrder) / 4 - k) << (order - tableOrder)]; }
};

}  // namespace ZVKS_NS::fft
