// The fuzz inputs' layout, shared by the fuzz target and the program that turns inputs into streams for the
// decoders: eight bytes of parameters, then little-endian PCM that wraps round.
#pragma once

#include <cstddef>
#include <cstdint>

namespace aaczenc_fuzz {

constexpr int32_t kSampleRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
constexpr size_t kFrameLength = 1024;  // samples per channel in a frame
constexpr size_t kMaxFrames = 6;       // the block codes the input two calls behind: six calls reach the output

constexpr int kLevels = 6;  // dispatch slots 0 to 5

struct Parameters {
  int32_t sampleRate, channels, bitRate, objectType, stereoMode, psyBandFlag, level;
};

// Eight bytes of parameters: rate index, channels, the bit rate's 32 bits (big-endian, two's complement), object
// type (3 bits) and stereo mode (5 bits), psy band flag and processor level. Out-of-range values are kept on purpose
// for the parameter checks to see; every positive 32-bit rate is legal.
inline bool readParameters(const uint8_t* data, size_t size, Parameters* p) {
  if (size < 8) return false;
  p->sampleRate = data[0] < 12 ? kSampleRates[data[0]] : int32_t(data[0]) * 1000;
  p->channels = data[1] % 10;  // 0 is an error
  p->bitRate = int32_t(uint32_t(data[2]) << 24 | uint32_t(data[3]) << 16 | uint32_t(data[4]) << 8 | data[5]);
  p->objectType = data[6] & 7;
  p->stereoMode = data[6] >> 3;  // 0 to 3 are the modes; the others must behave as one of them
  p->psyBandFlag = data[7] & 1;
  p->level = (data[7] >> 1) % kLevels;
  return true;
}

// Whether this processor runs the dispatch slot's variants; a slot it lacks is fuzzed at level 0 instead.
inline bool levelRunnable(int level) {
  if (level >= 5) return __builtin_cpu_supports("avx");
  if (level == 4) return __builtin_cpu_supports("sse4.1");
  if (level >= 2) return __builtin_cpu_supports("ssse3");
  return true;
}

// Little-endian samples that wrap round, so that short inputs still fill every frame; silence without any.
inline int16_t sampleAt(const uint8_t* pcm, size_t pcmBytes, size_t index) {
  const size_t samples = pcmBytes / 2;
  if (samples == 0) return 0;
  const size_t at = 2 * (index % samples);
  return int16_t(uint16_t(pcm[at] | pcm[at + 1] << 8));
}

}  // namespace aaczenc_fuzz
