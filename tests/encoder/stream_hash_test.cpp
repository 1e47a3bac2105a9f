// Pins the bytes that the encoder writes for a fixed signal, so that work on speed cannot change a single one. The
// signal is made with integer arithmetic only, so every platform feeds the same samples; a new hash is pinned
// only when a change of the output is intended.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "stream_harness.h"

namespace {

using aaczenc_test::EncoderSettings;
using aaczenc_test::Pcm;

constexpr int kFrames = 24;

// 64-bit FNV-1a.
uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001B3ull;
  return hash;
}

// A tone of a few harmonics per channel (triangle waves from a phase counter), noise from a linear congruential
// generator, and a click every fifth frame so that short blocks appear too.
Pcm testSignal(int channels) {
  Pcm pcm(size_t(kFrames) * 1024 * size_t(channels));
  uint32_t noise = 12345;
  for (size_t k = 0; k < pcm.size() / size_t(channels); ++k) {
    for (int c = 0; c < channels; ++c) {
      const uint32_t phase = uint32_t(k) * uint32_t(5000 + 1500 * c) * 3u;  // a 32-bit turn per wrap
      const int32_t triangle = int32_t(phase >> 16 < 32768 ? phase >> 16 : 65535 - (phase >> 16)) - 16384;
      const int32_t overtone = int32_t((phase * 3u) >> 20) - 2048;
      noise = noise * 1664525u + 1013904223u;
      const int32_t hiss = int32_t(noise >> 20) - 2048;
      const bool click = k % 5120 < 64;
      const int32_t v = triangle + overtone + hiss + (click ? (k & 1 ? 20000 : -20000) : 0);
      pcm[k * size_t(channels) + size_t(c)] = int16_t(std::clamp(v, -32768, 32767));
    }
  }
  return pcm;
}

struct HashCase {
  const char* name;
  EncoderSettings settings;
  bool adts;  // ADTS frames with CRC, else an ADIF header and raw data blocks
  uint64_t hash;
};

const HashCase kCases[] = {
    {"lc_left_right", {48000, 2, 128000, aaczencObjectLc, aaczencStereoLeftRight, 0}, false, 0xa69751e2bf1e165dull},
    {"lc_joint", {48000, 2, 128000, aaczencObjectLc, aaczencStereoJoint, 0}, false, 0xf7c5292dee2f88eeull},
    {"ltp_left_right", {48000, 2, 128000, aaczencObjectLtp, aaczencStereoLeftRight, 0}, false, 0x63e13b0eda0af49bull},
    {"lc_5_1", {48000, 6, 384000, aaczencObjectLc, aaczencStereoJoint, 0}, false, 0x81fb5a99438f6489ull},
    {"lc_mono_noise_control_44100",
     {44100, 1, 64000, aaczencObjectLc, aaczencStereoMono, 1},
     false,
     0x1720a9c6f0c97191ull},
    {"adts_lc_joint", {48000, 2, 128000, aaczencObjectLc, aaczencStereoJoint, 0}, true, 0x8b6843502dd21acfull},
};

TEST(StreamHash, EveryStreamKeepsItsBytes) {
  for (const HashCase& c : kCases) {
    const Pcm input = testSignal(c.settings.channels);
    const aaczenc_test::Stream stream =
        c.adts ? aaczenc_test::encodeAdts(c.settings, input) : aaczenc_test::encodeAdif(c.settings, input);
    ASSERT_EQ(stream.payloadBytes.size(), size_t(kFrames)) << c.name;
    EXPECT_EQ(fnv1a(stream.bytes), c.hash) << c.name << ": 0x" << std::hex << fnv1a(stream.bytes);
  }
}

}  // namespace
