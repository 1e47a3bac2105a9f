// Encodes a raw 16-bit PCM file to an ADTS stream, frame by frame with one state and fixed buffers, so that its
// time and peak memory are the encoder's: aaczenc_encode_pcm IN.pcm OUT.aac CHANNELS BITRATE [OBJECT [STEREO]]
// (OBJECT 2 LC or 4 LTP, STEREO 0..3 as in aaczenc.h; 48000 Hz).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "aaczenc.h"

namespace {

constexpr int32_t kSampleRate = 48000;
constexpr size_t kFrameLength = 1024;
constexpr size_t kAdtsHeaderBytes = 7;  // without CRC

int fail(const char* message) {
  std::fprintf(stderr, "aaczenc_encode_pcm: %s\n", message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return fail("usage: IN.pcm OUT.aac CHANNELS BITRATE [OBJECT [STEREO]]");
  const int32_t channels = std::atoi(argv[3]), bitRate = std::atoi(argv[4]);
  const int32_t object = argc > 5 ? std::atoi(argv[5]) : aaczencObjectLc;
  const int32_t stereo = argc > 6 ? std::atoi(argv[6]) : aaczencStereoJoint;
  uint32_t size = 0;
  if (aaczencInit(nullptr, kSampleRate, channels, bitRate, object, stereo, 0, &size) != aaczencOk) {
    return fail("settings refused");
  }
  std::vector<uint8_t> block(size);
  auto* state = reinterpret_cast<AaczencState*>(block.data());
  if (aaczencInit(state, kSampleRate, channels, bitRate, object, stereo, 0, &size) != aaczencOk) {
    return fail("settings refused");
  }
  int32_t rateIndex = 0;
  aaczencGetSampleRateIndex(&rateIndex, state);
  FILE* in = std::fopen(argv[1], "rb");
  FILE* out = std::fopen(argv[2], "wb");
  if (!in || !out) return fail("cannot open the files");

  const size_t frameSamples = kFrameLength * size_t(channels);
  std::vector<int16_t> pcm(frameSamples);
  std::vector<uint8_t> frame(kAdtsHeaderBytes + 6144 / 8 * size_t(channels) + 8);
  const AaczencAdtsFixedHeader fixed{
      object == aaczencObjectLtp ? 0u : 1u,   0, 1, uint32_t(object - 1), uint32_t(rateIndex), 0,
      uint32_t(channels == 8 ? 7 : channels), 0, 0};
  // Two more calls with silence flush the two frames of delay.
  for (int tail = 0; tail < 3;) {
    if (std::fread(pcm.data(), sizeof(int16_t), frameSamples, in) != frameSamples) {
      std::fill(pcm.begin(), pcm.end(), int16_t(0));
      ++tail;
    }
    uint32_t payload = 0;
    aaczencEncodeFrame(pcm.data(), &payload, frame.data() + kAdtsHeaderBytes, state);
    const AaczencAdtsVariableHeader variable{0, 0, uint32_t(kAdtsHeaderBytes + payload), 0x7FF, 0};
    AaczencBitWriter writer;
    aaczencInitBitWriter(&writer, frame.data());
    aaczencWriteAdtsHeader(&fixed, &variable, &writer);
    std::fwrite(frame.data(), 1, kAdtsHeaderBytes + payload, out);
  }
  std::fclose(in);
  return std::fclose(out) == 0 ? 0 : fail("cannot write the stream");
}
