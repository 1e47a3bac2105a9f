#include "reference.h"

#include <cmath>

namespace zvks_test {
namespace {

void transform(Cld* x, size_t n, size_t stride, Cld* out, int sign) {
  if (n == 1) {
    out[0] = x[0];
    return;
  }
  std::vector<Cld> even(n / 2), odd(n / 2);
  transform(x, n / 2, stride * 2, even.data(), sign);
  transform(x + stride, n / 2, stride * 2, odd.data(), sign);
  const long double pi = 3.141592653589793238462643383279502884L;
  for (size_t k = 0; k < n / 2; ++k) {
    const long double angle = sign * 2 * pi * static_cast<long double>(k) / static_cast<long double>(n);
    const Cld t = Cld(cosl(angle), sinl(angle)) * odd[k];
    out[k] = even[k] + t;
    out[k + n / 2] = even[k] - t;
  }
}

}  // namespace

std::vector<Cld> referenceDft(const std::vector<Cld>& x, int sign) {
  std::vector<Cld> in = x, out(x.size());
  transform(in.data(), in.size(), 1, out.data(), sign);
  return out;
}

std::vector<Cld> referenceRealDft(const std::vector<long double>& x) {
  std::vector<Cld> c(x.begin(), x.end());
  std::vector<Cld> y = referenceDft(c, -1);
  y.resize(x.size() / 2 + 1);
  return y;
}

long double relativeRms(const std::vector<Cld>& got, const std::vector<Cld>& want) {
  long double err = 0, norm = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    err += std::norm(got[i] - want[i]);
    norm += std::norm(want[i]);
  }
  return norm == 0 ? sqrtl(err) : sqrtl(err / norm);
}

}  // namespace zvks_test
