// Long-term prediction, the encoder's search: the lag and gain that best predict the block from what a decoder
// has reconstructed, by an FFT cross-correlation with the history.
#include <algorithm>
#include <bit>
#include <cstring>

#include "coder.h"
#include "exact_sums.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

constexpr int kFftPoints = 2 * kBlockLength;  // 4096
constexpr int kHistoryLength = 3 * kFrameLength;
constexpr int kMaxLag = kBlockLength - 1;
constexpr int kFftScale = 12;
constexpr int kEnergyScale = 11;
constexpr int kFftOrder = 12;
constexpr int kFftNormInverse = 2;  // 1/N on the inverse transform
constexpr int kFftHint = 0;

int64_t peakMagnitude(const int32_t* v, int n) {
  int32_t lo = 0, hi = 0;
  zvksMinMax_32s(v, n, &lo, &hi);
  return std::max(-int64_t(lo), int64_t(hi));
}

int32_t saturate32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int32_t energyStep(int16_t x) { return ((int32_t(x) >> 1) * x) >> 10; }

}  // namespace

int32_t aaczenc::ltpCoefficientIndex(int64_t correlation, int shift, int64_t energy) {
  if (correlation <= 0 || energy <= 0) return 0;
  // coef x energy <= correlation x 2^(shift + 30), both sides in 128 bits. The left one is below 2^94: a right one
  // of at least that is above every coefficient.
  const int k = shift + 30;
  if (k + std::bit_width(uint64_t(correlation)) > 94) return 7;
  const __int128 limit = __int128(correlation) << k;
  int32_t i = 0;
  while (i < 7 && __int128(kLtpCoefQ30[i + 1]) * energy <= limit) ++i;
  return i;
}

AaczencStatus aaczenc::ltpFftSizes(int* specSize, int* initSize, int* workSize) {
  return zvksFftGetSizeReal_32s(kFftOrder, kFftNormInverse, kFftHint, specSize, initSize, workSize) == zvksStsOk
             ? aaczencOk
             : aaczencSpecFailed;
}

AaczencStatus aaczenc::buildLtpFft(AaczencState* s, uint8_t* area) {
  int specSize = 0, initSize = 0, workSize = 0;
  if (ltpFftSizes(&specSize, &initSize, &workSize) != aaczencOk) return aaczencSpecFailed;
  ZvksFftSpecReal_32s* spec = nullptr;
  uint8_t* init = area + specSize + workSize;
  if (zvksFftInitReal_32s(&spec, kFftOrder, kFftNormInverse, kFftHint, area, init) != zvksStsOk) {
    return aaczencSpecFailed;
  }
  s->ltpFftSpec = spec;
  s->ltpFftWork = area + specSize;
  return aaczencOk;
}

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
  // The stretch the prediction is formed from, and the gain against its exact energy: the running sum that chose
  // the lag drops most of each quiet sample's square. c is the correlation of the samples x 2^(8 - e - s): both
  // inputs carry 2^16, the two forward transforms take 2^12 each, the cross spectrum e, the inverse 2^12 and r s.
  const int count = bestLag < kFrameLength ? bestLag + kFrameLength : kBlockLength;
  const int16_t* source = history + kBlockLength - bestLag;
  const int32_t i = ltpCoefficientIndex(c, e + s - 8, exactEnergy(source, count));
  for (int n = 0; n < count; ++n) {
    prediction[n] = int32_t((int64_t(source[n]) * kLtpCoefQ30[i] + 32768) >> 16);
  }
  std::fill(prediction + count, prediction + kBlockLength, 0);
  *lagOut = bestLag;
  *coefOut = i;
}
