// Encodes test signals into ADTS streams, has third-party decoders play them, and measures what comes back.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "aaczenc.h"
#include "bit_reader.h"
#include "raw_block_walk.h"

namespace aaczenc_test {

inline constexpr double kPi = 3.14159265358979323846;

struct EncoderSettings {
  int32_t sampleRate = 48000;
  int32_t channels = 2;
  int32_t bitRate = 128000;
  int32_t objectType = aaczencObjectLc;
  int32_t stereoMode = aaczencStereoJoint;
  int32_t psyBandFlag = 0;
};

// Interleaved 16-bit frames of 1024 samples per channel.
using Pcm = std::vector<int16_t>;

struct Stream {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> payloadBytes;  // raw_data_block length of every frame
  // Every frame's CRC equals the bitwise CRC of the bits that a walk of its raw data block finds protected, and the
  // encoder's ranges are the walk's; else the first frame's fault.
  bool crcMatches = true;
  std::string crcFault;
  int shortWindowChannels = 0;  // what the walks met: channels in eight short windows, channels with ltp_data
  int predictedChannels = 0;
  int predictedLfeChannels = 0;  // of them, low-frequency elements
};

inline constexpr size_t kAdtsHeaderBytes = 9;  // with the CRC

inline uint32_t adtsChannelConfiguration(int channels) { return channels == 8 ? 7u : uint32_t(channels); }

// One ADTS frame per call, with protection and the CRC over the header and each channel's protected bits.
inline Stream encodeAdts(const EncoderSettings& s, const Pcm& input) {
  Stream stream;
  uint32_t size = 0;
  if (aaczencInit(nullptr, s.sampleRate, s.channels, s.bitRate, s.objectType, s.stereoMode, s.psyBandFlag, &size) !=
      aaczencOk) {
    return stream;
  }
  std::vector<uint8_t> block(size);
  auto* state = reinterpret_cast<AaczencState*>(block.data());
  if (aaczencInit(state, s.sampleRate, s.channels, s.bitRate, s.objectType, s.stereoMode, s.psyBandFlag, &size) !=
      aaczencOk) {
    return stream;
  }
  int32_t rateIndex = 0;
  aaczencGetSampleRateIndex(&rateIndex, state);
  const size_t frameSamples = 1024 * size_t(s.channels);
  const size_t frames = input.size() / frameSamples;
  std::vector<uint8_t> out(9 + 6144 / 8 * size_t(s.channels) + 64);
  Pcm frame(frameSamples);
  for (size_t f = 0; f < frames; ++f) {
    std::memcpy(frame.data(), input.data() + f * frameSamples, frameSamples * sizeof(int16_t));
    AaczencAdtsFixedHeader fixed{
        s.objectType == aaczencObjectLtp ? 0u : 1u, 0, 0, uint32_t(s.objectType - 1), uint32_t(rateIndex), 0,
        adtsChannelConfiguration(s.channels),       0, 0};
    AaczencAdtsVariableHeader variable{0, 0, 0, 0x7FF, 0};
    uint32_t payload = 0;
    aaczencEncodeFrame(frame.data(), &payload, out.data() + 9, state);
    variable.aacFrameLength = 9 + payload;
    AaczencBitWriter w;
    aaczencInitBitWriter(&w, out.data());
    aaczencWriteAdtsHeader(&fixed, &variable, &w);
    uint32_t crc = 0;
    aaczencCrcInit(&crc);
    aaczencCrcUpdate(w.startWord, w.startFreeBits, 56, &crc);
    const AaczencCrcRange* ranges = nullptr;
    aaczencGetCrcRanges(&ranges, state);
    const uint8_t* raw = out.data() + kAdtsHeaderBytes;
    const BlockWalk walk = walkRawDataBlock(raw, payload, s.sampleRate, s.objectType == aaczencObjectLtp);
    stream.shortWindowChannels += walk.shortWindowChannels;
    stream.predictedChannels += walk.predictedChannels;
    stream.predictedLfeChannels += walk.predictedLfeChannels;
    std::string fault = walk.fault;
    if (fault.empty() && walk.ranges.size() != size_t(s.channels)) fault = "the walk finds another channel count";
    // The independent CRC reads the bits the walk found straight from the bytes.
    std::vector<uint8_t> protectedBits;
    auto appendBits = [&](const uint8_t* base, size_t firstBit, size_t count) {
      BitReader r(base, firstBit);
      for (size_t i = 0; i < count; ++i) protectedBits.push_back(uint8_t(r.read(1)));
    };
    appendBits(out.data(), 0, 56);
    for (int c = 0; c < s.channels; ++c) {
      aaczencCrcUpdate(ranges[c].word, ranges[c].freeBits, ranges[c].bits, &crc);
      aaczencCrcUpdateZeros(ranges[c].zeroBits, &crc);
      if (!fault.empty()) continue;
      const ProtectedRange& expected = walk.ranges[size_t(c)];
      const ProtectedRange encoder{
          size_t(reinterpret_cast<const uint8_t*>(ranges[c].word) - raw) * 8 + size_t(32 - ranges[c].freeBits),
          size_t(ranges[c].bits), size_t(ranges[c].bits + ranges[c].zeroBits)};
      if (!(encoder == expected)) {
        fault = "channel " + std::to_string(c) + ": the encoder's range starts at bit " +
                std::to_string(encoder.firstBit) + " with " + std::to_string(encoder.bits) + " of " +
                std::to_string(encoder.room) + " bits, the walk's at " + std::to_string(expected.firstBit) + " with " +
                std::to_string(expected.bits) + " of " + std::to_string(expected.room);
      }
      appendBits(raw, expected.firstBit, expected.bits);
      protectedBits.insert(protectedBits.end(), expected.room - expected.bits, 0);
    }
    uint32_t reference = 0xFFFF;
    for (uint8_t bit : protectedBits) {
      const uint32_t top = ((reference >> 15) & 1u) ^ bit;
      reference = (reference << 1) & 0xFFFFu;
      if (top) reference ^= 0x8005u;
    }
    if (fault.empty() && reference != crc) fault = "the CRC differs";
    if (!fault.empty() && stream.crcMatches) {
      stream.crcMatches = false;
      stream.crcFault = "frame " + std::to_string(f) + ": " + fault;
    }
    aaczencPutBits(&w, crc, 16);
    aaczencFlushBits(&w);
    stream.bytes.insert(stream.bytes.end(), out.begin(), out.begin() + 9 + payload);
    stream.payloadBytes.push_back(payload);
  }
  return stream;
}

// An ADIF header with the encoder's program config element, then the raw data blocks one after another.
inline Stream encodeAdif(const EncoderSettings& s, const Pcm& input) {
  Stream stream;
  uint32_t size = 0;
  if (aaczencInit(nullptr, s.sampleRate, s.channels, s.bitRate, s.objectType, s.stereoMode, s.psyBandFlag, &size) !=
      aaczencOk) {
    return stream;
  }
  std::vector<uint8_t> block(size);
  auto* state = reinterpret_cast<AaczencState*>(block.data());
  if (aaczencInit(state, s.sampleRate, s.channels, s.bitRate, s.objectType, s.stereoMode, s.psyBandFlag, &size) !=
      aaczencOk) {
    return stream;
  }
  auto header = std::make_unique<AaczencAdifHeader>();
  std::memset(header.get(), 0, sizeof(*header));
  header->adifId = 0x41444946;
  header->bitstreamType = 1;  // variable rate: no buffer fullness
  header->bitrate = uint32_t(s.bitRate);
  if (aaczencGetProgramConfig(&header->programConfig[0], 0, state) != aaczencOk) return stream;
  std::vector<uint8_t> out(1024 + 6144 / 8 * size_t(s.channels));
  AaczencBitWriter w;
  aaczencInitBitWriter(&w, out.data());
  aaczencWriteAdifHeader(header.get(), &w);
  aaczencByteAlign(&w);
  const uint32_t headerBytes = aaczencBitCount(&w) / 8;
  stream.bytes.assign(out.begin(), out.begin() + headerBytes);
  const size_t frameSamples = 1024 * size_t(s.channels);
  Pcm frame(frameSamples);
  for (size_t f = 0; f < input.size() / frameSamples; ++f) {
    std::memcpy(frame.data(), input.data() + f * frameSamples, frameSamples * sizeof(int16_t));
    uint32_t payload = 0;
    aaczencEncodeFrame(frame.data(), &payload, out.data(), state);
    stream.bytes.insert(stream.bytes.end(), out.begin(), out.begin() + payload);
    stream.payloadBytes.push_back(payload);
  }
  return stream;
}

// faad's command-line tool reads a stream 6 x 768 bytes at a time and refuses a longer frame, which only frames of
// 7 and 8 channels near their cap reach: such streams are beyond its judgement.
inline constexpr size_t kFaadReadBytes = 6 * 768;

inline size_t largestAdtsFrame(const Stream& stream) {
  uint32_t largest = 0;
  for (uint32_t payload : stream.payloadBytes) largest = std::max(largest, payload);
  return kAdtsHeaderBytes + largest;
}

// The decoders are programs of the host system; under Windows (and Wine) there are none to run.
inline bool haveProgram(const char* name) {
#if defined(_WIN32)
  (void)name;
  return false;
#else
  const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
#endif
}

// Appends every 16-bit sample that `f` has left to `pcm`.
inline void appendSamples(FILE* f, Pcm* pcm) {
  int16_t v[4096];
  size_t n;
  while ((n = std::fread(v, sizeof(int16_t), std::size(v), f)) > 0) pcm->insert(pcm->end(), v, v + n);
}

// Decodes an ADTS stream with a third-party decoder to interleaved 16-bit PCM; false when the decoder fails.
inline bool decode(const char* decoder, const Stream& stream, int channels, Pcm* pcm, std::string* log) {
#if defined(_WIN32)
  (void)decoder, (void)stream, (void)channels, (void)pcm, (void)log;
  return false;
#else
  char inName[] = "/tmp/aaczenc_test_XXXXXX";
  const int fd = mkstemp(inName);
  if (fd < 0) return false;
  const std::string in = std::string(inName) + ".aac", out = std::string(inName) + ".pcm";
  std::rename(inName, in.c_str());
  FILE* f = std::fopen(in.c_str(), "wb");
  std::fwrite(stream.bytes.data(), 1, stream.bytes.size(), f);
  std::fclose(f);
  std::string command;
  if (std::string(decoder) == "ffmpeg") {
    command = "ffmpeg -nostdin -v error -y -i " + in + " -f s16le -acodec pcm_s16le " + out + " 2>&1";
  } else {
    // A WAV file: its header tells the channels. faad exits with 0 even when it fails, and -q would hide why.
    command = "faad -b 1 -o " + out + " " + in + " 2>&1";
  }
  FILE* p = popen(command.c_str(), "r");
  char buffer[512];
  log->clear();
  while (p && std::fgets(buffer, sizeof buffer, p)) *log += buffer;
  const int status = p ? pclose(p) : -1;
  if (std::string(decoder) != "ffmpeg") {
    // Only its error lines count; the rest is its banner and progress, which end lines with returns.
    std::string errors;
    size_t at = 0;
    while (at < log->size()) {
      const size_t end = std::min(log->find_first_of("\r\n", at), log->size());
      const std::string line = log->substr(at, end - at);
      if (line.find("Error") != std::string::npos) errors += line + "\n";
      at = end + 1;
    }
    *log = errors;
  }
  pcm->clear();
  int decodedChannels = channels;
  if (FILE* r = std::fopen(out.c_str(), "rb")) {
    if (std::string(decoder) != "ffmpeg") {
      // RIFF header: the channel count at byte 22, then chunks up to "data".
      uint8_t riff[12], chunk[8];
      if (std::fread(riff, 1, 12, r) == 12) {
        while (std::fread(chunk, 1, 8, r) == 8) {
          const uint32_t bytes = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | uint32_t(chunk[7]) << 24;
          if (std::memcmp(chunk, "data", 4) == 0) break;
          std::vector<uint8_t> body(bytes);
          if (std::fread(body.data(), 1, bytes, r) != bytes) break;
          if (std::memcmp(chunk, "fmt ", 4) == 0) decodedChannels = body[2] | body[3] << 8;
        }
      }
    }
    appendSamples(r, pcm);
    std::fclose(r);
  }
  // A decoder that plays mono on two outputs: keep the first.
  if (channels == 1 && decodedChannels == 2) {
    for (size_t k = 0; k < pcm->size() / 2; ++k) (*pcm)[k] = (*pcm)[2 * k];
    pcm->resize(pcm->size() / 2);
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  return status == 0 && log->find_first_not_of(" \r\n") == std::string::npos;
#endif
}

// SNR in dB of the decoded channel against the input channel delayed by `delay` samples, over the frames from
// `from` on, with the gain that best fits (returned in dB, 0 = the same level).
struct Match {
  double snr = -100;
  double gainDb = 0;
};

inline Match compare(const Pcm& input, int inChannel, const Pcm& decoded, int outChannel, int channels, long delay,
                     long from, long count) {
  long double sxx = 0, syy = 0;
  for (long k = from; k < from + count; ++k) {
    const long src = k - delay;
    const long double x = src >= 0 ? input[size_t(src * channels + inChannel)] : 0;
    const long double y = decoded[size_t(k * channels + outChannel)];
    sxx += x * x, syy += y * y;
  }
  Match m;
  if (sxx <= 0) return m;
  long double err = 0;
  for (long k = from; k < from + count; ++k) {
    const long src = k - delay;
    const long double x = src >= 0 ? input[size_t(src * channels + inChannel)] : 0;
    const long double y = decoded[size_t(k * channels + outChannel)];
    err += (y - x) * (y - x);
  }
  m.snr = double(10 * std::log10(sxx / std::max(err, 1e-9L)));
  m.gainDb = syy > 0 ? double(10 * std::log10(syy / sxx)) : -100;
  return m;
}

// Test signals, interleaved, `frames` frames of 1024 samples per channel.
inline Pcm tone(int channels, int rate, int frames, double amplitude, const std::vector<double>& hz) {
  Pcm pcm(size_t(frames) * 1024 * size_t(channels));
  for (size_t k = 0; k < pcm.size() / size_t(channels); ++k) {
    for (int c = 0; c < channels; ++c) {
      const double f = hz[size_t(c) % hz.size()];
      pcm[k * size_t(channels) + size_t(c)] =
          int16_t(std::lround(amplitude * 32767 * std::sin(2 * kPi * f * double(k) / rate)));
    }
  }
  return pcm;
}

// White noise through a windowed-sinc low-pass at `cutoff` Hz (511 taps, Blackman window), scaled to the given
// peak.
inline Pcm lowPassNoise(int channels, int rate, int frames, double cutoff, double peak, uint32_t seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> white(0, 1);
  constexpr int kTaps = 511;
  std::vector<double> h(kTaps);
  for (int i = 0; i < kTaps; ++i) {
    const double t = i - (kTaps - 1) / 2.0, fc = cutoff / rate;
    const double sinc = t == 0 ? 2 * fc : std::sin(2 * kPi * fc * t) / (kPi * t);
    h[size_t(i)] =
        sinc * (0.42 - 0.5 * std::cos(2 * kPi * i / (kTaps - 1)) + 0.08 * std::cos(4 * kPi * i / (kTaps - 1)));
  }
  const size_t n = size_t(frames) * 1024;
  std::vector<double> y(n * size_t(channels));
  double largest = 0;
  for (int c = 0; c < channels; ++c) {
    std::vector<double> x(n + kTaps);
    for (double& v : x) v = white(gen);
    for (size_t k = 0; k < n; ++k) {
      double sum = 0;
      for (int i = 0; i < kTaps; ++i) sum += h[size_t(i)] * x[k + size_t(i)];
      y[k * size_t(channels) + size_t(c)] = sum;
      largest = std::max(largest, std::abs(sum));
    }
  }
  Pcm pcm(y.size());
  for (size_t k = 0; k < y.size(); ++k) pcm[k] = int16_t(std::lround(y[k] / largest * peak * 32767));
  return pcm;
}

}  // namespace aaczenc_test
