// Streams played by third-party decoders, run as external programs: they must decode without an error, and the
// audio must come back delayed by exactly 2048 samples, at its level, each channel in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "aaczenc.h"
#include "state.h"
#include "stream_harness.h"

using namespace aaczenc_test;

namespace {

constexpr long kCodecDelay = 2048;
const char* const kDecoders[] = {"ffmpeg", "faad"};

#define REQUIRE_DECODER(name)                                                      \
  if (!haveProgram(name)) {                                                        \
    GTEST_SKIP() << name << " is not installed: the stream cannot be judged here"; \
  }

struct Decoded {
  Pcm pcm;
  long delay = 0;  // of the decoded stream against the input, after what the decoder left out at the start
  bool ok = false;
  bool beyondFaad = false;  // a frame longer than faad's command-line tool reads at a time
  std::string log;
};

Decoded play(const char* decoder, const EncoderSettings& s, const Pcm& input, const Stream& stream) {
  Decoded d;
  d.ok = !stream.bytes.empty() && decode(decoder, stream, s.channels, &d.pcm, &d.log);
  d.beyondFaad = std::string(decoder) == "faad" && largestAdtsFrame(stream) > kFaadReadBytes;
  // A decoder that leaves out leading frames shortens the delay by as many samples.
  const long missing = long(input.size() - d.pcm.size()) / s.channels;
  d.delay = kCodecDelay - missing;
  return d;
}

Decoded play(const char* decoder, const EncoderSettings& s, const Pcm& input) {
  return play(decoder, s, input, encodeAdts(s, input));
}

Pcm signalOf(const std::string& kind, int channels, int rate, int frames) {
  if (kind == "silence") return Pcm(size_t(frames) * 1024 * size_t(channels), 0);
  if (kind == "noise") return lowPassNoise(channels, rate, frames, rate / 2.2, 1.0, 5);
  if (kind == "square") {
    Pcm p(size_t(frames) * 1024 * size_t(channels));
    for (size_t k = 0; k < p.size(); ++k) p[k] = (k / size_t(channels) / 37) % 2 ? 32767 : -32768;
    return p;
  }
  if (kind == "clicks") {
    Pcm p(size_t(frames) * 1024 * size_t(channels), 0);
    for (size_t k = 0; k < p.size() / size_t(channels); k += 3000) {
      for (int c = 0; c < channels; ++c) p[k * size_t(channels) + size_t(c)] = 30000;
    }
    return p;
  }
  if (kind == "jumps") {
    Pcm p = tone(channels, rate, frames, 0.9, {220.0, 330.0, 440.0});
    for (size_t k = 0; k < p.size(); ++k) {
      if ((k / size_t(channels) / 2500) % 2) p[k] = int16_t(p[k] / 200);
    }
    return p;
  }
  return tone(channels, rate, frames, 0.5, {1000.0, 1300.0, 700.0, 450.0, 1700.0, 90.0, 2100.0, 80.0});
}

TEST(DecodeStreams, EveryProfileStereoModeAndSignalDecodesCleanly) {
  for (const char* decoder : kDecoders) {
    REQUIRE_DECODER(decoder);
    for (int objectType : {aaczencObjectLc, aaczencObjectLtp}) {
      for (int stereo = 0; stereo < 4; ++stereo) {
        for (const char* kind : {"silence", "square", "noise", "clicks", "jumps", "tones"}) {
          for (int psyBandFlag : {0, 1}) {
            EncoderSettings s;
            s.objectType = objectType;
            s.stereoMode = stereo;
            s.psyBandFlag = psyBandFlag;
            const Decoded d = play(decoder, s, signalOf(kind, 2, 48000, 12));
            EXPECT_TRUE(d.ok) << decoder << " object " << objectType << " stereo " << stereo << " " << kind << " flag "
                              << psyBandFlag << ": " << d.log;
          }
        }
      }
    }
  }
}

// Every rate with the common layouts; at the highest, the filter's and the lowest rate every channel count and bit
// rates from very low to beyond the cap.
TEST(DecodeStreams, EveryRateChannelCountAndBitRate) {
  const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
  for (const char* decoder : kDecoders) {
    REQUIRE_DECODER(decoder);
    for (int rate : rates) {
      const bool full = rate == 96000 || rate == 48000 || rate == 8000;
      const std::vector<int> counts = full ? std::vector<int>{1, 2, 3, 4, 5, 6, 8} : std::vector<int>{1, 2, 6, 8};
      const std::vector<int> perChannelRates = full ? std::vector<int>{6000, 64000, 400000} : std::vector<int>{64000};
      for (int channels : counts) {
        for (int perChannel : perChannelRates) {
          EncoderSettings s;
          s.sampleRate = rate;
          s.channels = channels;
          s.bitRate = perChannel * channels;
          const Decoded d = play(decoder, s, signalOf("noise", channels, rate, 6));
          EXPECT_TRUE(d.ok || d.beyondFaad)
              << decoder << " " << rate << " Hz, " << channels << " channels, " << s.bitRate << " bit/s: " << d.log;
        }
      }
    }
  }
}

// Each channel carries its own tone; every one comes back in its place, at its level, 2048 samples late.
TEST(DecodeStreams, ChannelsInPlaceAtTheirLevelWithTheCodecDelay) {
  const int frames = 30;
  for (const char* decoder : kDecoders) {
    REQUIRE_DECODER(decoder);
    for (int channels : {1, 2, 3, 4, 5, 6, 8}) {
      for (int objectType : {aaczencObjectLc, aaczencObjectLtp}) {
        EncoderSettings s;
        s.channels = channels;
        s.bitRate = 96000 * channels;
        s.objectType = objectType;
        Pcm input = tone(channels, 48000, frames, 0.4, {1000.0, 1300.0, 700.0, 450.0, 1700.0, 90.0, 2100.0, 80.0});
        if (channels == 6) {
          // The input order is L R C LFE Ls Rs: the LFE channel carries the low tone.
          for (size_t k = 0; k < input.size() / 6; ++k) std::swap(input[6 * k + 3], input[6 * k + 5]);
        }
        const Pcm original = input;
        const Decoded d = play(decoder, s, input);
        ASSERT_TRUE(d.ok) << decoder << ": " << d.log;
        const long count = long(d.pcm.size() / size_t(channels)) - 8192;
        std::vector<int> placed(size_t(channels), -1);
        for (int out = 0; out < channels; ++out) {
          Match best;
          for (int in = 0; in < channels; ++in) {
            const Match m = compare(original, in, d.pcm, out, channels, d.delay, 4096, count);
            if (m.snr > best.snr) best = m, placed[size_t(out)] = in;
          }
          EXPECT_GT(best.snr, 20) << decoder << " " << channels << " channels, output " << out;
          EXPECT_NEAR(best.gainDb, 0, 0.1) << decoder << " " << channels << " channels, output " << out;
        }
        std::vector<int> sorted = placed;
        std::sort(sorted.begin(), sorted.end());
        for (int c = 0; c < channels; ++c) EXPECT_EQ(sorted[size_t(c)], c) << decoder << " " << channels;
        if (channels == 2 || (channels == 6 && std::string(decoder) == "ffmpeg")) {
          for (int c = 0; c < channels; ++c) EXPECT_EQ(placed[size_t(c)], c) << decoder << " " << channels;
        }
      }
    }
  }
}

// ADIF carries the program config element, which also describes layouts that ADTS has no configuration for.
TEST(DecodeStreams, AdifStreamsWithTheirProgramConfig) {
  for (const char* decoder : {"faad"}) {
    REQUIRE_DECODER(decoder);
    for (int channels : {1, 2, 6, 7}) {
      EncoderSettings s;
      s.channels = channels;
      s.bitRate = 64000 * channels;
      const Pcm input = tone(channels, 48000, 20, 0.3, {500.0, 700.0, 900.0, 1100.0, 1300.0, 90.0, 1500.0});
      const Stream stream = encodeAdif(s, input);
      ASSERT_FALSE(stream.bytes.empty());
      Pcm pcm;
      std::string log;
      EXPECT_TRUE(decode(decoder, stream, channels, &pcm, &log)) << decoder << " " << channels << ": " << log;
      EXPECT_GE(pcm.size(), input.size() - 1024 * size_t(channels)) << decoder << " " << channels;
    }
  }
}

TEST(DecodeStreams, ToneAndNoiseQualityAt128kStereo) {
  REQUIRE_DECODER("ffmpeg");
  EncoderSettings s;
  const int frames = 60;
  const Decoded t = play("ffmpeg", s, tone(2, 48000, frames, 0.5, {1000.0}));
  ASSERT_TRUE(t.ok) << t.log;
  const Pcm toneIn = tone(2, 48000, frames, 0.5, {1000.0});
  const long count = long(t.pcm.size() / 2) - 8192;
  for (int c = 0; c < 2; ++c) EXPECT_GE(compare(toneIn, c, t.pcm, c, 2, t.delay, 4096, count).snr, 45) << c;
  const Pcm noiseIn = lowPassNoise(2, 48000, frames, 4000, 0.5, 21);
  const Decoded n = play("ffmpeg", s, noiseIn);
  ASSERT_TRUE(n.ok) << n.log;
  for (int c = 0; c < 2; ++c) EXPECT_GE(compare(noiseIn, c, n.pcm, c, 2, n.delay, 4096, count).snr, 24) << c;
  // Noise, unlike a tone, pins the delay to the sample: no other delay nearby fits as well.
  EXPECT_EQ(n.delay, kCodecDelay);
  const double atDelay = compare(noiseIn, 0, n.pcm, 0, 2, n.delay, 4096, count).snr;
  for (long off = -8; off <= 8; ++off) {
    if (off != 0) {
      EXPECT_LT(compare(noiseIn, 0, n.pcm, 0, 2, n.delay + off, 4096, count).snr, atDelay - 10) << off;
    }
  }
}

// Over ten seconds of busy audio the payload keeps to the bit rate, and no frame exceeds the standard's cap.
TEST(DecodeStreams, PayloadFollowsTheBitRate) {
  for (int bitRate : {48000, 128000, 256000}) {
    EncoderSettings s;
    s.bitRate = bitRate;
    const int frames = 469;  // 10 s at 48000 Hz
    const Stream stream = encodeAdts(s, lowPassNoise(2, 48000, frames, 12000, 0.8, 9));
    uint64_t bits = 0;
    for (uint32_t p : stream.payloadBytes) {
      bits += 8 * uint64_t(p);
      EXPECT_LE(p * 8, 2u * 6144u);
    }
    const double rate = double(bits) / (frames * 1024.0 / 48000);
    EXPECT_GE(rate, 0.90 * bitRate) << bitRate;
    EXPECT_LE(rate, 1.005 * bitRate) << bitRate;
  }
}

TEST(DecodeStreams, JointStereoChoosesMidSideForNearIdenticalChannels) {
  EncoderSettings s;
  uint32_t size = 0;
  aaczencInit(nullptr, s.sampleRate, 2, s.bitRate, s.objectType, aaczencStereoJoint, 0, &size);
  std::vector<uint8_t> block(size);
  auto* state = reinterpret_cast<AaczencState*>(block.data());
  aaczencInit(state, s.sampleRate, 2, s.bitRate, s.objectType, aaczencStereoJoint, 0, &size);
  Pcm input = lowPassNoise(2, 48000, 8, 5000, 0.5, 4);
  for (size_t k = 0; k < input.size(); k += 2) input[k + 1] = int16_t(input[k] + (k % 7 == 0 ? 1 : 0));
  std::vector<uint8_t> out(4096);
  for (int f = 0; f < 8; ++f) {
    uint32_t bytes = 0;
    aaczencEncodeFrame(input.data() + 2048 * f, &bytes, out.data(), state);
    AaczencState* fixed = aaczenc::fixedPart(state);
    // The word this frame decided, read after the toggles swapped.
    if (f > 0) {
      EXPECT_EQ(aaczenc::channelArea(fixed, 0)->stereoWord[fixed->psy.otherToggle], aaczencStereoMidSide) << f;
    }
  }
}

// Frames whose first channel stream announces prediction (a channel pair with a common window, long windows).
int framesPredicted(const Stream& stream) {
  int used = 0;
  size_t at = 0;
  for (uint32_t payload : stream.payloadBytes) {
    BitReader r(stream.bytes.data() + at + 9);
    r.read(3 + 4);    // id_syn_ele, element_instance_tag
    if (r.read(1)) {  // common_window
      r.read(1);
      const uint32_t sequence = r.read(2);
      r.read(1);
      if (sequence != 2) {
        r.read(6);
        used += int(r.read(1));
      }
    }
    at += 9 + payload;
  }
  return used;
}

// On a steady periodic signal the prediction is really used, and LTP keeps up with LC over a long stream: the
// encoder's history tracks what the decoders reconstruct.
TEST(DecodeStreams, LongTermPredictionTracksTheDecoder) {
  const int frames = 200;
  Pcm input(size_t(frames) * 2048);
  for (size_t k = 0; k < input.size() / 2; ++k) {
    const double t = double(k % 480) / 480;  // a 100 Hz period with many harmonics
    const int16_t v = int16_t(std::lround(12000 * (t < 0.5 ? 4 * t - 1 : 3 - 4 * t)));
    input[2 * k] = input[2 * k + 1] = v;
  }
  for (const char* decoder : kDecoders) {
    REQUIRE_DECODER(decoder);
    double snr[2] = {};
    for (int objectType : {aaczencObjectLc, aaczencObjectLtp}) {
      EncoderSettings s;
      s.bitRate = 48000;
      s.stereoMode = aaczencStereoLeftRight;
      s.objectType = objectType;
      if (objectType == aaczencObjectLtp) {
        EXPECT_GT(framesPredicted(encodeAdts(s, input)), frames / 2);
      }
      const Decoded d = play(decoder, s, input);
      ASSERT_TRUE(d.ok) << d.log;
      snr[objectType == aaczencObjectLtp] =
          compare(input, 0, d.pcm, 0, 2, d.delay, 4096, long(d.pcm.size() / 2) - 8192).snr;
    }
    EXPECT_GE(snr[1], snr[0] - 0.5) << decoder;
  }
}

// Debian's sonic-pi-samples: real recordings, resampled by ffmpeg when a test runs (no audio is kept here).
constexpr const char* kRecordings = "/usr/share/sonic-pi/samples";

// The first `seconds` of a recording as interleaved `channels` at `rate`, through ffmpeg's audio `filter` when one
// is given, whole frames only; empty when it cannot be read.
Pcm recording(const std::string& name, int rate, double seconds, int channels = 2, const std::string& filter = "") {
  Pcm pcm;
#if !defined(_WIN32)
  const std::string command = "ffmpeg -nostdin -v error -i " + std::string(kRecordings) + "/" + name +
                              (filter.empty() ? "" : " -af " + filter) + " -t " + std::to_string(seconds) + " -ar " +
                              std::to_string(rate) + " -ac " + std::to_string(channels) +
                              " -f s16le -acodec pcm_s16le -";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return pcm;
  appendSamples(p, &pcm);
  if (pclose(p) != 0) pcm.clear();
  const size_t frame = size_t(channels) * 1024;
  pcm.resize(pcm.size() / frame * frame);
#else
  (void)name, (void)rate, (void)seconds, (void)channels, (void)filter;
#endif
  return pcm;
}

bool haveRecordings() {
  FILE* readme = std::fopen((std::string(kRecordings) + "/README.md").c_str(), "r");
  if (readme) std::fclose(readme);
  return readme != nullptr;
}

#define REQUIRE_RECORDINGS()                                                                            \
  if (!haveRecordings()) {                                                                              \
    GTEST_SKIP() << "the recordings of Debian's sonic-pi-samples are not installed in " << kRecordings; \
  }

// 5.1 LTP at 88200 and 96000 Hz, where the LFE is coded in four bands that are predicted frame after frame: with a
// prediction gain above the signal's own, each decoder's loop grows its rounding difference from the encoder's
// history until it swamps the signal. A quiet sustained hum low-passed at 120 Hz in the LFE, guitar, tabla and a
// hum in the other channels, ten seconds: in every five-second window each channel of the LTP stream sounds as its
// LC twin does under each decoder, and alike under the two decoders. (A recording: a generated steady tone repeats
// so exactly that even a gain just below 1 adds its rounding differences up, to some 7 dB below LC.)
TEST(DecodeStreams, LongTermPredictionOfAQuietLfeHoldsItsLevel) {
  REQUIRE_DECODER("ffmpeg");
  REQUIRE_DECODER("faad");
  REQUIRE_RECORDINGS();
  constexpr int kChannels = 6, kLfe = 3;  // L R C LFE Ls Rs
  constexpr int kWindows = 2;
  constexpr double kSeconds = 10, kWindowSeconds = 5;
  for (int rate : {88200, 96000}) {
    const std::string at = " at " + std::to_string(rate) + " Hz";
    const Pcm guitar = recording("guit_em9.flac", rate, kSeconds);
    const Pcm tabla = recording("loop_tabla.flac", rate, kSeconds, 1);
    const Pcm hum = recording("ambi_haunted_hum.flac", rate, kSeconds);
    const Pcm low = recording("ambi_glass_hum.flac", rate, kSeconds, 1, "lowpass=f=120,lowpass=f=120");
    ASSERT_FALSE(guitar.empty() || tabla.empty() || hum.empty() || low.empty()) << at;
    const size_t length = low.size();
    auto sample = [](const Pcm& p, size_t k) { return k < p.size() ? p[k] : int16_t(0); };
    Pcm input(length * kChannels);
    for (size_t k = 0; k < length; ++k) {
      int16_t* v = &input[k * kChannels];
      v[0] = sample(guitar, 2 * k), v[1] = sample(guitar, 2 * k + 1), v[2] = sample(tabla, k), v[kLfe] = low[k];
      v[4] = sample(hum, 2 * k), v[5] = sample(hum, 2 * k + 1);
    }
    const long first = 1024, end = long(length) - kCodecDelay, window = long(kWindowSeconds * rate);
    double snr[2][2][kChannels][kWindows] = {};  // profile (LC, LTP), decoder, channel, window
    for (int ltp = 0; ltp < 2; ++ltp) {
      EncoderSettings s;
      s.sampleRate = rate;
      s.channels = kChannels;
      s.bitRate = 384000;
      s.objectType = ltp ? aaczencObjectLtp : aaczencObjectLc;
      const Stream stream = encodeAdts(s, input);
      EXPECT_TRUE(stream.crcMatches) << at << ": " << stream.crcFault;
      if (ltp) {
        EXPECT_GT(stream.predictedLfeChannels, int(stream.payloadBytes.size()) / 2) << at;
      }
      for (int d = 0; d < 2; ++d) {
        const Decoded out = play(kDecoders[d], s, input, stream);
        ASSERT_TRUE(out.ok) << kDecoders[d] << at << ": " << out.log;
        ASSERT_GE(long(out.pcm.size() / kChannels), out.delay + end) << kDecoders[d] << at;
        for (int c = 0; c < kChannels; ++c) {
          for (int w = 0; w < kWindows; ++w) {
            const long from = first + w * window, count = std::min(window, end - from);
            snr[ltp][d][c][w] = compare(input, c, out.pcm, c, kChannels, out.delay, out.delay + from, count).snr;
          }
        }
      }
    }
    for (int c = 0; c < kChannels; ++c) {
      for (int w = 0; w < kWindows; ++w) {
        const std::string where = at + ", channel " + std::to_string(c) + ", window " + std::to_string(w);
        for (int d = 0; d < 2; ++d) {
          EXPECT_GT(snr[0][d][c][w], 20) << kDecoders[d] << where;  // the LC twin has each channel in its place
          EXPECT_NEAR(snr[1][d][c][w], snr[0][d][c][w], 1.5) << kDecoders[d] << where;
        }
        EXPECT_NEAR(snr[1][0][c][w], snr[1][1][c][w], 0.5) << where;
      }
    }
  }
}

// A channel pair whose channels choose their windows alone and predict alone must sound the same under every
// decoder: some apply the second channel's prediction only when the first channel's ics_info announces
// prediction, others whenever the second channel carries it. Guitar recordings at 128000 bit/s, every channel of
// each within half a decibel under the two decoders.
TEST(DecodeStreams, LongTermPredictionOfAChannelPairSoundsAlikeUnderEveryDecoder) {
  REQUIRE_DECODER("ffmpeg");
  REQUIRE_DECODER("faad");
  REQUIRE_RECORDINGS();
  for (const char* name : {"guit_em9.flac", "guit_e_fifths.flac"}) {
    for (int rate : {32000, 44100, 48000}) {
      const Pcm input = recording(name, rate, 3.0);
      ASSERT_FALSE(input.empty()) << name << " at " << rate << " Hz";
      for (int stereo : {aaczencStereoLeftRight, aaczencStereoJoint}) {
        EncoderSettings s;
        s.sampleRate = rate;
        s.objectType = aaczencObjectLtp;
        s.stereoMode = stereo;
        // The same stretch of the input under both decoders: from the second frame to the last one coded.
        const long first = 1024, end = long(input.size() / 2) - kCodecDelay;
        const Stream stream = encodeAdts(s, input);
        // The tests' own walk reads every block to its end, and the prediction is really used.
        EXPECT_TRUE(stream.crcMatches) << name << " at " << rate << " Hz: " << stream.crcFault;
        EXPECT_GT(stream.predictedChannels, int(stream.payloadBytes.size()) / 8) << name << " at " << rate << " Hz";
        double snr[2][2] = {};
        for (int d = 0; d < 2; ++d) {
          const Decoded out = play(kDecoders[d], s, input, stream);
          ASSERT_TRUE(out.ok) << kDecoders[d] << ": " << out.log;
          ASSERT_GE(long(out.pcm.size() / 2), out.delay + end) << kDecoders[d];
          for (int c = 0; c < 2; ++c) {
            snr[d][c] = compare(input, c, out.pcm, c, 2, out.delay, out.delay + first, end - first).snr;
          }
        }
        for (int c = 0; c < 2; ++c) {
          const std::string where = std::string(name) + " at " + std::to_string(rate) + " Hz, stereo " +
                                    std::to_string(stereo) + ", channel " + std::to_string(c);
          EXPECT_GT(snr[1][c], 20) << where;
          EXPECT_NEAR(snr[0][c], snr[1][c], 0.5) << where;
        }
      }
    }
  }
}

}  // namespace
