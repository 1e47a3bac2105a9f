#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#if !defined(_WIN32)
#include <pthread.h>
#endif

#include "aaczenc.h"
#include "core/allocator.h"
#include "state.h"
#include "stream_harness.h"

using namespace aaczenc_test;

namespace {

struct Block {
  std::vector<uint8_t> bytes;
  AaczencState* state = nullptr;
  // The state lies `offset` bytes into a block of exactly the reported size plus the offset.
  Block(const EncoderSettings& s, size_t offset = 0) {
    uint32_t size = 0;
    EXPECT_EQ(
        aaczencInit(nullptr, s.sampleRate, s.channels, s.bitRate, s.objectType, s.stereoMode, s.psyBandFlag, &size),
        aaczencOk);
    bytes.assign(size + offset, 0x5A);
    state = reinterpret_cast<AaczencState*>(bytes.data() + offset);
    EXPECT_EQ(aaczencInit(state, s.sampleRate, s.channels, s.bitRate, s.objectType, s.stereoMode, s.psyBandFlag, &size),
              aaczencOk);
  }
};

TEST(EncodeFrame, NullPointersTouchNothing) {
  EncoderSettings s;
  Block b(s);
  Pcm pcm(2048, 1000);
  uint8_t out[16];
  std::memset(out, 0xEE, sizeof out);
  uint32_t bytes = 123;
  EXPECT_EQ(aaczencEncodeFrame(nullptr, &bytes, out, b.state), aaczencNullPointer);
  EXPECT_EQ(aaczencEncodeFrame(pcm.data(), nullptr, out, b.state), aaczencNullPointer);
  EXPECT_EQ(aaczencEncodeFrame(pcm.data(), &bytes, nullptr, b.state), aaczencNullPointer);
  EXPECT_EQ(aaczencEncodeFrame(pcm.data(), &bytes, out, nullptr), aaczencNullPointer);
  EXPECT_EQ(bytes, 123u);
  EXPECT_EQ(out[0], 0xEE);
  uint32_t frames = 5;
  aaczencGetFrameCount(&frames, b.state);
  EXPECT_EQ(frames, 0u);
}

// The first block codes the silent slots; output may start anywhere and keeps the bytes before it.
TEST(EncodeFrame, FirstFrameIsSilentAndCountsFromItsStart) {
  EncoderSettings s;
  Block b(s);
  Pcm pcm = tone(2, 48000, 1, 0.5, {1000.0, 1500.0});
  std::vector<uint8_t> out(4096, 0xEE);
  uint32_t bytes = 0;
  ASSERT_EQ(aaczencEncodeFrame(pcm.data(), &bytes, out.data() + 3, b.state), aaczencOk);
  EXPECT_EQ(out[0], 0xEE);
  EXPECT_EQ(out[2], 0xEE);
  EXPECT_GT(bytes, 0u);
  EXPECT_LT(bytes, 16u);      // a pair of all-zero channels
  EXPECT_EQ(out[3] >> 5, 1);  // ID_CPE
  uint32_t frames = 0;
  aaczencGetFrameCount(&frames, b.state);
  EXPECT_EQ(frames, 1u);
}

TEST(EncodeFrame, SixChannelInputIsReorderedInPlace) {
  EncoderSettings s;
  s.channels = 6;
  s.bitRate = 384000;
  Block b(s);
  Pcm pcm(6 * 1024);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(i % 6 * 100 + i / 6 % 7);
  const Pcm before = pcm;
  uint32_t bytes = 0;
  std::vector<uint8_t> out(8192);
  aaczencEncodeFrame(pcm.data(), &bytes, out.data(), b.state);
  const int from[6] = {2, 0, 1, 4, 5, 3};
  for (size_t k = 0; k < 1024; ++k) {
    for (int j = 0; j < 6; ++j) ASSERT_EQ(pcm[6 * k + size_t(j)], before[6 * k + size_t(from[j])]);
  }
  EncoderSettings two;
  Block b2(two);
  Pcm stereo = tone(2, 48000, 1, 0.3, {440.0});
  const Pcm stereoBefore = stereo;
  aaczencEncodeFrame(stereo.data(), &bytes, out.data(), b2.state);
  EXPECT_EQ(stereo, stereoBefore);
}

size_t allocations = 0;
void* countingAllocate(uint64_t n) {
  ++allocations;
  return std::malloc(size_t(n));
}
void* countingAllocateZeroed(uint64_t count, uint64_t bytes) {
  ++allocations;
  return std::calloc(size_t(count), size_t(bytes));
}

// No allocation while encoding, and the same bytes wherever the state and the output lie.
TEST(EncodeFrame, AllocatesNothingAndDoesNotDependOnAlignment) {
  for (int objectType : {aaczencObjectLc, aaczencObjectLtp}) {
    EncoderSettings s;
    s.objectType = objectType;
    Block aligned(s), odd(s, 3);
    const Pcm input = lowPassNoise(2, 48000, 12, 8000, 0.7, 11);
    std::vector<uint8_t> outA(4096), outB(4097);
    const auto saved = zvksMemoryTable;
    zvksMemoryTable.allocate = countingAllocate;
    zvksMemoryTable.allocateZeroed = countingAllocateZeroed;
    allocations = 0;
    for (size_t f = 0; f < 12; ++f) {
      Pcm a(input.begin() + long(f * 2048), input.begin() + long((f + 1) * 2048)), c = a;
      uint32_t na = 0, nb = 0;
      aaczencEncodeFrame(a.data(), &na, outA.data(), aligned.state);
      aaczencEncodeFrame(c.data(), &nb, outB.data() + 1, odd.state);
      ASSERT_EQ(na, nb) << f;
      ASSERT_EQ(std::memcmp(outA.data(), outB.data() + 1, na), 0) << f;
    }
    zvksMemoryTable = saved;
    EXPECT_EQ(allocations, 0u);
  }
}

// The bits that align a block to a byte are zeros: no byte of a block depends on what its buffer held, and the
// bytes behind the block keep their values.
TEST(EncodeFrame, BlocksDoNotDependOnWhatTheBufferHeld) {
  struct Case {
    int objectType, stereoMode;
  } cases[] = {{aaczencObjectLc, aaczencStereoLeftRight},
               {aaczencObjectLc, aaczencStereoJoint},
               {aaczencObjectLtp, aaczencStereoLeftRight}};
  for (const Case& c : cases) {
    EncoderSettings s;
    s.objectType = c.objectType;
    s.stereoMode = c.stereoMode;
    Block zeros(s), ones(s);
    const Pcm input = lowPassNoise(2, 48000, 16, 8000, 0.7, 17);
    std::vector<uint8_t> outZeros(4096), outOnes(4096);
    int unaligned = 0;  // blocks whose ID_END does not end on a byte
    for (size_t f = 0; f < 16; ++f) {
      Pcm a(input.begin() + long(f * 2048), input.begin() + long((f + 1) * 2048)), b = a;
      std::fill(outZeros.begin(), outZeros.end(), uint8_t{0x00});
      std::fill(outOnes.begin(), outOnes.end(), uint8_t{0xFF});
      uint32_t na = 0, nb = 0;
      aaczencEncodeFrame(a.data(), &na, outZeros.data() + f % 4, zeros.state);
      aaczencEncodeFrame(b.data(), &nb, outOnes.data() + f % 4, ones.state);
      ASSERT_EQ(na, nb) << f;
      ASSERT_EQ(std::memcmp(outZeros.data() + f % 4, outOnes.data() + f % 4, na), 0)
          << "object type " << c.objectType << ", frame " << f;
      EXPECT_EQ(outOnes[f % 4 + na], 0xFF) << f;
      EXPECT_EQ(outZeros[f % 4 + na], 0x00) << f;
      // The last byte ends with ID_END (binary 111), then the padding.
      unaligned += (outOnes[f % 4 + na - 1] & 1) == 0;
    }
    EXPECT_GT(unaligned, 0) << "no block needed alignment";
  }
}

// The sanitizers' instrumentation enlarges every frame, so the bound holds for optimised builds only.
#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// A frame's working memory lies on the caller's stack, which a streaming thread has only so much of. The frames
// run on a thread whose stack was painted first; the deepest byte no longer painted is the peak.
constexpr size_t kFrameStackBound = 160 * 1024;
constexpr size_t kPaintedStack = 1024 * 1024;
constexpr uint8_t kPaint = 0xA5;

struct StackJob {
  EncoderSettings settings;
  Pcm input;
};

void* encodeOnThread(void* job) {
  const StackJob& j = *static_cast<const StackJob*>(job);
  Block b(j.settings);
  const size_t frameSamples = 1024 * size_t(j.settings.channels);
  std::vector<uint8_t> out(6144 / 8 * size_t(j.settings.channels) + 64);
  for (size_t at = 0; at + frameSamples <= j.input.size(); at += frameSamples) {
    Pcm frame(j.input.begin() + long(at), j.input.begin() + long(at + frameSamples));
    uint32_t bytes = 0;
    aaczencEncodeFrame(frame.data(), &bytes, out.data(), b.state);
  }
  return nullptr;
}

TEST(EncodeFrame, PeakStackStaysWithinItsBound) {
  for (int objectType : {aaczencObjectLc, aaczencObjectLtp}) {
    StackJob job;
    job.settings.channels = 6;
    job.settings.bitRate = 384000;
    job.settings.objectType = objectType;
    job.settings.psyBandFlag = 1;
    job.input = lowPassNoise(6, 48000, 8, 12000, 0.7, 5);
    std::vector<uint8_t> stack(kPaintedStack + 4096, kPaint);
    uint8_t* base = stack.data() + (4096 - reinterpret_cast<uintptr_t>(stack.data()) % 4096) % 4096;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstack(&attr, base, kPaintedStack);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, encodeOnThread, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    size_t untouched = 0;
    while (untouched < kPaintedStack && base[untouched] == kPaint) ++untouched;
    EXPECT_LE(kPaintedStack - untouched, kFrameStackBound) << "object type " << objectType;
  }
}
#endif

// A periodic wave of many harmonics per channel, which prediction follows, and a click every sixth frame, which
// wants short windows.
Pcm clickedPeriodicWave(int channels, int frames) {
  Pcm pcm(size_t(frames) * 1024 * size_t(channels));
  for (size_t k = 0; k < pcm.size() / size_t(channels); ++k) {
    const bool click = k % 6144 >= 3000 && k % 6144 < 3032;
    for (int c = 0; c < channels; ++c) {
      const double t = double((k + 37 * size_t(c)) % 480) / 480;
      const double wave = 12000 * (t < 0.5 ? 4 * t - 1 : 3 - 4 * t);
      pcm[k * size_t(channels) + size_t(c)] = int16_t(std::lround(click ? (k & 1 ? 30000 : -30000) : wave));
    }
  }
  return pcm;
}

// The frame's CRC against the bits that a walk of the raw data block finds protected, through LC and LTP, one to
// six channels, long and short windows.
TEST(EncodeFrame, AdtsCrcCoversTheBitsTheBlockSyntaxProtects) {
  struct Case {
    const char* name;
    int channels, objectType, rate;
    bool clicked;  // else band-limited noise
  };
  const Case cases[] = {{"lc mono", 1, aaczencObjectLc, 48000, false},
                        {"lc stereo", 2, aaczencObjectLc, 48000, false},
                        {"lc 5.1", 6, aaczencObjectLc, 48000, false},
                        {"lc stereo clicked", 2, aaczencObjectLc, 44100, true},
                        {"ltp stereo clicked", 2, aaczencObjectLtp, 48000, true},
                        {"ltp 5.1 clicked", 6, aaczencObjectLtp, 32000, true}};
  for (const Case& c : cases) {
    EncoderSettings s;
    s.channels = c.channels;
    s.bitRate = 64000 * c.channels;
    s.objectType = c.objectType;
    s.sampleRate = c.rate;
    const int frames = c.clicked ? 16 : 8;
    const Pcm input =
        c.clicked ? clickedPeriodicWave(c.channels, frames) : lowPassNoise(c.channels, c.rate, frames, 6000, 0.5, 3);
    const Stream stream = encodeAdts(s, input);
    ASSERT_EQ(stream.payloadBytes.size(), size_t(frames)) << c.name;
    EXPECT_TRUE(stream.crcMatches) << c.name << ": " << stream.crcFault;
    // The walks met what each case is there for.
    if (c.clicked) {
      EXPECT_GT(stream.shortWindowChannels, 0) << c.name;
    }
    EXPECT_EQ(stream.predictedChannels > 0, c.objectType == aaczencObjectLtp) << c.name;
  }
}

}  // namespace

TEST(EncodeFrame, BlocksStayWithinTheirChannelsBitsAtRatesAboveTheCap) {
  // A short repeating pattern of near full-scale steps at a rate far above the cap fills a mono block to its
  // 6144 bits; the block's fixed bits (element id, ID_END, byte alignment) must fit as well.
  const uint8_t pattern[] = {0xbf, 0x13, 0x00, 0x00, 0xff, 0xff, 0xff, 0x07, 0x22, 0x22, 0x22,
                             0xf8, 0x55, 0x00, 0x00, 0x32, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22,
                             0x22, 0x22, 0xca, 0x20, 0x20, 0x00, 0x21, 0x00, 0x35, 0x0b};
  const size_t patternSamples = sizeof pattern / 2;
  for (int channels : {1, 2}) {
    EncoderSettings s;
    s.sampleRate = 16000;
    s.channels = channels;
    s.bitRate = 9171356;
    s.stereoMode = aaczencStereoLeftRight;
    SCOPED_TRACE(channels);
    Block b(s);
    Pcm pcm(1024 * size_t(channels));
    std::vector<uint8_t> out(6144 / 8 * size_t(channels) + 64);
    for (int frame = 0; frame < 6; ++frame) {
      for (size_t k = 0; k < pcm.size(); ++k) {
        const size_t at = 2 * ((size_t(frame) * pcm.size() + k) % patternSamples);
        pcm[k] = int16_t(uint16_t(pattern[at] | pattern[at + 1] << 8));
      }
      uint32_t bytes = 0;
      ASSERT_EQ(aaczencEncodeFrame(pcm.data(), &bytes, out.data(), b.state), aaczencOk);
      EXPECT_LE(bytes * 8, 6144u * uint32_t(channels)) << "frame " << frame;
    }
  }
}
