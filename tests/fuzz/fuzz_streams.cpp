// fuzz_streams OUT_DIR INPUT...: turns fuzz inputs into the streams that the fuzz target encodes, so that third-party
// decoders can judge them. Each accepted input becomes OUT_DIR/<name>.aac, ADTS frames with CRC, or for 7 and 9
// channels, which ADTS has no configuration for, OUT_DIR/<name>.adif, an ADIF header and raw blocks. Object types other
// than LTP code the same syntax as LC and are framed as LC. Prints a line for each stream written: its path and its
// largest frame in bytes (with its ADTS header where it has one). Inputs that the encoder refuses write nothing.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "aaczenc.h"
#include "core/level.h"
#include "fuzz_input.h"
#include "stream_harness.h"

using namespace aaczenc_fuzz;

namespace {

// ADTS configurations name 1 to 6 channels and 8.
bool adtsCarries(int channels) { return channels <= 6 || channels == 8; }

bool readFile(const char* path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  uint8_t buffer[4096];
  size_t n;
  bytes->clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->insert(bytes->end(), buffer, buffer + n);
  std::fclose(f);
  return true;
}

// The PCM that the fuzz target feeds for this input: as many frames as it encodes.
aaczenc_test::Pcm pcmOf(const Parameters& p, const uint8_t* pcm, size_t pcmBytes) {
  const size_t frameSamples = kFrameLength * size_t(p.channels);
  const size_t frames = std::min(kMaxFrames, pcmBytes / 2 / frameSamples + 3);
  aaczenc_test::Pcm out(frames * frameSamples);
  for (size_t k = 0; k < out.size(); ++k) out[k] = sampleAt(pcm, pcmBytes, k);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: fuzz_streams OUT_DIR INPUT...\n", stderr);
    return 2;
  }
  const std::string outDir = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::vector<uint8_t> input;
    Parameters p;
    if (!readFile(argv[i], &input) || !readParameters(input.data(), input.size(), &p)) continue;
    zvksCurrentCpuLevel = levelRunnable(p.level) ? p.level : 0;
    aaczenc_test::EncoderSettings s{p.sampleRate, p.channels, p.bitRate, p.objectType, p.stereoMode, p.psyBandFlag};
    if (s.objectType != aaczencObjectLtp) s.objectType = aaczencObjectLc;
    const aaczenc_test::Pcm pcm = p.channels >= 1 ? pcmOf(p, input.data() + 8, input.size() - 8) : aaczenc_test::Pcm{};
    const aaczenc_test::Stream stream = p.channels < 1            ? aaczenc_test::Stream{}
                                        : adtsCarries(p.channels) ? aaczenc_test::encodeAdts(s, pcm)
                                                                  : aaczenc_test::encodeAdif(s, pcm);
    if (stream.bytes.empty()) continue;
    std::string name = argv[i];
    name = name.substr(name.find_last_of('/') + 1);
    name = outDir + "/" + name + (adtsCarries(p.channels) ? ".aac" : ".adif");
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f || std::fwrite(stream.bytes.data(), 1, stream.bytes.size(), f) != stream.bytes.size()) {
      std::fprintf(stderr, "fuzz_streams: cannot write %s\n", name.c_str());
      return 1;
    }
    std::fclose(f);
    const size_t largest = aaczenc_test::largestAdtsFrame(stream);
    std::printf("%s %zu\n", name.c_str(), adtsCarries(p.channels) ? largest : largest - aaczenc_test::kAdtsHeaderBytes);
  }
  return 0;
}
