// The windowed MDCT of one channel against a long double MDCT of the block windowed by the standard's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "coder.h"
#include "stream_harness.h"

using namespace aaczenc;

namespace {

// The 16-bit MDCT's own rounding stays within a few units; a wrong window or scale is off by far more.
struct Errors {
  long double sum = 0, largest = 0;
  int count = 0;
  void add(long double got, long double want) {
    const long double d = std::fabs(got - want);
    sum += d * d, largest = std::max(largest, d), ++count;
  }
  // Needs at least one add() before it: with a count of 0 the mean is not a number and the check
  // fails.
  void check(int level, int sequence, int shape) const {
    EXPECT_LE(std::sqrt(sum / count), 4.0L) << level << " " << sequence << " " << shape;
    EXPECT_LE(largest, 16) << level << " " << sequence << " " << shape;
  }
};

// fb points into block, so the Context must outlive every use of it. The tables come from a real
// mono set-up.
struct Context {
  std::vector<uint8_t> block;
  const AaczencFilterbankContext* fb = nullptr;
  Context() {
    uint32_t size = 0;
    aaczencInit(nullptr, 48000, 1, 64000, aaczencObjectLc, 0, 0, &size);
    block.resize(size);
    auto* state = reinterpret_cast<AaczencState*>(block.data());
    EXPECT_EQ(aaczencInit(state, 48000, 1, 64000, aaczencObjectLc, 0, 0, &size), aaczencOk);
    fb = &fixedPart(state)->filterbank;
  }
};

// X[k] = 2 sum x[n] cos(2 pi / N (n + N/4 + 1/2)(k + 1/2)), times 2^-scale.
// Every `step`-th coefficient (the others stay 0).
std::vector<long double> mdct(const std::vector<long double>& y, int scale, size_t step = 1) {
  const size_t n = y.size();
  std::vector<long double> X(n / 2);
  const long double pi = 3.14159265358979323846264338327950288L;
  // The direct sum costs n products per coefficient, so long blocks are sampled by a step. A
  // caller must compare only multiples of that step.
  for (size_t k = 0; k < n / 2; k += step) {
    long double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += y[i] * std::cos(2 * pi / n * (i + n / 4.0L + 0.5L) * (k + 0.5L));
    X[k] = 2 * sum * std::ldexp(1.0L, -scale);
  }
  return X;
}

// The cast makes the division a floating one. Halves go to the even neighbour: 3 x 16384 / 32768 =
// 1.5 gives 2, while 0.5 gives 0.
long double windowed(int16_t x, int16_t w) { return std::nearbyint((long double)x * w / 32768); }

// Brings the sum of magnitudes into 16384..32767, counting halvings up and doublings down from 1.
// A sum of 100000 becomes 50000, then 25000: scale 3. A sum of 5000 becomes 10000, then 20000:
// scale -1. Starting at 1 offsets the factor 2 of the MDCT, so the scaled sum bounds every
// coefficient.
int expectedScale(const std::vector<long double>& y) {
  long double sum = 0;
  for (long double v : y) sum += std::fabs(v);
  // Silence needs its own exit, as doubling 0 would never reach 16384.
  if (sum == 0) return 1;
  int scale = 1;
  while (sum > 32767) sum = std::floor(sum / 2), ++scale;
  while (sum < 16384) sum *= 2, --scale;
  return scale;
}

// The windowed block of every sequence by the standard's shapes: rising halves of the previous shape, falling
// halves of this one, the start and stop sequences' flat and zero parts.
std::vector<long double> windowBlock(const int16_t* x, int sequence, int shape, int previous, int shortBlock) {
  const WindowTables& t = windowTables();
  const int16_t* L = shape ? t.kbdLong : t.sineLong;
  const int16_t* Lp = previous ? t.kbdLong : t.sineLong;
  const int16_t* S = shape ? t.kbdShort : t.sineShort;
  const int16_t* Sp = previous ? t.kbdShort : t.sineShort;
  if (sequence == kEightShort) {
    std::vector<long double> y(256);
    for (int n = 0; n < 256; ++n) {
      // Only the first short block overlaps the previous frame, so it alone rises with the
      // previous shape.
      const int16_t w = n < 128 ? (shortBlock == 0 ? Sp[n] : S[n]) : S[n];
      y[size_t(n)] = windowed(x[448 + 128 * shortBlock + n], w);
    }
    return y;
  }
  std::vector<long double> y(2048);
  for (int n = 0; n < 2048; ++n) {
    long double v = 0;
    if (n < 1024) {
      if (sequence == kLongStop) {
        // 448 zeros, the 128-sample short rise, then samples passed unwindowed up to the middle.
        v = n < 448 ? 0 : n < 576 ? windowed(x[n], Sp[n - 448]) : x[n];
      } else {
        v = windowed(x[n], Lp[n]);
      }
    } else if (sequence == kLongStart) {
      // Flat up to 1472, then the falling half of the short window, entries 128 to 255, then zeros
      // from 1600.
      v = n < 1472 ? x[n] : n < 1600 ? windowed(x[n], S[n - 1472 + 128]) : 0;
    } else {
      v = windowed(x[n], L[n]);
    }
    y[size_t(n)] = v;
  }
  return y;
}

TEST(Filterbank, EverySequenceAndShapeAgainstTheDefinition) {
  Context c;
  std::mt19937 gen(8);
  std::vector<int16_t> x(2048);
  for (int level : {0, 40, 3000, 32767}) {
    // Values from -level to level: for 40, a remainder of 0..80 less 40. The cast to int comes
    // before the subtraction, which would wrap in unsigned arithmetic.
    for (auto& v : x) v = level ? int16_t(int(gen() % (2 * level + 1)) - level) : 0;
    for (int sequence = 0; sequence < 4; ++sequence) {
      for (int shape = 0; shape < 2; ++shape) {
        // The two shapes always differ, so a filterbank that mixes up the rising and falling
        // windows shows.
        const int previous = 1 - shape;
        Errors e;
        alignas(16) int16_t out[1024];
        int32_t scale = 0;
        aaczencApplyFilterbank(c.fb, x.data(), x.data() + 1024, sequence, shape, previous, out, &scale);
        if (sequence == kEightShort) {
          // The eight blocks share one scale, that of the loudest. The start value lies below any
          // expected scale, the lowest being -13 for a sum of 1.
          int largest = -100;
          for (int b = 0; b < 8; ++b)
            largest = std::max(largest, expectedScale(windowBlock(x.data(), 2, shape, previous, b)));
          EXPECT_EQ(scale, largest);
          for (int b = 0; b < 8; ++b) {
            const auto X = mdct(windowBlock(x.data(), 2, shape, previous, b), scale);
            for (int k = 0; k < 128; ++k) e.add(out[128 * b + k], X[size_t(k)]);
          }
          e.check(level, sequence, shape);
          continue;
        }
        const auto y = windowBlock(x.data(), sequence, shape, previous, 0);
        EXPECT_EQ(scale, expectedScale(y)) << level << " " << sequence;
        // The step must equal that of the loop below, as the coefficients between are left at 0.
        const auto X = mdct(y, scale, 5);
        // The scale's halvings drop fractions, so a reference value can lie between 32767 and
        // 32768, which 16 bits cannot hold.
        for (int k = 0; k < 1024; k += 5) e.add(out[k], std::clamp(X[size_t(k)], -32768.0L, 32767.0L));
        e.check(level, sequence, shape);
      }
    }
  }
}

}  // namespace
