// libFuzzer target for the encoder core: the first bytes choose the init parameters and the processor level, the
// rest is the PCM. Every frame must fit the buffer that the standard gives each channel, must leave the bytes around
// it alone, and two states fed the same input must write the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "aaczenc.h"
#include "core/level.h"
#include "fuzz_input.h"

using namespace aaczenc_fuzz;

namespace {

constexpr uint32_t kChannelBits = 6144;  // largest frame of one channel, in bits
constexpr size_t kGuardBytes = 16;
constexpr uint8_t kGuard = 0xA5;

struct Run {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> frameBytes;
};

// Encodes up to kMaxFrames frames; false when the parameters are refused (the same for both runs).
bool encode(const Parameters& p, const uint8_t* pcm, size_t pcmBytes, Run* run) {
  uint32_t size = 0;
  if (aaczencInit(nullptr, p.sampleRate, p.channels, p.bitRate, p.objectType, p.stereoMode, p.psyBandFlag, &size) !=
      aaczencOk) {
    return false;
  }
  std::vector<uint8_t> block(size + 1);
  auto* state = reinterpret_cast<AaczencState*>(block.data() + 1);  // any alignment is allowed
  if (aaczencInit(state, p.sampleRate, p.channels, p.bitRate, p.objectType, p.stereoMode, p.psyBandFlag, &size) !=
      aaczencOk) {
    return false;
  }
  const size_t channels = size_t(p.channels);
  const uint32_t maxBytes = kChannelBits / 8 * uint32_t(channels);
  const size_t frameSamples = kFrameLength * channels;
  const size_t frames = std::min(kMaxFrames, pcmBytes / 2 / frameSamples + 3);
  std::vector<int16_t> frame(frameSamples);
  std::vector<uint8_t> out(1 + maxBytes + kGuardBytes);
  for (size_t f = 0; f < frames; ++f) {
    for (size_t k = 0; k < frameSamples; ++k) frame[k] = sampleAt(pcm, pcmBytes, f * frameSamples + k);
    std::memset(out.data(), kGuard, out.size());
    uint32_t written = 0;
    if (aaczencEncodeFrame(frame.data(), &written, out.data() + 1, state) != aaczencOk) abort();
    if (written > maxBytes) abort();  // a frame above 6144 bits a channel
    if (out[0] != kGuard) abort();    // the byte before the frame was touched
    for (size_t g = 1 + maxBytes; g < out.size(); ++g) {
      if (out[g] != kGuard) abort();  // written past the largest frame
    }
    const AaczencCrcRange* ranges = nullptr;
    if (aaczencGetCrcRanges(&ranges, state) != aaczencOk) abort();
    const uint8_t* first = out.data() + 1;
    for (size_t c = 0; c < channels; ++c) {
      if (ranges[c].bits < 0 || uint32_t(ranges[c].bits) > kChannelBits) abort();
      // The bits that the CRC covers lie inside the frame just written.
      const ptrdiff_t begin = (reinterpret_cast<const uint8_t*>(ranges[c].word) - first) * 8 + 32 - ranges[c].freeBits;
      if (begin < 0 || begin + ranges[c].bits > ptrdiff_t(written) * 8) abort();
    }
    uint32_t count = 0;
    if (aaczencGetFrameCount(&count, state) != aaczencOk || count != f + 1) abort();  // every call is a frame
    run->bytes.insert(run->bytes.end(), out.begin() + 1, out.begin() + 1 + written);
    run->frameBytes.push_back(written);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Parameters p;
  if (!readParameters(data, size, &p)) return 0;
  // The state is laid out and run at the same level, as an application's would be.
  zvksCurrentCpuLevel = levelRunnable(p.level) ? p.level : 0;
  Run first, second;
  const bool accepted = encode(p, data + 8, size - 8, &first);
  if (encode(p, data + 8, size - 8, &second) != accepted) abort();
  if (first.bytes != second.bytes || first.frameBytes != second.frameBytes) abort();  // not deterministic
  return 0;
}
