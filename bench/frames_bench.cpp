// Whole frames through the public encoder API, at 48000 Hz on one core at processor level 0 (the library's
// starting level), over real music: the time of one frame of each configuration.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "aaczenc.h"
#include "music.h"

namespace {

using zvks_bench::kFrameLength;

struct FrameCase {
  int32_t channels, bitRate, objectType, stereoMode;
};

void encodeFrames(benchmark::State& state, FrameCase c) {
  const std::vector<int16_t>& stereo = zvks_bench::stereoMusic();
  if (stereo.empty()) {
    state.SkipWithError("set ZVKS_BENCH_PCM to a raw 48 kHz stereo 16-bit file (scripts/bench does)");
    return;
  }
  const std::vector<int16_t> music = c.channels == 6 ? zvks_bench::surroundMusic(stereo) : stereo;
  uint32_t size = 0;
  aaczencInit(nullptr, 48000, c.channels, c.bitRate, c.objectType, c.stereoMode, 0, &size);
  std::vector<uint8_t> block(size);
  auto* encoder = reinterpret_cast<AaczencState*>(block.data());
  if (aaczencInit(encoder, 48000, c.channels, c.bitRate, c.objectType, c.stereoMode, 0, &size) != aaczencOk) {
    state.SkipWithError("the encoder refused the settings");
    return;
  }
  const size_t frameSamples = kFrameLength * size_t(c.channels), frames = music.size() / frameSamples;
  std::vector<int16_t> frame(frameSamples);
  std::vector<uint8_t> out(6144 / 8 * size_t(c.channels));
  size_t next = 0;
  uint64_t bytes = 0;
  for (auto _ : state) {
    // The encoder reorders six channels in place, so each frame is copied in first, as a caller would.
    std::memcpy(frame.data(), music.data() + next * frameSamples, frameSamples * sizeof(int16_t));
    uint32_t written = 0;
    aaczencEncodeFrame(frame.data(), &written, out.data(), encoder);
    benchmark::DoNotOptimize(out.data());
    bytes += written;
    next = (next + 1) % frames;
  }
  state.counters["bytes_per_frame"] = benchmark::Counter(double(bytes) / double(state.iterations()));
  state.counters["state_bytes"] = double(size);
}

BENCHMARK_CAPTURE(encodeFrames, lc_left_right, FrameCase{2, 128000, aaczencObjectLc, aaczencStereoLeftRight});
BENCHMARK_CAPTURE(encodeFrames, lc_joint, FrameCase{2, 128000, aaczencObjectLc, aaczencStereoJoint});
BENCHMARK_CAPTURE(encodeFrames, lc_mid_side, FrameCase{2, 128000, aaczencObjectLc, aaczencStereoMidSide});
BENCHMARK_CAPTURE(encodeFrames, ltp_left_right, FrameCase{2, 128000, aaczencObjectLtp, aaczencStereoLeftRight});
BENCHMARK_CAPTURE(encodeFrames, ltp_joint, FrameCase{2, 128000, aaczencObjectLtp, aaczencStereoJoint});
BENCHMARK_CAPTURE(encodeFrames, lc_5_1_left_right, FrameCase{6, 384000, aaczencObjectLc, aaczencStereoLeftRight});
BENCHMARK_CAPTURE(encodeFrames, lc_5_1_joint, FrameCase{6, 384000, aaczencObjectLc, aaczencStereoJoint});

}  // namespace
