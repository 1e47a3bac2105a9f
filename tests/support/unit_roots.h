// unit_roots.h: the roots of unity of a long transform in long double, without a table of its full length.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace zvks_test {

// e^(-2 pi i e / 2^bits) for 0 <= e < 2^bits, the product of two entries of short tables of the high and the low
// half of e's bits, each from std::polar of its exact angle.
class UnitRoots {
 public:
  explicit UnitRoots(int bits) : lowBits_(bits / 2), mask_((int64_t{1} << lowBits_) - 1) {
    constexpr long double kPi = 3.141592653589793238462643383279502884L;
    const long double n = std::ldexp(1.0L, bits);
    low_.resize(size_t{1} << lowBits_);
    high_.resize(size_t{1} << (bits - lowBits_));
    for (size_t i = 0; i < low_.size(); ++i) low_[i] = std::polar(1.0L, -2 * kPi * i / n);
    for (size_t i = 0; i < high_.size(); ++i) high_[i] = std::polar(1.0L, -2 * kPi * std::ldexp(i, lowBits_) / n);
  }
  std::complex<long double> operator()(int64_t e) const { return high_[e >> lowBits_] * low_[e & mask_]; }

 private:
  int lowBits_;
  int64_t mask_;
  std::vector<std::complex<long double>> low_, high_;
};

}  // namespace zvks_test
