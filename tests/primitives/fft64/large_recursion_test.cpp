// large_recursion_test.cpp: the double real FFT's large path one recursion level deep, at the lowest real order
// of each level whose blocks recurse.
//
// A long double transform of 2^27 points is out of reach, so the signal is one whose spectrum has a closed form:
// two tones between bins, x[j] = sum of A cos(2 pi (p j + q) / Q) with Q prime. With z = e^(2 pi i p / Q) one
// tone is the real part of c z^j, c = A e^(2 pi i q / Q), and its transform at bin k is the sum of the geometric
// series (c S(z) + conj(c) S(conj z)) / 2, S(z) = (1 - z^N) / (1 - z W^k) with W = e^(-2 pi i / N). Every bin is
// held to that; two bins to the defining sum over the very doubles transformed; and the inverse, which divides by
// N, must give the signal back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "fft64/internal.h"
#include "inner_spec.h"
#include "support/unit_roots.h"
#include "support/variants.h"

namespace {

using Cld = std::complex<long double>;
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kEps = 0x1p-53L;
constexpr int kThreads = 4;

struct Level {
  const char* name;
  fft64_test::RealLevel64f level;
  int recursiveOrder;  // the lowest real order whose blocks are split once more
};

// With complex order m = order - 1, every level's column passes take 8 bits at these orders and leave blocks of
// m - 8 bits, which go to the block kernel up to the level's limit (14 bits on the base level, 16 on u8 and y8, 17
// on e9) and are split once more above it: first at m = 23, 25 and 26.
const Level kLevels[] = {
    {"base", FFT64_TEST_REAL_LEVEL(base_), 24},
    {"u8", FFT64_TEST_REAL_LEVEL(u8_), 26},
    {"y8", FFT64_TEST_REAL_LEVEL(y8_), 26},
    {"e9", FFT64_TEST_REAL_LEVEL(e9_), 27},
};

// A cos(2 pi (p j + q) / kQ).
struct Tone {
  long double amplitude;
  int64_t p, q;
};
constexpr int64_t kQ = 65537;
constexpr Tone kTones[] = {{1.0L, 12345, 1000}, {0.5L, 27001, 40000}};

// An inner spec with the inverse divided by N, and a work area, in buffers of the reported sizes; the init buffer
// goes before the transforms run.
class Spec {
 public:
  Spec(const fft64_test::RealLevel64f& level, int order) {
    int specBytes = 0, initBytes = 0, workBytes = 0;
    EXPECT_EQ(level.size(order, zvksFftDivInvByN, 0, &specBytes, &initBytes, &workBytes), zvksStsOk);
    spec_.reset(new uint8_t[specBytes]);
    work_.reset(new uint8_t[workBytes]);
    const std::unique_ptr<uint8_t[]> init(new uint8_t[initBytes]);
    EXPECT_EQ(level.init(&s_, order, zvksFftDivInvByN, 0, spec_.get(), init.get()), zvksStsOk);
  }
  const ZvksFftSpecReal_64f* get() const { return s_; }
  uint8_t* work() const { return work_.get(); }

 private:
  std::unique_ptr<uint8_t[]> spec_, work_;
  ZvksFftSpecReal_64f* s_ = nullptr;
};

// The signal in long double, from a table of cos(2 pi r / kQ).
class Signal {
 public:
  Signal() : cosines_(kQ) {
    for (int64_t r = 0; r < kQ; ++r) cosines_[r] = cosl(2 * kPi * r / kQ);
  }
  long double operator()(int64_t j) const {
    long double x = 0;
    for (const Tone& t : kTones) x += t.amplitude * cosines_[(t.p * j + t.q) % kQ];
    return x;
  }
  static long double rms() {
    long double power = 0;
    for (const Tone& t : kTones) power += t.amplitude * t.amplitude / 2;
    return sqrtl(power);
  }

 private:
  std::vector<long double> cosines_;
};

// The spectrum of the signal at N = 2^order points, from the geometric series. For z W^k = e^(i phi),
// S = (1 - e^(i psi)) / (1 - e^(i phi)) = sin(psi / 2) / sin(phi / 2) e^(i (psi - phi) / 2), where psi = N phi
// (mod 2 pi) = 2 pi (p N mod Q) / Q, and phi / 2 = pi (+-p N - k Q) / (Q N).
class ClosedForm {
 public:
  ClosedForm(int order, const zvks_test::UnitRoots& halfRoots) : n_(int64_t{1} << order), halfRoots_(halfRoots) {
    for (size_t t = 0; t < std::size(kTones); ++t) {
      const Tone& tone = kTones[t];
      const long double halfPsi = kPi * static_cast<long double>(tone.p * (n_ % kQ) % kQ) / kQ;
      Term& term = terms_[t];
      term.c = std::polar(tone.amplitude, 2 * kPi * tone.q / kQ);
      term.sinHalfPsi = sinl(halfPsi);
      term.halfPsi = std::polar(1.0L, halfPsi);
      term.halfAlpha = std::polar(1.0L, kPi * tone.p / kQ);
    }
  }

  Cld operator()(int64_t k) const {
    // e^(i pi k / N) once for all four series; e^(i phi / 2) is e^(+-i pi p / Q) times its conjugate.
    const Cld rho = std::conj(halfRoots_(k));
    Cld sum = 0;
    for (size_t t = 0; t < std::size(kTones); ++t) {
      const Term& term = terms_[t];
      const int64_t pn = kTones[t].p * n_;
      sum += term.c * series(term.halfAlpha * std::conj(rho), pn - k * kQ, term.sinHalfPsi, term.halfPsi);
      sum += std::conj(term.c) *
             series(std::conj(term.halfAlpha * rho), -pn - k * kQ, -term.sinHalfPsi, std::conj(term.halfPsi));
    }
    return sum / 2.0L;
  }

 private:
  struct Term {
    Cld c, halfPsi, halfAlpha;
    long double sinHalfPsi;
  };

  // S for e^(i phi / 2) = halfPhi, phi / 2 = pi d / (Q N). Near a tone the sine is small and the product of two
  // roots would lose its leading digits: it is taken from the angle there.
  Cld series(Cld halfPhi, int64_t d, long double sinHalfPsi, Cld halfPsi) const {
    if (std::abs(halfPhi.imag()) < 1e-3L) {
      const long double angle = kPi * static_cast<long double>(d) / (static_cast<long double>(kQ) * n_);
      halfPhi = Cld(cosl(angle), sinl(angle));
    }
    return sinHalfPsi / halfPhi.imag() * halfPsi * std::conj(halfPhi);
  }

  int64_t n_;
  const zvks_test::UnitRoots& halfRoots_;
  Term terms_[std::size(kTones)];
};

// Bin k of a spectrum of N doubles in the order R0, R1, I1, ..., R(N/2 - 1), I(N/2 - 1), R(N/2).
Cld bin(const double* y, int64_t n, int64_t k) {
  if (k == 0) return y[0];
  if (k == n / 2) return y[n - 1];
  return {y[2 * k - 1], y[2 * k]};
}

// Over a range of values: the largest error in units of a bound given with each value, the summed squared error
// and the summed squared norm.
struct Errors {
  long double worst = 0, squared = 0, norm = 0;
  void add(Cld got, Cld want, long double bound) {
    worst = std::max(worst, std::abs(got - want) / bound);
    squared += std::norm(got - want);
    norm += std::norm(want);
  }
  void add(const Errors& e) {
    worst = std::max(worst, e.worst);
    squared += e.squared;
    norm += e.norm;
  }
};

// f(from, to, errors) over kThreads equal ranges of [0, count), joined.
template <typename F>
Errors inRanges(int64_t count, F f) {
  Errors part[kThreads], all;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { f(count * t / kThreads, count * (t + 1) / kThreads, part[t]); });
  for (auto& t : threads) t.join();
  for (const Errors& e : part) all.add(e);
  return all;
}

TEST(RealFft64fLargeRecursion, ClosedFormSpectrumAndBackAtTheLowestRecursiveOrders) {
  const Signal signal;
  for (const Level& level : kLevels) {
    if (!zvks_test::levelRunnable(level.name)) continue;
    const int order = level.recursiveOrder;
    SCOPED_TRACE(testing::Message() << level.name << " order " << order);
    const int64_t n = int64_t{1} << order;
    {
      const Spec below(level.level, order - 1);
      ASSERT_NE(below.get(), nullptr);
      ASSERT_EQ(below.get()->pLevelTwiddles[1], nullptr) << "one order lower recurses too";
    }
    const Spec spec(level.level, order);
    ASSERT_NE(spec.get(), nullptr);
    ASSERT_NE(spec.get()->pLevelTwiddles[1], nullptr) << "no recursion";

    const std::unique_ptr<double[]> data(new double[n]);
    for (int64_t j = 0; j < n; ++j) data[j] = static_cast<double>(signal(j));
    // The rounding error of a transform, over all bins together, stays within eps log2 N of the spectrum's norm,
    // which is N times the signal's RMS; so does that of any one bin, wherever the passes spread the peaks' share.
    const long double binBound = kEps * order * static_cast<long double>(n) * Signal::rms();

    // The defining sum at a tone's peak and at a bin far from both tones, over the doubles themselves, in partial
    // sums of 2^12 terms so that its own rounding stays far below the transform's.
    const zvks_test::UnitRoots halfRoots(order + 1);  // e^(-pi i e / N)
    const int64_t probes[] = {kTones[0].p * n / kQ, n / 2 - 3};
    Cld direct[std::size(probes)];
    {
      std::vector<std::thread> threads;
      for (size_t p = 0; p < std::size(probes); ++p)
        threads.emplace_back([&, p] {
          Cld sum = 0;
          for (int64_t j0 = 0; j0 < n; j0 += 4096) {
            Cld part = 0;
            for (int64_t j = j0; j < j0 + 4096; ++j)
              part += static_cast<long double>(data[j]) * halfRoots(2 * (j * probes[p] % n));
            sum += part;
          }
          direct[p] = sum;
        });
      for (auto& t : threads) t.join();
    }

    ASSERT_EQ(level.level.fwd(data.get(), data.get(), spec.get(), spec.work()), zvksStsOk);
    const ClosedForm spectrum(order, halfRoots);
    for (size_t p = 0; p < std::size(probes); ++p) {
      const Cld want = spectrum(probes[p]);
      EXPECT_LE(std::abs(want - direct[p]), binBound / 100) << "closed form, bin " << probes[p];
      EXPECT_LE(std::abs(bin(data.get(), n, probes[p]) - direct[p]), binBound) << "bin " << probes[p];
    }
    const Errors forward = inRanges(n / 2 + 1, [&](int64_t from, int64_t to, Errors& e) {
      for (int64_t k = from; k < to; ++k) {
        const Cld want = spectrum(k);
        // Bins 0 and N/2 of a real signal are real, and only their real parts are stored.
        e.add(bin(data.get(), n, k), k == 0 || k == n / 2 ? Cld(want.real()) : want, binBound);
      }
    });
    EXPECT_LE(forward.worst, 1.0L);
    EXPECT_LE(sqrtl(forward.squared / forward.norm), 2 * order * kEps);

    // Back through the inverse, which divides by N: every sample within a few eps log2 N of the signal's RMS.
    ASSERT_EQ(level.level.inv(data.get(), data.get(), spec.get(), spec.work()), zvksStsOk);
    const Errors inverse = inRanges(n, [&](int64_t from, int64_t to, Errors& e) {
      for (int64_t j = from; j < to; ++j) e.add(data[j], signal(j), kEps * order * Signal::rms());
    });
    EXPECT_LE(inverse.worst, 4.0L);
  }
}

}  // namespace
