/*
 * Computes expected spectra in long double: samples are permuted into bit-reversed order, then
 * butterfly stages of doubling length combine them in place. The length must be a power of two.
 * Real input goes through the same complex transform, and relativeRms measures a result against
 * it.
 */
#include "reference.h"

#include <cmath>

namespace zvks_test {

std::vector<Cld> referenceDft(const std::vector<Cld>& x, int sign) {
  const size_t n = x.size();
  std::vector<Cld> y(n);
  size_t bits = 0;
  while ((size_t{1} << bits) < n) ++bits;
  for (size_t i = 0; i < n; ++i) {
    size_t r = 0;
    // With n = 8, index 1 (001) moves to 4 (100).
    for (size_t b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
    y[r] = x[i];
  }
  // Roots of the full length from sinl and cosl of the exact angle; every stage reads them with a stride.
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<Cld> roots(n / 2 + 1);
  for (size_t k = 0; k < roots.size(); ++k) {
    const long double angle = sign * 2 * pi * static_cast<long double>(k) / static_cast<long double>(n);
    roots[k] = Cld(cosl(angle), sinl(angle));
  }
  for (size_t length = 2; length <= n; length *= 2) {
    const size_t stride = n / length;
    for (size_t start = 0; start < n; start += length)
      for (size_t k = 0; k < length / 2; ++k) {
        // For n = 8 and length 4 the stride is 2, so k = 1 reads roots[2], a quarter turn.
        const Cld t = roots[k * stride] * y[start + k + length / 2];
        y[start + k + length / 2] = y[start + k] - t;
        y[start + k] += t;
      }
  }
  return y;
}

std::vector<Cld> referenceRealDft(const std::vector<long double>& x) {
  std::vector<Cld> c(x.begin(), x.end());
  std::vector<Cld> y = referenceDft(c, -1);
  // The dropped bins are conjugates of those kept.
  y.resize(x.size() / 2 + 1);
  return y;
}

long double relativeRms(const std::vector<Cld>& got, const std::vector<Cld>& want) {
  long double err = 0, norm = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    err += std::norm(got[i] - want[i]);
    norm += std::norm(want[i]);
  }
  // An all-zero reference falls back to the absolute error, avoiding division by zero.
  return norm == 0 ? sqrtl(err) : sqrtl(err / norm);
}

}  // namespace zvks_test
