// inner_spec.h: one level's inner double real FFT in buffers of its reported sizes, and the checks that every
// level's tests run on it.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "fft64/internal.h"

namespace fft64_test {

// A level's size query, init and transforms of the inner spec.
struct RealLevel64f {
  ZvksStatus (*size)(int order, int flag, int hint, int* specBytes, int* initBytes, int* workBytes);
  ZvksStatus (*init)(ZvksFftSpecReal_64f** spec, int order, int flag, int hint, uint8_t* buffer, uint8_t* init);
  ZvksStatus (*fwd)(const double* src, double* dst, const ZvksFftSpecReal_64f* spec, uint8_t* work);
  ZvksStatus (*inv)(const double* src, double* dst, const ZvksFftSpecReal_64f* spec, uint8_t* work);
};

#define FFT64_TEST_REAL_LEVEL(prefix)                                                                 \
  fft64_test::RealLevel64f {                                                                          \
    prefix##ownzvksFftGetSizeReal_64f, prefix##ownzvksFftInitReal_64f, prefix##ownzvksFftFwdReal_64f, \
        prefix##ownzvksFftInvReal_64f                                                                 \
  }

// A spec in buffers of exactly the reported sizes, so that the sanitizer sees any write past them.
struct InnerSpec {
  std::vector<uint8_t> spec, init;
  ZvksFftSpecReal_64f* s = nullptr;
  int specBytes = 0, initBytes = 0, workBytes = 0;
  InnerSpec(const RealLevel64f& level, int order, int flag);
};

// n values drawn uniformly from [-1, 1) with rng, and their long double transforms.
struct RealSignal {
  std::vector<double> x;
  std::vector<long double> spectrum, samples;
  RealSignal(size_t n, std::mt19937& rng);
};

// Both directions against the long double transforms of the signal scaled by the flag, out of place with a work
// area of the reported size; in place with an allocated one gives the same bits.
void expectAccurateBothWays(const RealLevel64f& level, int order, int flag, const RealSignal& signal);

// Both directions give the same bits at a destination 8 bytes off a 16-byte boundary, with an allocated work area,
// and in two threads on one spec (one out of place, one in place).
void expectIndependentOfPlacementAndThreads(const RealLevel64f& level, int order, int flag);

}  // namespace fft64_test
