// Every upper processor level, forced for the whole life of the encoder state, writes a stream that decodes as well
// as level 0's. Where a level writes the very bytes of level 0 that is proof enough; where it does not, both
// streams go through third-party decoders and the upper level's SNR against the input must come within a small
// margin of level 0's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "stream_harness.h"
#include "support/level_scope.h"
#include "support/variants.h"

using namespace aaczenc_test;

namespace {

constexpr long kCodecDelay = 2048;    // samples between the input and the decoded output
constexpr double kSnrMarginDb = 0.5;  // how far below level 0's SNR an upper level may fall
constexpr int kFrames = 40;

struct LevelCase {
  const char* name;
  EncoderSettings settings;
};

// LC and LTP, left/right and joint, mono with the per-band noise control, and 5.1.
const LevelCase kCases[] = {
    {"lc_left_right", {48000, 2, 128000, aaczencObjectLc, aaczencStereoLeftRight, 0}},
    {"lc_joint", {48000, 2, 128000, aaczencObjectLc, aaczencStereoJoint, 0}},
    {"ltp_joint", {44100, 2, 96000, aaczencObjectLtp, aaczencStereoJoint, 0}},
    {"lc_mono_noise_control", {32000, 1, 48000, aaczencObjectLc, aaczencStereoMono, 1}},
    {"lc_5_1", {48000, 6, 384000, aaczencObjectLc, aaczencStereoJoint, 0}},
};

// Tones, band-limited noise and a loud burst, so that long and short blocks, tonal and noisy bands all occur.
Pcm signalFor(const EncoderSettings& s) {
  Pcm pcm = lowPassNoise(s.channels, s.sampleRate, kFrames, s.sampleRate / 5.0, 0.3, 77);
  const Pcm tones = tone(s.channels, s.sampleRate, kFrames, 0.4, {440.0, 660.0, 1210.0, 90.0, 1800.0, 3100.0});
  for (size_t k = 0; k < pcm.size(); ++k) {
    const bool burst = (k / size_t(s.channels)) % 20000 < 600;
    const int32_t v = int32_t(pcm[k]) + tones[k];
    pcm[k] = int16_t(std::clamp(burst ? 2 * v : v, -32768, 32767));
  }
  return pcm;
}

// The SNR of the worst channel, aligned on the codec delay, over the frames after the start-up.
double worstSnr(const char* decoder, const EncoderSettings& s, const Stream& stream, const Pcm& input) {
  Pcm decoded;
  std::string log;
  EXPECT_TRUE(decode(decoder, stream, s.channels, &decoded, &log)) << decoder << ": " << log;
  const long missing = long(input.size() - decoded.size()) / s.channels;
  const long count = long(decoded.size() / size_t(s.channels)) - 4 * 1024 - 2048;
  double worst = 1000;
  for (int c = 0; c < s.channels; ++c) {
    worst = std::min(worst, compare(input, c, decoded, c, s.channels, kCodecDelay - missing, 4096, count).snr);
  }
  return worst;
}

TEST(EncoderLevels, EveryLevelDecodesAsWellAsLevelZero) {
  for (const LevelCase& c : kCases) {
    const Pcm input = signalFor(c.settings);
    const Stream reference = encodeAdts(c.settings, input);
    ASSERT_EQ(reference.payloadBytes.size(), size_t(kFrames)) << c.name;
    for (const zvks_test::Slot& slot : zvks_test::slots()) {
      if (slot.index == 0 || !slot.runnable) continue;
      Stream stream;
      {
        zvks_test::LevelScope level(slot.index);
        stream = encodeAdts(c.settings, input);
      }
      EXPECT_TRUE(stream.crcMatches) << c.name << " level " << slot.index;
      if (stream.bytes == reference.bytes) {
        std::printf("%s level %d: the bytes of level 0\n", c.name, slot.index);
        continue;
      }
      // Not the same bytes: the decoders judge, against level 0's stream.
      for (const char* decoder : {"ffmpeg", "faad"}) {
        if (!haveProgram(decoder))
          GTEST_SKIP() << decoder << " is not installed: level " << slot.index << " of " << c.name
                       << " writes other bytes than level 0";
        const double upper = worstSnr(decoder, c.settings, stream, input);
        const double base = worstSnr(decoder, c.settings, reference, input);
        EXPECT_GE(upper, base - kSnrMarginDb) << c.name << " level " << slot.index << " " << decoder;
        std::printf("%s level %d (%s): %.2f dB, level 0 %.2f dB\n", c.name, slot.index, decoder, upper, base);
      }
    }
  }
}

}  // namespace
