// large_recursion_test.cpp: the large-order path one recursion level deep, at the lowest real order that reaches it.
//
// A long double transform of 2^26 points takes too long and too much memory, so the check is twofold: every bin
// against the same spectrum assembled from two half-size transforms of the even and odd samples (orders whose
// large path does not recurse) with the combining twiddles in long double; and a few bins against the defining sum.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "fft32/internal.h"
#include "support/unit_roots.h"
#include "support/variants.h"

namespace {

using Cld = std::complex<long double>;

struct Level {
  const char* name;
  decltype(&base_ownzvksFftGetSizeReal_32f) getSize;
  decltype(&base_ownzvksFftInitReal_32f) init;
  decltype(&base_ownzvksFftFwdReal_32f) forward;
  int recursiveRealOrder;  // the lowest real order whose complex transform recurses once
};

// The base level recurses from complex order 25 (its split of 8 bits leaves sub-blocks of order 17, above its
// leaf limit 16); the n8 level, with leaf limit 15, already from complex order 24, the lowest of all levels. The
// other levels recurse only from real order 27 (u8, y8) and 28 (e9), beyond what a test should allocate.
const Level kLevels[] = {
    {"base", base_ownzvksFftGetSizeReal_32f, base_ownzvksFftInitReal_32f, base_ownzvksFftFwdReal_32f, 26},
    {"n8", n8_ownzvksFftGetSizeReal_32f, n8_ownzvksFftInitReal_32f, n8_ownzvksFftFwdReal_32f, 25},
};

// One real transform's spec and work buffer, of exactly the reported sizes.
class Transform {
 public:
  Transform(const Level& level, int order) : level_(level) {
    int specBytes = 0, initBytes = 0, workBytes = 0;
    EXPECT_EQ(level.getSize(order, zvksFftNoDiv, 0, &specBytes, &initBytes, &workBytes), zvksStsOk);
    spec_.reset(new uint8_t[specBytes]);
    init_.reset(new uint8_t[initBytes + 1]);
    work_.reset(new uint8_t[workBytes + 1]);
    EXPECT_EQ(level.init(&s_, order, zvksFftNoDiv, 0, spec_.get(), initBytes ? init_.get() : nullptr), zvksStsOk);
  }
  const ZvksFftSpecReal_32f* spec() const { return s_; }
  // In place on N + 2 floats: N samples in, the N/2 + 1 bins out as (re, im) pairs.
  void run(float* data) const { ASSERT_EQ(level_.forward(data, data, s_, work_.get()), zvksStsOk); }

 private:
  const Level& level_;
  std::unique_ptr<uint8_t[]> spec_, init_, work_;
  ZvksFftSpecReal_32f* s_ = nullptr;
};

Cld bin(const float* pairs, int64_t k) { return {pairs[2 * k], pairs[2 * k + 1]}; }

// Squared error and squared norm of the bins [from, to) against X[k] = E[k] + W^k O[k], with E and O the
// half-size spectra (bins above N/4 from the conjugate symmetry of a real signal's spectrum).
void compareHalves(const float* full, const float* even, const float* odd, int64_t n, const zvks_test::UnitRoots& roots,
                   int64_t from, int64_t to, long double* err, long double* norm) {
  long double e2 = 0, n2 = 0;
  for (int64_t k = from; k < to; ++k) {
    const int64_t q = n / 4;
    const Cld e = k <= q ? bin(even, k) : std::conj(bin(even, n / 2 - k));
    const Cld o = k <= q ? bin(odd, k) : std::conj(bin(odd, n / 2 - k));
    const Cld want = e + roots(k) * o;
    e2 += std::norm(bin(full, k) - want);
    n2 += std::norm(want);
  }
  *err = e2;
  *norm = n2;
}

TEST(FloatRealFftLargeRecursion, MatchesHalfSizeTransformsAndDirectSums) {
  for (const Level& level : kLevels) {
    if (!zvks_test::levelRunnable(level.name)) continue;
    const int order = level.recursiveRealOrder;
    SCOPED_TRACE(testing::Message() << level.name << " order " << order);
    const int64_t n = int64_t{1} << order, half = n / 2;
    std::unique_ptr<float[]> full(new float[n + 2]), even(new float[half + 2]), odd(new float[half + 2]);
    std::mt19937 rng(order);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    for (int64_t j = 0; j < n; ++j) full[j] = dist(rng);
    for (int64_t j = 0; j < half; ++j) {
      even[j] = full[2 * j];
      odd[j] = full[2 * j + 1];
    }
    // Four bins by the defining sum, over the samples while they are still there.
    const zvks_test::UnitRoots roots(order);
    const int64_t probes[] = {0, 1, n / 2 - 1, 0x2a5a5ab & (n / 2 - 1)};
    std::vector<Cld> direct(std::size(probes));
    {
      std::vector<std::thread> threads;
      for (size_t p = 0; p < std::size(probes); ++p)
        threads.emplace_back([&, p] {
          Cld sum = 0;
          for (int64_t j = 0; j < n; ++j) sum += static_cast<long double>(full[j]) * roots((j * probes[p]) & (n - 1));
          direct[p] = sum;
        });
      for (auto& t : threads) t.join();
    }
    {
      const Transform transform(level, order);
      ASSERT_NE(transform.spec()->levelTables[1], nullptr) << "no recursion level";
      transform.run(full.get());
    }
    {
      const Transform halfTransform(level, order - 1);
      ASSERT_EQ(halfTransform.spec()->levelTables[1], nullptr) << "the reference recurses too";
      halfTransform.run(even.get());
      halfTransform.run(odd.get());
    }
    for (size_t p = 0; p < std::size(probes); ++p) {
      const long double scale = std::sqrt(static_cast<long double>(n) / 3);  // RMS of a bin of unit-range noise
      EXPECT_LE(std::abs(bin(full.get(), probes[p]) - direct[p]) / scale, 1e-6L) << "bin " << probes[p];
    }
    constexpr int kThreads = 4;
    long double err[kThreads], norm[kThreads];
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        const int64_t bins = half + 1, from = bins * t / kThreads, to = bins * (t + 1) / kThreads;
        compareHalves(full.get(), even.get(), odd.get(), n, roots, from, to, &err[t], &norm[t]);
      });
    for (auto& t : threads) t.join();
    long double e2 = 0, n2 = 0;
    for (int t = 0; t < kThreads; ++t) {
      e2 += err[t];
      n2 += norm[t];
    }
    EXPECT_LE(std::sqrt(e2 / n2), 5e-7L);
  }
}

}  // namespace
