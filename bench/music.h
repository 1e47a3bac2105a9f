// The benchmarks' input: real music as raw 48 kHz stereo 16-bit PCM, named by ZVKS_BENCH_PCM (scripts/bench
// decodes it from recordings at run time; no audio is kept in the repository).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zvks_bench {

inline constexpr size_t kFrameLength = 1024;  // samples per channel in a frame

// Whole stereo frames of the file, or none when ZVKS_BENCH_PCM is unset or unreadable.
inline const std::vector<int16_t>& stereoMusic() {
  static const std::vector<int16_t> samples = [] {
    std::vector<int16_t> pcm;
    const char* path = std::getenv("ZVKS_BENCH_PCM");
    if (!path) return pcm;
    if (FILE* f = std::fopen(path, "rb")) {
      int16_t buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, sizeof(int16_t), 4096, f)) > 0) pcm.insert(pcm.end(), buffer, buffer + n);
      std::fclose(f);
    }
    pcm.resize(pcm.size() / (2 * kFrameLength) * 2 * kFrameLength);
    return pcm;
  }();
  return samples;
}

// Six channels, L R C LFE Ls Rs, from the stereo music: the centre and LFE are the mid signal, the surrounds the
// left and right channels half a frame later, so that no two channels are the same.
inline std::vector<int16_t> surroundMusic(const std::vector<int16_t>& stereo) {
  const size_t frames = stereo.size() / 2, lag = kFrameLength / 2;
  std::vector<int16_t> out(frames * 6);
  for (size_t k = 0; k < frames; ++k) {
    const int16_t l = stereo[2 * k], r = stereo[2 * k + 1];
    const size_t later = (k + lag) % frames;
    const auto mid = int16_t((int32_t(l) + r) / 2);
    const int16_t channels[6] = {l, r, mid, mid, stereo[2 * later], stereo[2 * later + 1]};
    for (size_t c = 0; c < 6; ++c) out[6 * k + c] = channels[c];
  }
  return out;
}

}  // namespace zvks_bench
