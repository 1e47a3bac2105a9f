// reference.h: an independent long double transform for the double-precision FFT tests, and their inputs.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace fft64_test {

using Cld = std::complex<long double>;

// y[k] = sum_j x[j] e^(sign 2 pi i jk / n), n a power of two; radix 2 in long double, each twiddle from sinl and
// cosl of its exact angle.
std::vector<Cld> dft(const std::vector<Cld>& x, int sign);

// The same transform of n complex values stored as (re, im) pairs, and its result as pairs.
std::vector<long double> dftInterleaved(const std::vector<double>& x, int sign);

// The real transform of the interface: forward gives R0, R1, I1, ..., R(N/2) of N values; inverse takes that order
// and gives sum_k X[k] e^(+2 pi i nk/N) over the full conjugate-symmetric spectrum.
std::vector<long double> realForward(const std::vector<long double>& x);
std::vector<long double> realInverse(const std::vector<long double>& spectrum);

// n values drawn uniformly from [-1, 1) by a generator seeded with seed.
std::vector<double> uniformSignal(size_t n, unsigned seed);

// The factors by which a flag scales each direction of a transform of n points.
struct FlagScales {
  long double forward, inverse;
};
FlagScales flagScales(int flag, size_t n);

// sqrt(sum (got - want)^2 / sum want^2).
long double relativeL2(const std::vector<double>& got, const std::vector<long double>& want);

}  // namespace fft64_test
