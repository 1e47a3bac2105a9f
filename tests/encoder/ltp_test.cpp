// The lag search of long-term prediction against histories whose best lag is known, and the gain it chooses against
// the exact gain of the stretch it predicts from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "coder.h"

using namespace aaczenc;

namespace {

struct LtpState {
  std::vector<uint8_t> block;
  AaczencState* s = nullptr;
  LtpState() {
    uint32_t size = 0;
    EXPECT_EQ(aaczencInit(nullptr, 48000, 1, 64000, aaczencObjectLtp, 0, 0, &size), aaczencOk);
    block.resize(size);
    EXPECT_EQ(
        aaczencInit(reinterpret_cast<AaczencState*>(block.data()), 48000, 1, 64000, aaczencObjectLtp, 0, 0, &size),
        aaczencOk);
    s = fixedPart(reinterpret_cast<AaczencState*>(block.data()));
  }
  void search(const std::vector<int32_t>& blockIn, const std::vector<int16_t>& history, std::vector<int32_t>* pred,
              int32_t* lag, int32_t* coef) {
    pred->assign(2048, 12345);
    aaczencSearchLtpLag(blockIn.data(), history.data(), pred->data(), lag, coef, s->ltpFftSpec,
                        static_cast<uint8_t*>(s->ltpFftWork));
  }
};

// The eight ltp_coef values of the standard in Q30, ascending.
constexpr int64_t kCoefficients[8] = {612922972,  747985734,  872956398,  978505219,
                                      1057528322, 1146642451, 1282693057, 1470524861};

std::vector<int32_t> blockOf(const std::vector<int16_t>& samples) {
  std::vector<int32_t> b(4096, 0);
  for (size_t n = 0; n < 2048; ++n) b[n] = int32_t(samples[n]) * 65536;
  return b;
}

TEST(LagSearch, SilentHistoryPredictsNothing) {
  LtpState st;
  std::mt19937 gen(2);
  std::vector<int16_t> samples(2048);
  for (auto& v : samples) v = int16_t(int(gen() % 20001) - 10000);
  std::vector<int16_t> history(3072, 0);
  std::vector<int32_t> pred;
  int32_t lag = -5, coef = -5;
  st.search(blockOf(samples), history, &pred, &lag, &coef);
  EXPECT_EQ(lag, 0);
  EXPECT_EQ(coef, 0);
  for (int32_t v : pred) ASSERT_EQ(v, 0);
}

// The block is the history delayed by L: the search finds L and the coefficient nearest 1.
TEST(LagSearch, DelayedHistoryGivesItsLagAndUnitGain) {
  LtpState st;
  std::mt19937 gen(4);
  for (int L : {1024, 1500, 2047}) {
    std::vector<int16_t> history(3072);
    for (auto& v : history) v = int16_t(int(gen() % 16001) - 8000);
    std::vector<int16_t> samples(2048);
    for (int n = 0; n < 2048; ++n) samples[size_t(n)] = history[size_t(2048 - L + n)];
    std::vector<int32_t> pred;
    int32_t lag = -5, coef = -5;
    st.search(blockOf(samples), history, &pred, &lag, &coef);
    EXPECT_EQ(lag, L);
    EXPECT_EQ(coef, 4);  // 0.984900
    for (int n = 0; n < 2048; ++n) {
      const int64_t expected = (int64_t(history[size_t(2048 - L + n)]) * kCoefficients[4] + 32768) >> 16;
      ASSERT_EQ(pred[size_t(n)], expected) << n;
    }
  }
}

TEST(LagSearch, ShortLagPredictsOnlyWhatTheHistoryHolds) {
  LtpState st;
  std::mt19937 gen(6);
  const int L = 500;
  std::vector<int16_t> history(3072);
  for (auto& v : history) v = int16_t(int(gen() % 16001) - 8000);
  std::vector<int16_t> samples(2048, 0);
  for (int n = 0; n < 1524; ++n) samples[size_t(n)] = history[size_t(1548 + n)];
  std::vector<int32_t> pred;
  int32_t lag = -5, coef = -5;
  st.search(blockOf(samples), history, &pred, &lag, &coef);
  EXPECT_EQ(lag, L);
  for (int n = 1524; n < 2048; ++n) ASSERT_EQ(pred[size_t(n)], 0) << n;
  EXPECT_NE(pred[0], 0);
}

// The largest index whose coefficient is at most numerator / denominator (with coefficients in Q30), 0 when even
// the smallest is above it.
int largestAtOrBelow(__int128 numerator, __int128 denominator) {
  int count = 0;
  for (int64_t q : kCoefficients) count += __int128(q) * denominator <= numerator * (__int128{1} << 30);
  return std::max(count - 1, 0);
}

// Blocks that are a history stretch times a gain, on histories from a few LSB to loud: the coefficient is the
// largest at or below the exact gain of the lag found, the correlation of block and stretch over the stretch's
// energy. Gains lie 60% of the way between neighbouring coefficients, where the nearest one is above, and beyond
// both ends.
TEST(LagSearch, TheCoefficientIsTheLargestAtOrBelowTheExactGain) {
  LtpState st;
  std::mt19937 gen(8);
  const double gains[] = {0.3, 0.65, 0.77, 0.88, 0.95, 1.03, 1.12, 1.24, 1.5};
  int cases = 0, clear = 0;
  for (int amplitude : {6, 20, 45, 63, 120, 400, 3000, 12000}) {
    for (int L : {700, 1300}) {
      std::vector<int16_t> history(3072);
      std::uniform_int_distribution<int> level(-amplitude, amplitude);
      for (auto& v : history) v = int16_t(level(gen));
      const int count = L < 1024 ? L + 1024 : 2048;
      for (double g : gains) {
        // The block carries 16 fraction bits: the gain is applied before any rounding to samples.
        std::vector<int32_t> block(4096, 0);
        for (int n = 0; n < count; ++n) {
          block[size_t(n)] = int32_t(std::lround(g * history[size_t(2048 - L + n)] * 65536));
        }
        std::vector<int32_t> pred;
        int32_t lag = -5, coef = -5;
        st.search(block, history, &pred, &lag, &coef);
        ASSERT_GE(lag, 0) << amplitude << ", lag " << L << ", gain " << g;
        const int length = lag < 1024 ? lag + 1024 : 2048;
        __int128 correlation = 0, energy = 0;
        for (int n = 0; n < length; ++n) {
          const int64_t h = history[size_t(2048 - lag + n)];
          correlation += __int128(block[size_t(n)]) * h;
          energy += h * h;
        }
        // The block's 2^16 goes to the energy's side.
        const int expected = largestAtOrBelow(correlation, energy * 65536);
        ++cases;
        clear += lag == L;
        EXPECT_EQ(coef, expected) << "amplitude " << amplitude << ", lag " << L << " (found " << lag << "), gain " << g;
      }
    }
  }
  // The search finds the stretch in most cases, so the gains above are what they test.
  EXPECT_GT(clear, cases * 3 / 4);
}

// The choice on its own at its edges: a gain exactly on a coefficient takes it and one unit less the one below; a
// silent stretch or no correlation gives 0; gains beyond the range of the comparison's shift give 7.
TEST(LagSearch, TheCoefficientChoiceAtItsEdges) {
  for (int64_t energy : {int64_t{1}, int64_t{3}, int64_t{4096}, int64_t{1} << 32}) {
    for (int i = 0; i < 8; ++i) {
      // correlation x 2^-30 / energy = kCoefficients[i] / 2^30 exactly.
      const int64_t exact = kCoefficients[i] * energy;
      EXPECT_EQ(aaczenc::ltpCoefficientIndex(exact, -30, energy), i) << energy;
      EXPECT_EQ(aaczenc::ltpCoefficientIndex(exact - 1, -30, energy), std::max(i - 1, 0)) << energy;
    }
  }
  EXPECT_EQ(aaczenc::ltpCoefficientIndex(0, 20, 1000), 0);
  EXPECT_EQ(aaczenc::ltpCoefficientIndex(5000, 20, 0), 0);
  EXPECT_EQ(aaczenc::ltpCoefficientIndex(1, 62, INT64_MAX), 0);  // a gain of 1/2
  EXPECT_EQ(aaczenc::ltpCoefficientIndex(1, 63, INT64_MAX), 4);  // just above 1
  EXPECT_EQ(aaczenc::ltpCoefficientIndex(1, 64, INT64_MAX), 7);  // just above 2
  EXPECT_EQ(aaczenc::ltpCoefficientIndex(INT64_MAX, 60, INT64_MAX), 7);
}

}  // namespace
