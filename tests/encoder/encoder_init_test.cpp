/*
 * Sets up encoder states and compares the fields they end up with to literal figures: bit budgets,
 * band limits, element types and the layout of the memory block. Most cases go through the Encoder
 * helper, which asks aaczencInit for the size with a null state, allocates that much and calls it
 * again to fill the block. The tests then read the state through fixedPart, so a case has to see
 * status aaczencOk first. Rejected parameters and the size call itself are checked by calling
 * aaczencInit directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "aaczenc.h"
#include "state.h"

namespace {

// Owns the block that its state lives in. When the size call fails the block stays empty, so s()
// may be used only once status is aaczencOk. The state holds pointers into this block, so a copied
// Encoder would still refer to the first one's memory.
struct Encoder {
  std::vector<uint8_t> block;
  AaczencStatus status = aaczencBadParameter;
  uint32_t size = 0;
  Encoder(int32_t rate, int32_t channels, int32_t bitRate, int32_t objectType = aaczencObjectLc,
          int32_t psyBandFlag = 0) {
    status = aaczencInit(nullptr, rate, channels, bitRate, objectType, aaczencStereoJoint, psyBandFlag, &size);
    if (status != aaczencOk) return;
    // A non-zero fill, so that a field the set-up forgets to write does not pass for a zero.
    block.assign(size, 0xCD);
    uint32_t second = 0;
    status = aaczencInit(state(), rate, channels, bitRate, objectType, aaczencStereoJoint, psyBandFlag, &second);
    EXPECT_EQ(second, size);
  }
  AaczencState* state() { return reinterpret_cast<AaczencState*>(block.data()); }
  const AaczencState& s() { return *aaczenc::fixedPart(state()); }
};

TEST(EncoderInit, WorkedFiguresAt48000StereoAnd44100) {
  Encoder e(48000, 2, 128000);
  ASSERT_EQ(e.status, aaczencOk);
  const AaczencState& s = e.s();
  EXPECT_EQ(s.elementInfo[0].elementType, aaczenc::kCpe);
  // 128000 x 1024 / 48000 = 2730 bits a frame, down to whole bytes 2728, less 3. At 44100 Hz the
  // same steps give 2972, 2968 and 2965.
  EXPECT_EQ(s.elementInfo[0].averageBits, 2725);
  EXPECT_EQ(s.elementInfo[0].reservoirMax, 12288);
  EXPECT_EQ(s.msBitTransferFactor, 3890);
  EXPECT_EQ(s.balanceLimit, 3);
  EXPECT_EQ(s.maxBand[0], 41);
  EXPECT_EQ(s.coefficientLimit[0], 704);
  EXPECT_EQ(s.bandLimit[0], 40);
  EXPECT_EQ(s.maxBand[2], 12);
  EXPECT_EQ(s.coefficientLimit[2], 768);
  EXPECT_EQ(s.elementInfo[1].rateStep, 2);
  EXPECT_EQ(s.elementInfo[0].previousWindowShape, 1);
  uint32_t frames = 9;
  EXPECT_EQ(aaczencGetFrameCount(&frames, e.state()), aaczencOk);
  EXPECT_EQ(frames, 0u);

  Encoder f(44100, 2, 128000);
  ASSERT_EQ(f.status, aaczencOk);
  EXPECT_EQ(f.s().elementInfo[0].averageBits, 2965);
  EXPECT_EQ(f.s().maxBand[0], 43);
  EXPECT_EQ(f.s().coefficientLimit[0], 768);
  EXPECT_EQ(f.s().bandLimit[0], 41);
}

// The frame has 384000 x 1024 / 48000 = 8192 bits, less 3. The elements share all of them: 314 +
// 1575 + 3150 + 3150 = 8189, a pair getting twice the single channel's part. Tags count within one
// element type, so only the second pair has tag 1.
TEST(EncoderInit, SixChannelsBudgetsTagsAndLfe) {
  Encoder e(48000, 6, 384000);
  ASSERT_EQ(e.status, aaczencOk);
  const AaczencState& s = e.s();
  const int types[6] = {aaczenc::kSce, aaczenc::kCpe, aaczenc::kCpe, aaczenc::kCpe, aaczenc::kCpe, aaczenc::kLfe};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(s.elementInfo[c].elementType, types[c]) << c;
  EXPECT_EQ(s.elementInfo[5].averageBits, 314);
  EXPECT_EQ(s.elementInfo[0].averageBits, 1575);
  EXPECT_EQ(s.elementInfo[1].averageBits, 3150);
  EXPECT_EQ(s.elementInfo[3].averageBits, 3150);
  EXPECT_EQ(s.elementInfo[0].instanceTag, 0);
  EXPECT_EQ(s.elementInfo[1].instanceTag, 0);
  EXPECT_EQ(s.elementInfo[3].instanceTag, 1);
  EXPECT_EQ(s.elementInfo[5].instanceTag, 0);
  EXPECT_EQ(s.lfeMaxBand[0], 7);
}

// Row n - 1 lists the element type of each of n channels: 0 single, 1 pair, 3 LFE. Both channels
// of a pair carry the pair's type.
TEST(EncoderInit, ElementMapsShortBandEndsAndLowRates) {
  const std::vector<std::vector<int>> maps = {{0},
                                              {1, 1},
                                              {0, 1, 1},
                                              {0, 1, 1, 0},
                                              {0, 1, 1, 1, 1},
                                              {0, 1, 1, 1, 1, 3},
                                              {0, 1, 1, 1, 1, 1, 1},
                                              {0, 1, 1, 1, 1, 1, 1, 3}};
  for (size_t n = 1; n <= maps.size(); ++n) {
    Encoder e(48000, int32_t(n), 64000 * int32_t(n));
    ASSERT_EQ(e.status, aaczencOk) << n;
    for (size_t c = 0; c < n; ++c) EXPECT_EQ(e.s().elementInfo[c].elementType, maps[n - 1][c]) << n << " " << c;
  }
  Encoder e(8000, 1, 16000);
  ASSERT_EQ(e.status, aaczencOk);
  // At 8000 Hz a short window has 15 bands, and the ends of window w start at index 1 + 15 w,
  // offset by 128 w. Index 16 is thus the first band of window 1, and index 120 the last band of
  // window 7.
  EXPECT_EQ(e.s().shortBandEnds[1 + 8 * 15 - 1], 1024);
  EXPECT_EQ(e.s().shortBandEnds[1], 4);
  EXPECT_EQ(e.s().shortBandEnds[16], 128 + 4);
  // 800 bit/s a channel: a bandwidth of at most 600 Hz, and the LFE limits equal the full ones.
  Encoder low(48000, 6, 4800);
  ASSERT_EQ(low.status, aaczencOk);
  for (int w = 0; w < 4; ++w) EXPECT_EQ(low.s().lfeMaxBand[w], low.s().maxBand[w]);
}

// Every area that the layout carves lies inside the block of the reported size.
TEST(EncoderInit, AreasLieInsideTheBlock) {
  for (int channels : {1, 2, 6, 8}) {
    Encoder e(44100, channels, 64000 * channels, aaczencObjectLc, 1);
    ASSERT_EQ(e.status, aaczencOk);
    const AaczencState& s = e.s();
    const uint8_t* begin = e.block.data();
    const uint8_t* end = begin + e.block.size();
    // Tests the whole range, not just its start; areas checked with a size of 1 only have their
    // first byte proven inside.
    auto inside = [&](const void* p, size_t bytes) {
      const auto* b = static_cast<const uint8_t*>(p);
      return b >= begin && b + bytes <= end;
    };
    EXPECT_TRUE(inside(&s, sizeof(AaczencState)));
    EXPECT_TRUE(inside(s.elementInfo, sizeof(aaczenc::AaczencElementInfo) * size_t(channels)));
    EXPECT_TRUE(inside(s.crcRanges, sizeof(AaczencCrcRange) * size_t(channels)));
    EXPECT_TRUE(inside(s.channelAreas, 76296 * size_t(channels)));
    // Three frames a channel, each of 1024 16-bit samples.
    for (int i = 0; i < 3 * channels; ++i) EXPECT_TRUE(inside(s.ringFrames[i], 2048));
    for (int b = 0; b < 12; ++b) EXPECT_TRUE(inside(s.codeTableSpecs[b], 1));
    EXPECT_TRUE(inside(s.filterbank.mdctWork, 1));
    EXPECT_TRUE(inside(s.psy.fftWork, 1));
    EXPECT_LE(static_cast<const uint8_t*>(s.psy.fftWork), end);
  }
}

TEST(EncoderInit, StatusesSizesAndTheCap) {
  uint32_t size = 0, other = 0;
  EXPECT_EQ(aaczencInit(nullptr, 48000, 2, 128000, 2, 1, 0, nullptr), aaczencNullPointer);
  EXPECT_EQ(aaczencInit(nullptr, 48000, 0, 128000, 2, 1, 0, &size), aaczencBadParameter);
  EXPECT_EQ(aaczencInit(nullptr, 47999, 2, 128000, 2, 1, 0, &size), aaczencBadParameter);
  EXPECT_EQ(size, 0u);
  ASSERT_EQ(aaczencInit(nullptr, 48000, 2, 0, 2, 1, 0, &size), aaczencOk);  // the size call ignores the rate
  std::vector<uint8_t> block(size);
  uint32_t untouched = 77;
  // The set-up call does check the bit rate, and a refused call leaves the size output as it was.
  EXPECT_EQ(aaczencInit(reinterpret_cast<AaczencState*>(block.data()), 48000, 2, 0, 2, 1, 0, &untouched),
            aaczencBadParameter);
  EXPECT_EQ(untouched, 77u);
  ASSERT_EQ(aaczencInit(nullptr, 48000, 2, 128000, 4, 1, 0, &other), aaczencOk);
  EXPECT_GT(other, size + 2 * 10240);  // the LTP buffers and the lag search's FFT

  // Every positive rate is legal; the frame budget stops at 6144 bits a channel.
  Encoder top(48000, 2, 0x7FFFFFFF);
  ASSERT_EQ(top.status, aaczencOk);
  // The cap for two channels is 2 x 6144 = 12288 bits, less the same 3 as in every other budget
  // here.
  EXPECT_EQ(top.s().elementInfo[0].averageBits, 12288 - 3);
  // The largest rate on one channel: no product of the set-up overflows, and the budget is still one channel's cap.
  Encoder topMono(96000, 1, 0x7FFFFFFF);
  ASSERT_EQ(topMono.status, aaczencOk);
  EXPECT_EQ(topMono.s().msBitTransferFactor, 0);
  EXPECT_EQ(topMono.s().elementInfo[0].averageBits, 6144 - 3);
  // Above 2097151 bit/s the product x 1024 needs 64 bits: 2100000 x 1024 / 48000 = 44800 bits for 8 channels.
  Encoder above(48000, 8, 2100000);
  ASSERT_EQ(above.status, aaczencOk);
  int32_t total = 0;
  // These are the first channels of the five elements. Adding up all eight entries would count
  // each pair's budget twice.
  for (int c : {0, 1, 3, 5, 7}) total += above.s().elementInfo[c].averageBits;
  EXPECT_EQ(total, 44800 - 3);
}

}  // namespace
