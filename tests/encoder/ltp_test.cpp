// The lag search of long-term prediction against histories whose best lag is known.
#include <gtest/gtest.h>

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
      const int64_t expected = (int64_t(history[size_t(2048 - L + n)]) * kLtpCoefQ30[4] + 32768) >> 16;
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

}  // namespace
