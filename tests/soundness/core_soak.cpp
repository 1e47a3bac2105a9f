// core_soak: a long stream through the encoder core, for scripts/soak.
//
//   core_soak encode OUT.aac SECONDS RATE CHANNELS BITRATE lc|ltp   ADTS frames with CRC, as the filter writes them
//   core_soak compare SECONDS RATE CHANNELS [LEFT_OUT] < DECODED.s16le   the decoded audio against the signal
//                                                                       (LEFT_OUT: leading frames the decoder omits)
//   core_soak file IN.s16le OUT.aac RATE CHANNELS BITRATE lc|ltp STEREO  a file's PCM, framed as by the filter
//
// The signal is made again by both commands (chords that change every two seconds, noise, clicks and a second of
// silence every minute), so an hour of it never has to be kept. encode prints the frames written, the time taken and
// the resident memory after the first minute and at the end; compare prints the samples decoded per channel and
// the SNR of the whole and of the worst minute.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "aaczenc.h"

namespace {

constexpr size_t kFrameLength = 1024;
constexpr size_t kAdtsHeaderBytes = 9;  // with the CRC
constexpr uint32_t kChannelBytes = 6144 / 8;
constexpr long kCodecDelay = 2048;  // samples between the input and the decoded output
constexpr int kFlushFrames = 2;     // silent frames that push the last input out of the encoder
constexpr double kPi = 3.14159265358979323846;

// The test signal, one frame at a time. Each channel has its own voicing of the chord and its own noise.
class Signal {
 public:
  Signal(int rate, int channels) : rate_(rate), channels_(channels) {}

  void next(int16_t* pcm) {
    static constexpr double kChords[][3] = {{220.0, 277.2, 329.6}, {196.0, 246.9, 293.7}, {174.6, 220.0, 261.6},
                                            {246.9, 311.1, 370.0}, {130.8, 164.8, 196.0}, {293.7, 370.0, 440.0}};
    for (size_t k = 0; k < kFrameLength; ++k, ++n_) {
      const double t = double(n_) / rate_;
      const long second = long(t);
      const bool silent = second % 60 == 59;
      const double* chord = kChords[(second / 2) % 6];
      const double envelope = 0.5 + 0.4 * std::sin(2 * kPi * t / 7.3);
      const bool click = n_ % size_t(rate_ * 3) < 32;
      for (int c = 0; c < channels_; ++c) {
        noise_ = noise_ * 1664525u + 1013904223u;
        double v = 0;
        for (int h = 0; h < 3; ++h) v += std::sin(2 * kPi * chord[h] * (1 + 0.5 * ((c + h) % 3)) * t) / (h + 1);
        v = 6000 * envelope * v + double(int32_t(noise_ >> 20) - 2048) * (0.1 + 0.1 * (c % 3));
        if (click) v += (n_ & 1) ? 12000 : -12000;
        pcm[k * size_t(channels_) + size_t(c)] = silent ? 0 : int16_t(std::clamp(std::lround(v), -32768L, 32767L));
      }
    }
  }

 private:
  int rate_, channels_;
  size_t n_ = 0;
  uint32_t noise_ = 7;
};

long residentKilobytes() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
  }
  std::fclose(f);
  return kb;
}

uint32_t adtsChannelConfiguration(int channels) { return channels == 8 ? 7u : uint32_t(channels); }

struct Settings {
  int rate, channels, bitRate;
  bool ltp;
  int stereo;
};

struct Written {
  size_t frames = 0;
  uint64_t bytes = 0;
  uint32_t largest = 0;  // the longest frame, header included
  long firstMinuteKb = 0;
  std::vector<long> everyTenMinutesKb;  // the resident memory after each ten minutes of audio
};

// Encodes the frames that `next` fills (false at the end of the input), then two silent frames, into ADTS frames
// with CRC, the way the filter frames them. False when the encoder refuses the settings or a frame passes the cap.
bool encodeAdts(FILE* out, const Settings& s, const std::function<bool(int16_t*)>& next, Written* written) {
  const int objectType = s.ltp ? aaczencObjectLtp : aaczencObjectLc;
  uint32_t size = 0;
  if (aaczencInit(nullptr, s.rate, s.channels, s.bitRate, objectType, s.stereo, 0, &size) != aaczencOk) return false;
  std::vector<uint8_t> block(size);
  auto* state = reinterpret_cast<AaczencState*>(block.data());
  if (aaczencInit(state, s.rate, s.channels, s.bitRate, objectType, s.stereo, 0, &size) != aaczencOk) return false;
  int32_t rateIndex = 0;
  aaczencGetSampleRateIndex(&rateIndex, state);
  const size_t framesPerMinute = size_t(60.0 * s.rate / double(kFrameLength));
  std::vector<int16_t> pcm(kFrameLength * size_t(s.channels));
  std::vector<uint8_t> frame(kAdtsHeaderBytes + kChannelBytes * size_t(s.channels) + 16);
  const AaczencAdtsFixedHeader fixed{s.ltp ? 0u : 1u,
                                     0,
                                     0,
                                     uint32_t(objectType - 1),
                                     uint32_t(rateIndex),
                                     0,
                                     adtsChannelConfiguration(s.channels),
                                     0,
                                     0};
  written->firstMinuteKb = residentKilobytes();
  for (int flush = 0; flush < kFlushFrames;) {
    if (flush > 0 || !next(pcm.data())) {
      std::fill(pcm.begin(), pcm.end(), int16_t{0});
      ++flush;
    }
    uint32_t payload = 0;
    aaczencEncodeFrame(pcm.data(), &payload, frame.data() + kAdtsHeaderBytes, state);
    if (payload > kChannelBytes * uint32_t(s.channels)) {
      std::fprintf(stderr, "core_soak: frame %zu has %u bytes, above the cap\n", written->frames, payload);
      return false;
    }
    AaczencAdtsVariableHeader variable{0, 0, uint32_t(kAdtsHeaderBytes) + payload, 0x7FF, 0};
    AaczencBitWriter w;
    aaczencInitBitWriter(&w, frame.data());
    aaczencWriteAdtsHeader(&fixed, &variable, &w);
    uint32_t crc = 0;
    aaczencCrcInit(&crc);
    aaczencCrcUpdate(w.startWord, w.startFreeBits, int32_t(kAdtsHeaderBytes - 2) * 8, &crc);
    const AaczencCrcRange* ranges = nullptr;
    aaczencGetCrcRanges(&ranges, state);
    for (int c = 0; c < s.channels; ++c) {
      aaczencCrcUpdate(ranges[c].word, ranges[c].freeBits, ranges[c].bits, &crc);
      aaczencCrcUpdateZeros(ranges[c].zeroBits, &crc);
    }
    aaczencPutBits(&w, crc, 16);
    aaczencFlushBits(&w);
    const size_t bytes = kAdtsHeaderBytes + payload;
    if (std::fwrite(frame.data(), 1, bytes, out) != bytes) return false;
    written->bytes += bytes;
    written->largest = std::max(written->largest, uint32_t(bytes));
    if (++written->frames == framesPerMinute) written->firstMinuteKb = residentKilobytes();
    if (written->frames % (10 * framesPerMinute) == 0) written->everyTenMinutesKb.push_back(residentKilobytes());
  }
  return true;
}

int encodeSignal(const char* path, double seconds, const Settings& s) {
  FILE* out = std::fopen(path, "wb");
  if (!out) return 1;
  const size_t frames = size_t(seconds * s.rate / double(kFrameLength));
  Signal signal(s.rate, s.channels);
  size_t made = 0;
  Written written;
  const auto start = std::chrono::steady_clock::now();
  const bool ok = encodeAdts(
      out, s,
      [&](int16_t* pcm) {
        if (made == frames) return false;
        signal.next(pcm);
        ++made;
        return true;
      },
      &written);
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fclose(out);
  if (!ok) return 1;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("frames %zu\nbytes %llu\nlargest_frame %u\nseconds_taken %.1f\ntimes_real_time %.0f\n", written.frames,
              static_cast<unsigned long long>(written.bytes), written.largest, elapsed, seconds / elapsed);
  std::printf("resident_kb_after_first_minute %ld\nresident_kb_at_end %ld\npeak_resident_kb %ld\n",
              written.firstMinuteKb, residentKilobytes(), long(usage.ru_maxrss));
  std::printf("resident_kb_every_ten_minutes");
  for (long kb : written.everyTenMinutesKb) std::printf(" %ld", kb);
  std::printf("\n");
  return 0;
}

// Interleaved 16-bit PCM from a file; a last part frame is completed with silence, as the filter does.
int encodeFile(const char* in, const char* path, const Settings& s) {
  FILE* source = std::fopen(in, "rb");
  FILE* out = std::fopen(path, "wb");
  if (!source || !out) return 1;
  const size_t frameSamples = kFrameLength * size_t(s.channels);
  Written written;
  const bool ok = encodeAdts(
      out, s,
      [&](int16_t* pcm) {
        const size_t got = std::fread(pcm, sizeof(int16_t), frameSamples, source);
        std::fill(pcm + got, pcm + frameSamples, int16_t{0});
        return got > 0;
      },
      &written);
  std::fclose(source);
  std::fclose(out);
  return ok ? 0 : 1;
}

// Reads the decoded audio frame by frame, aligned on the codec delay, against the signal made again.
int compare(double seconds, int rate, int channels, int leftOut) {
  const size_t frames = size_t(seconds * rate / double(kFrameLength));
  const size_t expected = frames + kFlushFrames - size_t(leftOut);
  const size_t frameSamples = kFrameLength * size_t(channels);
  const size_t framesPerMinute = size_t(60.0 * rate / double(kFrameLength));
  Signal signal(rate, channels);
  std::vector<int16_t> input(frameSamples), decoded(frameSamples);
  // The input delayed by the codec delay: a queue of the last input frames.
  std::vector<int16_t> delayed(size_t(kCodecDelay - leftOut * long(kFrameLength)) * size_t(channels), 0);
  long double signalEnergy = 0, errorEnergy = 0, minuteSignal = 0, minuteError = 0;
  double worstMinute = 1000;
  size_t decodedFrames = 0;
  for (size_t f = 0; f < expected; ++f) {
    if (std::fread(decoded.data(), sizeof(int16_t), frameSamples, stdin) != frameSamples) break;
    ++decodedFrames;
    if (f < frames) {
      signal.next(input.data());
    } else {
      std::fill(input.begin(), input.end(), int16_t{0});
    }
    // delayed holds the 2048 samples per channel before this frame's input: output k is input k - 2048.
    std::vector<int16_t> reference(delayed.begin(), delayed.begin() + long(frameSamples));
    delayed.erase(delayed.begin(), delayed.begin() + long(frameSamples));
    delayed.insert(delayed.end(), input.begin(), input.end());
    for (size_t k = 0; k < frameSamples; ++k) {
      const long double x = reference[k], e = static_cast<long double>(decoded[k]) - x;
      minuteSignal += x * x, minuteError += e * e;
    }
    if ((f + 1) % framesPerMinute == 0 || f + 1 == expected) {
      if (minuteSignal > 0) {
        worstMinute = std::min(worstMinute, double(10 * std::log10(minuteSignal / std::max(minuteError, 1.0L))));
      }
      signalEnergy += minuteSignal, errorEnergy += minuteError;
      minuteSignal = minuteError = 0;
    }
  }
  size_t extra = 0;
  while (std::fread(decoded.data(), sizeof(int16_t), frameSamples, stdin) == frameSamples) ++extra;
  std::printf("frames_decoded %zu of %zu\nframes_beyond %zu\nsnr_db %.2f\nworst_minute_snr_db %.2f\n", decodedFrames,
              expected, extra, double(10 * std::log10(signalEnergy / std::max(errorEnergy, 1.0L))), worstMinute);
  return decodedFrames == expected && extra == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "encode" && argc == 8) {
    const int channels = std::atoi(argv[5]);
    const Settings s{std::atoi(argv[4]), channels, std::atoi(argv[6]), std::string(argv[7]) == "ltp",
                     channels == 1 ? aaczencStereoMono : aaczencStereoJoint};
    return encodeSignal(argv[2], std::atof(argv[3]), s);
  }
  if (command == "file" && argc == 9) {
    const Settings s{std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::string(argv[7]) == "ltp",
                     std::atoi(argv[8])};
    return encodeFile(argv[2], argv[3], s);
  }
  if (command == "compare" && (argc == 5 || argc == 6)) {
    return compare(std::atof(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), argc == 6 ? std::atoi(argv[5]) : 0);
  }
  std::fputs(
      "usage: core_soak encode OUT.aac SECONDS RATE CHANNELS BITRATE lc|ltp\n"
      "       core_soak compare SECONDS RATE CHANNELS [LEFT_OUT] < DECODED.s16le\n"
      "       core_soak file IN.s16le OUT.aac RATE CHANNELS BITRATE lc|ltp STEREO\n",
      stderr);
  return 2;
}
