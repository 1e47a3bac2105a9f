// reference.cpp: the long double transforms of the tests.
#include "reference.h"

#include <cmath>
#include <random>

namespace fft64_test {
namespace {

// Computes slow, high-precision reference spectra and the scale factors and error measure used to
// judge a faster transform against them. The real and interleaved entry points only repack their
// data around one complex transform, which never scales. A forward pass followed by an inverse one
// therefore returns the input times n, and the division a flag asks for has to be applied
// separately.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

}  // namespace

// The length must be a power of two, since the reversed indices below span the next power of two.
// The sign is that of the exponent: -1 forward, +1 inverse.
std::vector<Cld> dft(const std::vector<Cld>& x, int sign) {
  // Iterative radix 2 over the bit-reversed input; every twiddle is one of the n/2 roots of the full length, each
  // from sinl and cosl of its exact angle.
  const size_t n = x.size();
  int bits = 0;
  while ((size_t{1} << bits) < n) ++bits;
  std::vector<Cld> y(n);
  for (size_t i = 0; i < n; ++i) {
    size_t r = 0;
    // Mirrors the low bits of i: with n = 8, i = 3 (011) goes to r = 6 (110).
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
    y[r] = x[i];
  }
  std::vector<Cld> roots(n / 2 + 1);
  for (size_t k = 0; k < n / 2; ++k) {
    const long double angle = sign * 2 * kPi * static_cast<long double>(k) / static_cast<long double>(n);
    roots[k] = Cld(cosl(angle), sinl(angle));
  }
  for (size_t len = 2; len <= n; len *= 2) {
    const size_t stride = n / len;
    for (size_t start = 0; start < n; start += len)
      for (size_t k = 0; k < len / 2; ++k) {
        // A block of len points needs every stride-th root: for n = 8 and len = 4, k = 1 takes
        // roots[2], a quarter turn.
        const Cld t = roots[k * stride] * y[start + k + len / 2];
        // The difference goes first because the next line overwrites y[start + k].
        y[start + k + len / 2] = y[start + k] - t;
        y[start + k] = y[start + k] + t;
      }
  }
  return y;
}

std::vector<long double> realForward(const std::vector<long double>& x) {
  const size_t n = x.size();
  const std::vector<Cld> y = dft(std::vector<Cld>(x.begin(), x.end()), -1);
  std::vector<long double> out(n);
  out[0] = y[0].real();
  if (n == 1) return out;
  // Packs the half spectrum into n reals; n = 8 gives R0 R1 I1 R2 I2 R3 I3 R4.
  for (size_t k = 1; k < n / 2; ++k) {
    out[2 * k - 1] = y[k].real();
    out[2 * k] = y[k].imag();
  }
  out[n - 1] = y[n / 2].real();
  return out;
}

std::vector<long double> realInverse(const std::vector<long double>& s) {
  const size_t n = s.size();
  std::vector<Cld> full(n);
  full[0] = s[0];
  if (n > 1) full[n / 2] = s[n - 1];
  for (size_t k = 1; k < n / 2; ++k) {
    full[k] = Cld(s[2 * k - 1], s[2 * k]);
    // The conjugate mirror makes the output real, so the imaginary parts dropped below are only
    // rounding.
    full[n - k] = std::conj(full[k]);
  }
  const std::vector<Cld> y = dft(full, +1);
  std::vector<long double> out(n);
  for (size_t j = 0; j < n; ++j) out[j] = y[j].real();
  return out;
}

std::vector<long double> dftInterleaved(const std::vector<double>& x, int sign) {
  const size_t n = x.size() / 2;
  std::vector<Cld> z(n);
  for (size_t j = 0; j < n; ++j) z[j] = Cld(x[2 * j], x[2 * j + 1]);
  const std::vector<Cld> y = dft(z, sign);
  std::vector<long double> flat(2 * n);
  for (size_t k = 0; k < n; ++k) {
    flat[2 * k] = y[k].real();
    flat[2 * k + 1] = y[k].imag();
  }
  return flat;
}

std::vector<double> uniformSignal(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1, 1);
  std::vector<double> x(n);
  for (double& v : x) v = dist(rng);
  return x;
}

FlagScales flagScales(int flag, size_t n) {
  // The flag values of the interface: 1 divides forward by n, 2 inverse by n, 4 both by sqrt(n), 8 neither.
  const long double byRoot = 1.0L / sqrtl(static_cast<long double>(n)), byN = 1.0L / static_cast<long double>(n);
  return {flag == 1 ? byN : flag == 4 ? byRoot : 1.0L, flag == 2 ? byN : flag == 4 ? byRoot : 1.0L};
}

long double relativeL2(const std::vector<double>& got, const std::vector<long double>& want) {
  long double err = 0, norm = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    const long double d = got[i] - want[i];
    err += d * d;
    norm += want[i] * want[i];
  }
  // The reference needs at least one nonzero value, or the divisor is zero.
  return sqrtl(err / norm);
}

}  // namespace fft64_test
