// The primitives that the encoder runs most, at the sizes it runs them, on windows of real music, at processor
// level 0 (the library's starting level). The code tables are the encoder's own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "coder.h"
#include "music.h"
#include "zvks.h"

namespace {

using zvks_bench::kFrameLength;

constexpr int kFftNoNormalisation = 8;  // the flag the encoder's spectra use
constexpr int kFftHint = 1;
constexpr int kShortSum = 16;     // a short band's lines
constexpr int kSectionKeys = 32;  // the keys of one section, packed two or four lines to a key
constexpr int kQuadBook = 1;      // a book of 81 keys
constexpr int kEscapeBook = 11;

// n samples of the left channel from `start` on, or a quiet ramp without music so that the entries still run.
std::vector<int16_t> leftChannel(size_t start, size_t n) {
  const std::vector<int16_t>& music = zvks_bench::stereoMusic();
  std::vector<int16_t> out(n);
  for (size_t k = 0; k < n; ++k) {
    out[k] = music.empty() ? int16_t(k * 37 % 2000 - 1000) : music[(2 * (start + k)) % music.size()];
  }
  return out;
}

struct AlignedBuffer {
  explicit AlignedBuffer(int bytes) : data(static_cast<uint8_t*>(std::aligned_alloc(64, size_t(bytes + 63) & ~63u))) {}
  ~AlignedBuffer() { std::free(data); }
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  uint8_t* data;
};

void realFft(benchmark::State& state) {
  const int order = int(state.range(0)), n = 1 << order;
  int specSize = 0, initSize = 0, workSize = 0;
  zvksFftGetSizeReal_16s(order, kFftNoNormalisation, kFftHint, &specSize, &initSize, &workSize);
  AlignedBuffer spec(specSize), init(initSize), work(workSize);
  ZvksFftSpecReal_16s* fft = nullptr;
  zvksFftInitReal_16s(&fft, order, kFftNoNormalisation, kFftHint, spec.data, init.data);
  const std::vector<int16_t> src = leftChannel(48000, size_t(n));
  std::vector<int16_t> dst(size_t(n) + 2);
  for (auto _ : state) {
    zvksFftFwdReal_16s_Sfs(src.data(), dst.data(), fft, order, work.data);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(realFft)->Arg(11)->Arg(8);

void mdct(benchmark::State& state) {
  const int n = int(state.range(0));
  int specSize = 0, initSize = 0, workSize = 0;
  zvksMdctGetSize_16s(n, &specSize, &initSize, &workSize);
  AlignedBuffer spec(specSize), init(initSize), work(workSize);
  ZvksMdctSpec_16s* transform = nullptr;
  zvksMdctInit_16s(&transform, n, spec.data, init.data);
  const std::vector<int16_t> src = leftChannel(96000, size_t(n));
  std::vector<int16_t> dst(size_t(n) / 2);
  for (auto _ : state) {
    zvksMdctFwd_16s_Sfs(src.data(), dst.data(), transform, 1, work.data);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(mdct)->Arg(2048)->Arg(256);

void complexMagnitude(benchmark::State& state) {
  const std::vector<int16_t> src = leftChannel(144000, 2 * kFrameLength);
  std::vector<int16_t> dst(kFrameLength);
  for (auto _ : state) {
    zvksMagn_16sc16s_Sfs(reinterpret_cast<const Zvks16sc*>(src.data()), dst.data(), int(kFrameLength), 1);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(complexMagnitude);

// The encoder's code-table specs, built once.
const std::vector<void*>& codeTableSpecs() {
  static AlignedBuffer* area = nullptr;
  static const std::vector<void*> specs = [] {
    std::vector<void*> s(12);
    uint32_t size = 0;
    aaczencInitHuffman(nullptr, &size);
    area = new AlignedBuffer(int(size) + 64);
    s[0] = area->data;
    aaczencInitHuffman(s.data(), &size);
    return s;
  }();
  return specs;
}

void vlcCount(benchmark::State& state) {
  const auto* spec = static_cast<const ZvksVlcSpec_32s*>(codeTableSpecs()[kQuadBook]);
  std::vector<int16_t> keys = leftChannel(192000, kSectionKeys);
  for (int16_t& k : keys) k = int16_t(std::abs(k) % 81);
  int bits = 0;
  for (auto _ : state) {
    zvksVlcCount_16s(keys.data(), kSectionKeys, &bits, spec);
    benchmark::DoNotOptimize(bits);
  }
}
BENCHMARK(vlcCount);

void escapeCount(benchmark::State& state) {
  const auto* spec = static_cast<const ZvksVlcSpec_32s*>(codeTableSpecs()[kEscapeBook]);
  std::vector<int16_t> values = leftChannel(240000, 2 * kSectionKeys);
  for (int16_t& v : values) v = int16_t(v / 256);  // quantised lines, some above the escape threshold
  int bits = 0;
  for (auto _ : state) {
    zvksHuffCountEscape_16s(values.data(), 2 * kSectionKeys, &bits, spec);
    benchmark::DoNotOptimize(bits);
  }
}
BENCHMARK(escapeCount);

void shortSum(benchmark::State& state) {
  const std::vector<int16_t> src = leftChannel(288000, kShortSum);
  int32_t sum = 0;
  for (auto _ : state) {
    zvksSum_16s32s_Sfs(src.data(), kShortSum, &sum, 0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(shortSum);

void shortDotProduct(benchmark::State& state) {
  const std::vector<int16_t> a = leftChannel(336000, kShortSum), b = leftChannel(336500, kShortSum);
  int32_t dot = 0;
  for (auto _ : state) {
    zvksDotProd_16s32s_Sfs(a.data(), b.data(), kShortSum, &dot, 8);
    benchmark::DoNotOptimize(dot);
  }
}
BENCHMARK(shortDotProduct);

// The conversion the encoder runs: 32-bit spectra down to 16 bits.
void convert32sTo16s(benchmark::State& state) {
  const std::vector<int16_t> music = leftChannel(384000, kFrameLength);
  std::vector<int32_t> src(kFrameLength);
  for (size_t k = 0; k < kFrameLength; ++k) src[k] = int32_t(music[k]) * 1000;
  std::vector<int16_t> dst(kFrameLength);
  for (auto _ : state) {
    zvksConvert_32s16s_Sfs(src.data(), dst.data(), int(kFrameLength), 10);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(convert32sTo16s);

}  // namespace
