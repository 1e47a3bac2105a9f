// The psychoacoustic model on its own: set-up figures, the attack test with the window-sequence state machine,
// and the joint-stereo choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "coder.h"

using namespace aaczenc;

namespace {

struct Model {
  std::unique_ptr<AaczencPsyContext> context = std::make_unique<AaczencPsyContext>();
  std::vector<uint8_t> fft;
  std::unique_ptr<AaczencPsyChannelState> channels[2] = {std::make_unique<AaczencPsyChannelState>(),
                                                         std::make_unique<AaczencPsyChannelState>()};
  std::vector<int16_t> ring[2][3];
  int ringIndex[3] = {0, 1, 2};  // oldest, previous, newest
  explicit Model(int rateIndex = 3, int psyBandFlag = 0) {
    uint32_t size = 0;
    EXPECT_EQ(aaczencInitPsychoacoustic(nullptr, nullptr, rateIndex, psyBandFlag, &size), aaczencOk);
    fft.resize(size);
    std::memset(context.get(), 0, sizeof(*context));
    EXPECT_EQ(aaczencInitPsychoacoustic(context.get(), fft.data(), rateIndex, psyBandFlag, &size), aaczencOk);
    for (auto& ch : channels) {
      std::memset(ch.get(), 0, sizeof(*ch));
      aaczencInitChannel(ch.get());
    }
    for (auto& c : ring) {
      for (auto& slot : c) slot.assign(1024, 0);
    }
    setRing();
  }
  void setRing() {
    context->ringPosition[0] = ringIndex[2];
    context->ringPosition[1] = ringIndex[1];
    context->ringPosition[2] = ringIndex[0];
  }
  // One frame of the frame coder's analysis: the new samples into the newest slot, analyse, rotate.
  void analyse(const std::vector<int16_t>* frames, int n, int stereoWord) {
    for (int j = 0; j < n; ++j) ring[j][size_t(ringIndex[2])] = frames[j];
    channels[0]->stereoWord[context->currentToggle] = stereoWord;
    for (int j = 0; j < n; ++j) {
      context->framePointers[2 * j] = ring[j][size_t(ringIndex[1])].data();
      context->framePointers[2 * j + 1] = ring[j][size_t(ringIndex[2])].data();
    }
    AaczencPsyChannelState* list[2] = {channels[0].get(), channels[1].get()};
    aaczencAnalyzeElement(list, context.get(), 3, n);
    for (int& r : ringIndex) r = (r + 1) % 3;
    setRing();
    context->currentToggle = (context->currentToggle - 1) & 1;
    context->otherToggle = (context->otherToggle - 1) & 1;
  }
};

TEST(Psychoacoustic, SetUpFiguresAt48000) {
  Model plain(3, 0), banded(3, 1);
  EXPECT_EQ(plain.context->longPartitionWidthBits, 7);
  EXPECT_EQ(plain.context->shortPartitionWidthBits, 0);
  EXPECT_EQ(plain.context->longBandWidthBits, 0);
  EXPECT_EQ(banded.context->shortPartitionWidthBits, 4);
  EXPECT_EQ(banded.context->longBandWidthBits, 7);  // the widest band at 48000 Hz has 96 lines
  EXPECT_EQ(plain.channels[0]->thresholdExponent[0], 134217727);
  EXPECT_EQ(plain.context->currentToggle, 1);
  // Every spreading row sums to 1.0 in Q15, up to the rounding of its division.
  const int n = 69;
  for (int i = 0; i < n; ++i) {
    int sum = 0;
    for (int j = 0; j < n; ++j) sum += plain.context->longSpreading[i * n + j];
    EXPECT_NEAR(sum, 32768, n) << i;
  }
}

// A click wants short blocks: the sequence runs start, eight-short ..., stop, long, by the state machine's rules.
TEST(Psychoacoustic, ClickSwitchesToShortBlocksAndBack) {
  for (int psyBandFlag : {0, 1}) {
    Model m(3, psyBandFlag);
    // Quiet noise (a pure tone at the floor of the 16-bit spectrum has a large entropy and wants short blocks).
    std::mt19937 gen(1);
    std::vector<int> sequence;
    for (int f = 0; f < 12; ++f) {
      std::vector<int16_t> samples(1024);
      for (auto& v : samples) v = int16_t(int(gen() % 601) - 300);
      if (f == 6) {
        for (int k = 600; k < 608; ++k) samples[size_t(k)] = 30000;
      }
      const std::vector<int16_t> frame[1] = {samples};
      m.analyse(frame, 1, 0);
      sequence.push_back(m.channels[0]->windowSequence);
    }
    bool sawShort = false;
    for (size_t f = 1; f < sequence.size(); ++f) {
      const int a = sequence[f - 1], b = sequence[f];
      EXPECT_TRUE(a != kLongStart || b == kEightShort) << f;
      EXPECT_TRUE(a != kEightShort || b == kEightShort || b == kLongStop) << f;
      EXPECT_TRUE(b != kEightShort || a == kLongStart || a == kEightShort) << f;
      EXPECT_TRUE(b != kLongStop || a == kEightShort) << f;
      sawShort |= b == kEightShort;
    }
    EXPECT_TRUE(sawShort) << psyBandFlag;
    EXPECT_EQ(sequence[5], kOnlyLong);
    EXPECT_EQ(sequence.back(), kOnlyLong);
  }
}

TEST(Psychoacoustic, JointStereoTakesMidSideForIdenticalChannels) {
  Model m;
  std::vector<int16_t> a(1024);
  for (int f = 0; f < 4; ++f) {
    for (int k = 0; k < 1024; ++k) a[size_t(k)] = int16_t(8000 * std::sin((f * 1024 + k) * 0.031));
    const std::vector<int16_t> frames[2] = {a, a};
    m.analyse(frames, 2, aaczencStereoJoint);
    EXPECT_EQ(m.channels[0]->stereoWord[m.context->otherToggle], aaczencStereoMidSide) << f;
    EXPECT_EQ(m.channels[0]->balanceRatio[m.context->otherToggle], 16) << f;
    EXPECT_EQ(m.channels[0]->windowSequence, m.channels[1]->windowSequence);
  }
}

}  // namespace
