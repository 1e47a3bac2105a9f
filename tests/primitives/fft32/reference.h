// reference.h: an independent long double DFT for the FFT tests.
#pragma once

#include <complex>
#include <vector>

namespace zvks_test {

using Cld = std::complex<long double>;

// y[k] = sum_j x[j] e^(sign 2 pi i jk / n), n a power of two; a recursive radix-2 transform in long double whose
// twiddles come from sinl and cosl of the exact angle.
std::vector<Cld> referenceDft(const std::vector<Cld>& x, int sign);

// The spectrum X[0 .. N/2] of N real values, forward sign.
std::vector<Cld> referenceRealDft(const std::vector<long double>& x);

// sqrt(sum |got - want|^2 / sum |want|^2).
long double relativeRms(const std::vector<Cld>& got, const std::vector<Cld>& want);

}  // namespace zvks_test
