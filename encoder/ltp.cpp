// Long-term prediction: the lag and gain that best predict the block from what a decoder has reconstructed, and
// the reconstruction itself, which becomes the next frames' history.
#include <algorithm>
#include <cstring>

#include "coder.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

constexpr int kFftPoints = 2 * kBlockLength;  // 4096
constexpr int kHistoryLength = 3 * kFrameLength;
constexpr int kMaxLag = kBlockLength - 1;
constexpr int kFftScale = 12;
constexpr int kEnergyScale = 11;
constexpr int kHistoryScale = 7;  // reconstructed samples back to 16 bits
constexpr int kGlobalOffset = 100;
constexpr int kLongDequantShift = -2, kShortDequantShift = -5;

int64_t peakMagnitude(const int32_t* v, int n) {
  int32_t lo = 0, hi = 0;
  zvksMinMax_32s(v, n, &lo, &hi);
  return std::max(-int64_t(lo), int64_t(hi));
}

int32_t saturate32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int32_t energyStep(int16_t x) { return ((int32_t(x) >> 1) * x) >> 10; }

// The ltp_coef nearest the correlation on the energy's scale (equal distances keep the larger coefficient).
int32_t coefficientIndex(int64_t c, int32_t energy, int shift) {
  if (energy < 0) return 0;
  const int d = shift - 19;
  if (d <= 0) {
    c >>= std::min(-d, 62);
  } else {
    if (c >= (int64_t{1} << (31 - std::min(d, 31)))) return 7;
    c <<= d;
  }
  auto target = [&](int i) { return (int64_t(kLtpCoefQ30[i]) * energy) >> 30; };
  int i = 7;
  for (int k = 0; k < 8; ++k) {
    if (c <= target(k)) {
      i = k;
      break;
    }
  }
  if (i > 0) {
    const int64_t below = c - target(i - 1), at = c - target(i);
    if (below * below < at * at) --i;
  }
  return i;
}

}  // namespace

extern "C" void aaczencSearchLtpLag(const int32_t* block, const int16_t* history, int32_t* prediction, int32_t* lagOut,
                                    int32_t* coefOut, const void* fftSpec, uint8_t* fftWork) {
  auto* spec = static_cast<const ZvksFftSpecReal_32s*>(fftSpec);
  alignas(16) int32_t H[kFftPoints], X[kFftPoints], Y[kFftPoints];
  for (int k = 0; k < kHistoryLength - 1; ++k) H[k] = int32_t(history[k + 1]) * 65536;
  std::fill(H + kHistoryLength - 1, H + kFftPoints, 0);
  zvksFftFwdReal_32s_Sfs(block, X, spec, kFftScale, fftWork);
  zvksFftFwdReal_32s_Sfs(H, Y, spec, kFftScale, fftWork);

  int e = 32;
  for (const int32_t* v : {X, Y}) {
    int64_t a = peakMagnitude(v, kFftPoints);
    if (a != 0) {
      while (a <= 0x3FFFFFFF) a *= 2, --e;
    }
  }
  e = std::max(e, 0);

  // conj(X) x Y, each product in 64 bits shifted by the common shift.
  auto product = [e](int32_t a, int32_t b) { return (int64_t(a) * b) >> e; };
  X[0] = saturate32(product(X[0], Y[0]));
  X[kFftPoints - 1] = saturate32(product(X[kFftPoints - 1], Y[kFftPoints - 1]));
  for (int k = 1; k < kFftPoints / 2; ++k) {
    const int32_t xr = X[2 * k - 1], xi = X[2 * k], yr = Y[2 * k - 1], yi = Y[2 * k];
    X[2 * k - 1] = saturate32(product(xr, yr) + product(xi, yi));
    X[2 * k] = saturate32(product(xr, yi) - product(xi, yr));
  }
  int32_t* r = Y;
  zvksFftInvReal_32s_Sfs(X, r, spec, 0, fftWork);
  int s = 0;
  for (int64_t a = peakMagnitude(r, kBlockLength); a >= 32768; a >>= 1) ++s;
  zvksRShiftCInplace_32s(s, r, kBlockLength);

  int32_t energy = 0;
  zvksDotProd_16s32s_Sfs(history + kBlockLength, history + kBlockLength, kFrameLength, &energy, kEnergyScale);
  int bestLag = 0;
  int64_t bestEnergy = energy;
  int64_t score = int64_t(r[kMaxLag]) * std::abs(r[kMaxLag]);
  int32_t runningEnergy = energy;
  for (int L = 1; L <= kMaxLag; ++L) {
    runningEnergy += energyStep(history[kBlockLength - L]);
    if (L > kFrameLength) runningEnergy -= energyStep(history[2 * kBlockLength - L]);
    const int64_t c = r[kMaxLag - L];
    if (c >= 0 && score * runningEnergy < c * c * bestEnergy) {
      bestLag = L, score = c * c, bestEnergy = runningEnergy;
    }
  }
  const int64_t c = r[kMaxLag - bestLag];
  if (c < 0) {
    *lagOut = -1;
    return;
  }
  const int32_t i = coefficientIndex(c, int32_t(bestEnergy), s + e);
  const int count = bestLag < kFrameLength ? bestLag + kFrameLength : kBlockLength;
  for (int n = 0; n < count; ++n) {
    prediction[n] = int32_t((int64_t(history[kBlockLength - bestLag + n]) * kLtpCoefQ30[i] + 32768) >> 16);
  }
  std::fill(prediction + count, prediction + kBlockLength, 0);
  *lagOut = bestLag;
  *coefOut = i;
}

extern "C" void aaczencUpdateLtpHistory(int16_t* const* histories, int32_t* const* overlaps,
                                        int32_t* const* predictions, const AaczencElementCoding* element,
                                        const int32_t* shortBandEnds, const int32_t* previousShapes, int channelCount) {
  alignas(16) int32_t spectrum[2][kFrameLength];
  for (int j = 0; j < channelCount; ++j) {
    const AaczencChannelStream* s = element->channelStreams[j];
    std::memset(spectrum[j], 0, sizeof spectrum[j]);
    if (s->lineCount <= 0) continue;
    if (s->windowSequence != kEightShort) {
      zvksDequantBand_16s32s(s->quantSpectrum, spectrum[j], s->scalefactor, s->bandOffsets, kGlobalOffset, s->maxSfb, 1,
                             kLongDequantShift);
      continue;
    }
    for (int g = 0; g < s->windowGroupCount; ++g) {
      zvksDequantBand_16s32s(s->quantSpectrum, spectrum[j], s->scalefactor + g * s->maxSfb,
                             s->bandOffsets + g * s->maxSfb, kGlobalOffset, s->maxSfb, 1, kShortDequantShift);
    }
  }
  if (element->msMaskPresent == 2) {
    for (int k = 0; k < element->channelStreams[0]->lineCount; ++k) {
      const int32_t m = spectrum[0][k], side = spectrum[1][k];
      spectrum[0][k] = int32_t(uint32_t(m) + uint32_t(side));
      spectrum[1][k] = int32_t(uint32_t(m) - uint32_t(side));
    }
  }
  for (int j = 0; j < channelCount; ++j) {
    const AaczencChannelStream* s = element->channelStreams[j];
    alignas(16) int32_t windows[kFrameLength];
    int32_t* samples = spectrum[j];
    if (s->windowSequence != kEightShort) {
      if (s->predictorDataPresent) zvksAddInplace_32s_Sfs(predictions[j], spectrum[j], s->lineCount, 0);
      std::fill(spectrum[j] + s->lineCount, spectrum[j] + kFrameLength, 0);
    } else {
      // Back from the grouped order into eight windows of 128.
      std::memset(windows, 0, sizeof windows);
      int from = 0, window = 0;
      for (int g = 0; g < s->windowGroupCount; ++g) {
        for (int b = 0; b < s->maxSfb; ++b) {
          const int32_t start = shortBandEnds[b], width = shortBandEnds[b + 1] - start;
          for (int w = 0; w < s->windowGroupLength[g]; ++w) {
            std::memcpy(windows + (window + w) * kShortLength + start, spectrum[j] + from,
                        sizeof(int32_t) * size_t(width));
            from += width;
          }
        }
        window += s->windowGroupLength[g];
      }
      samples = windows;
    }
    zvksFilterbankSynthesis_32s(samples, overlaps[j], s->windowSequence, s->windowShape, previousShapes[j],
                                kFrameLength);
    int16_t* h = histories[j];
    std::memmove(h, h + kFrameLength, sizeof(int16_t) * kFrameLength);
    zvksConvert_32s16s_Sfs(samples, h + kFrameLength, kFrameLength, kHistoryScale);
    zvksConvert_32s16s_Sfs(overlaps[j], h + 2 * kFrameLength, kFrameLength, kHistoryScale);
  }
}
