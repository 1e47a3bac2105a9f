// reference.cpp: the long double transforms of the tests.
#include "reference.h"

#include <cmath>

namespace fft64_test {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

}  // namespace

std::vector<Cld> dft(const std::vector<Cld>& x, int sign) {
  const size_t n = x.size();
  if (n == 1) return x;
  std::vector<Cld> even(n / 2), odd(n / 2);
  for (size_t j = 0; j < n / 2; ++j) {
    even[j] = x[2 * j];
    odd[j] = x[2 * j + 1];
  }
  const std::vector<Cld> e = dft(even, sign), o = dft(odd, sign);
  std::vector<Cld> y(n);
  for (size_t k = 0; k < n / 2; ++k) {
    const long double angle = sign * 2 * kPi * static_cast<long double>(k) / static_cast<long double>(n);
    const Cld t = Cld(cosl(angle), sinl(angle)) * o[k];
    y[k] = e[k] + t;
    y[k + n / 2] = e[k] - t;
  }
  return y;
}

std::vector<long double> realForward(const std::vector<long double>& x) {
  const size_t n = x.size();
  const std::vector<Cld> y = dft(std::vector<Cld>(x.begin(), x.end()), -1);
  std::vector<long double> out(n);
  out[0] = y[0].real();
  if (n == 1) return out;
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
    full[n - k] = std::conj(full[k]);
  }
  const std::vector<Cld> y = dft(full, +1);
  std::vector<long double> out(n);
  for (size_t j = 0; j < n; ++j) out[j] = y[j].real();
  return out;
}

long double relativeL2(const std::vector<double>& got, const std::vector<long double>& want) {
  long double err = 0, norm = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    const long double d = got[i] - want[i];
    err += d * d;
    norm += want[i] * want[i];
  }
  return sqrtl(err / norm);
}

}  // namespace fft64_test
