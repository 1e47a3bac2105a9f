// Encodes test signals into ADTS streams, has third-party decoders play them, and measures what comes back.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "aaczenc.h"
#include "bit_reader.h"

namespace aaczenc_test {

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
  bool crcMatches = true;              // every frame's CRC equals the bitwise CRC of its protected bits
};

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
    // The independent CRC reads the same bits straight from the bytes.
    std::vector<uint8_t> protectedBits;
    auto appendBits = [&](const uint8_t* base, size_t firstBit, size_t count) {
      BitReader r(base, firstBit);
      for (size_t i = 0; i < count; ++i) protectedBits.push_back(uint8_t(r.read(1)));
    };
    appendBits(out.data(), 0, 56);
    for (int c = 0; c < s.channels; ++c) {
      aaczencCrcUpdate(ranges[c].word, ranges[c].freeBits, ranges[c].bits, &crc);
      aaczencCrcUpdateZeros(ranges[c].zeroBits, &crc);
      const size_t bit =
          size_t(reinterpret_cast<const uint8_t*>(ranges[c].word) - out.data()) * 8 + size_t(32 - ranges[c].freeBits);
      appendBits(out.data(), bit, size_t(ranges[c].bits));
      protectedBits.insert(protectedBits.end(), size_t(ranges[c].zeroBits), 0);
    }
    uint32_t reference = 0xFFFF;
    for (uint8_t bit : protectedBits) {
      const uint32_t top = ((reference >> 15) & 1u) ^ bit;
      reference = (reference << 1) & 0xFFFFu;
      if (top) reference ^= 0x8005u;
    }
    stream.crcMatches &= reference == crc;
    aaczencPutBits(&w, crc, 16);
    aaczencFlushBits(&w);
    stream.bytes.insert(stream.bytes.end(), out.begin(), out.begin() + 9 + payload);
    stream.payloadBytes.push_back(payload);
  }
  return stream;
}

inline bool haveProgram(const char* name) {
  const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Decodes an ADTS stream with a third-party decoder to interleaved 16-bit PCM; false when the decoder fails.
inline bool decode(const char* decoder, const Stream& stream, int channels, Pcm* pcm, std::string* log) {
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
    command = "faad -q -f 2 -b 1 -o " + out + " " + in + " 2>&1";
  }
  FILE* p = popen(command.c_str(), "r");
  char buffer[512];
  log->clear();
  while (p && std::fgets(buffer, sizeof buffer, p)) *log += buffer;
  const int status = p ? pclose(p) : -1;
  pcm->clear();
  if (FILE* r = std::fopen(out.c_str(), "rb")) {
    int16_t v[4096];
    size_t n;
    while ((n = std::fread(v, sizeof(int16_t), 4096, r)) > 0) pcm->insert(pcm->end(), v, v + n);
    std::fclose(r);
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  (void)channels;
  return status == 0 && log->find_first_not_of(" \r\n") == std::string::npos;
}

// SNR in dB of the decoded channel against the input channel delayed by `delay` samples, over the frames from
// `from` on, with the gain that best fits (returned in dB, 0 = the same level).
struct Match {
  double snr = -100;
  double gainDb = 0;
};

inline Match compare(const Pcm& input, int inChannel, const Pcm& decoded, int outChannel, int channels, long delay,
                     long from, long count) {
  long double sxy = 0, sxx = 0, syy = 0;
  for (long k = from; k < from + count; ++k) {
    const long src = k - delay;
    const long double x = src >= 0 ? input[size_t(src * channels + inChannel)] : 0;
    const long double y = decoded[size_t(k * channels + outChannel)];
    sxy += x * y, sxx += x * x, syy += y * y;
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
          int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * f * double(k) / rate)));
    }
  }
  return pcm;
}

// White noise through a one-pole-pair low-pass at `cutoff` Hz, scaled to the given peak.
inline Pcm lowPassNoise(int channels, int rate, int frames, double cutoff, double peak, uint32_t seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> white(0, 1);
  Pcm pcm(size_t(frames) * 1024 * size_t(channels));
  const double a = std::exp(-2 * M_PI * cutoff / rate);
  std::vector<double> y(pcm.size());
  for (int c = 0; c < channels; ++c) {
    double s1 = 0, s2 = 0, s3 = 0, s4 = 0, largest = 0;
    for (size_t k = 0; k < pcm.size() / size_t(channels); ++k) {
      s1 = a * s1 + (1 - a) * white(gen);
      s2 = a * s2 + (1 - a) * s1;
      s3 = a * s3 + (1 - a) * s2;
      s4 = a * s4 + (1 - a) * s3;
      y[k * size_t(channels) + size_t(c)] = s4;
      largest = std::max(largest, std::abs(s4));
    }
    for (size_t k = 0; k < pcm.size() / size_t(channels); ++k) {
      pcm[k * size_t(channels) + size_t(c)] =
          int16_t(std::lround(y[k * size_t(channels) + size_t(c)] / largest * peak * 32767));
    }
  }
  return pcm;
}

}  // namespace aaczenc_test
