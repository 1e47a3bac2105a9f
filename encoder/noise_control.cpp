// Per-band noise control: the error of every dequantised band against the noise that the psychoacoustic model
// allows, and the amplification of the worst bands by one scalefactor step.
#include <algorithm>

#include "coder.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

// Compares each band's quantisation error with its allowed noise, then raises the bands that are
// worst off. The measuring pass leaves a Q20 ratio per band and a threshold in the noise record;
// the amplifying pass reads both, so measuring must come first. A raised band is flagged so that
// the next measurement does not reuse its old ratio. Both passes leave out band 0 of each group.
constexpr int kGlobalOffset = 100;
constexpr int32_t kOneQ20 = 0x100000;
constexpr int kMostAmplifications = 5;
constexpr int16_t kStepUpQ14 = 18658;     // 2^(3/16) in Q14: one scalefactor step of |x|^(3/4)
constexpr int16_t kHalvingLimit = 28773;  // above it one more step could overflow 16 bits

bool ltpBands(const AaczencChannelStream* ch, const void* residual) {
  return residual && ch->objectType == aaczencObjectLtp && ch->ltpDataPresent;
}

int16_t bandPeak(const uint16_t* pow, int n) {
  int16_t lo = 0, hi = 0;
  zvksMinMax_16s(reinterpret_cast<const int16_t*>(pow), n, &lo, &hi);
  // Written as -(lo + 1) so that a minimum of -32768 gives 32767 and still fits 16 bits.
  return std::max<int16_t>(hi, int16_t(-(lo + 1)));
}

}  // namespace

extern "C" void aaczencMeasureBandNoise(AaczencRateControl* rate, AaczencChannelStream* ch, AaczencNoiseRecord* noise,
                                        const int32_t* spectrum32, const int32_t* residual32, int spectrumExponent) {
  const int shiftN = rate->bandWidthBits + 2 * spectrumExponent - 1;
  const bool ltp = ltpBands(ch, residual32);
  noise->largest = noise->sum = noise->sumAbove = noise->countAbove = 0;
  for (int g = 0; g < ch->windowGroupCount; ++g) {
    for (int b = 1; b < ch->bandLimit; ++b) {
      const int i = g * ch->maxSfb + b;
      const int32_t useLtp = ltp && b < kMaxLtpBands ? ch->ltpLongUsed[b] : 0;
      // The cached ratio is tied only to the scalefactor and the prediction choice. If the
      // spectrum or quantised values change while both stay the same, recompute must be set.
      if (ch->scalefactor[i] != noise->cachedScalefactor[i] || useLtp != noise->cachedLtp[i] ||
          noise->recompute[i] != 0) {
        alignas(16) int32_t dq[kFrameLength];
        const int32_t start = ch->bandOffsets[i], end = ch->bandOffsets[i + 1];
        zvksDequantBand_16s32s(ch->quantSpectrum, dq, &ch->scalefactor[i], &ch->bandOffsets[i], kGlobalOffset, 1, 1, 0);
        const int32_t* ref = useLtp ? residual32 : spectrum32;
        int64_t err = 0;
        for (int32_t k = start; k < end; ++k) {
          const int64_t d = int64_t(ref[k]) - dq[k];
          err += d * d;
        }
        // The shift counts are capped because a 64-bit shift by 64 or more is undefined.
        err = shiftN > 0 ? err >> std::min(shiftN, 63) : err << std::min(-shiftN, 31);
        const int32_t error = int32_t(err);
        const int32_t allowed = useLtp ? noise->allowedResidual[i] : noise->allowed[i];
        int32_t ratio = 0;
        // The divisor comes first. An error of 300 against 100 allowed gives 3 x 2^20 = 3145728; a
        // band with no allowance keeps ratio 0.
        if (allowed > 0) zvksDiv_32s_Sfs(&allowed, &error, &ratio, 1, -20);
        noise->ratio[i] = ratio;
        noise->recompute[i] = 0;
        noise->cachedScalefactor[i] = ch->scalefactor[i];
        noise->cachedLtp[i] = useLtp;
      }
      const int32_t ratio = noise->ratio[i];
      noise->sum += ratio;
      if (ratio >= 1) ++noise->countAbove, noise->sumAbove += ratio;
      noise->largest = std::max(noise->largest, ratio);
    }
  }
  // Above 1.0 the threshold drops to the square root, so more bands than the worst one can
  // qualify. For 4.0, the root of 4 x 2^20 is 2048, and 2048 << 10 is 2.0 in Q20.
  if (noise->largest > kOneQ20) {
    int16_t root = 0;
    zvksSqrt_32s16s_Sfs(&noise->largest, &root, 1, 0);
    noise->largest = int32_t(root) << 10;
  }
}

// Returns 1 while some band from 1 up has never been amplified, otherwise 0. A qualifying band
// already at the cap ends the call with 0 at once, and bands raised earlier in the loop stay
// raised.
extern "C" int aaczencAmplifyBands(AaczencRateControl* rate, AaczencChannelStream* ch, AaczencNoiseRecord* noise,
                                   uint16_t* pow, const void* residualPresent, uint16_t* residualPow,
                                   int* powExponent) {
  int result = 0;
  for (int g = 0; g < ch->windowGroupCount; ++g) {
    for (int b = 1; b < ch->bandLimit; ++b) {
      const int i = g * ch->maxSfb + b;
      if (noise->ratio[i] >= noise->largest) {
        if (rate->amplification[i] == kMostAmplifications) return 0;
        ++rate->amplification[i];
        noise->recompute[i] = 1;
        const int32_t start = ch->bandOffsets[i], width = ch->bandOffsets[i + 1] - start;
        int16_t peak = bandPeak(pow + start, width);
        if (residualPresent) peak = std::max(peak, bandPeak(residualPow + start, width));
        // Both arrays share one exponent, so all their lines are halved together, not just this
        // band. A peak of 28800 becomes 14400, and the step then takes it to about 16399.
        if (peak >= kHalvingLimit) {
          ++*powExponent;
          zvksRShiftCInplace_16s(1, reinterpret_cast<int16_t*>(pow), ch->lineCount);
          if (residualPresent) zvksRShiftCInplace_16s(1, reinterpret_cast<int16_t*>(residualPow), ch->lineCount);
        }
        zvksMulCInplace_16s_Sfs(kStepUpQ14, reinterpret_cast<int16_t*>(pow + start), width, 14);
        if (residualPresent) {
          zvksMulCInplace_16s_Sfs(kStepUpQ14, reinterpret_cast<int16_t*>(residualPow + start), width, 14);
        }
      }
      if (rate->amplification[i] == 0) result = 1;
    }
  }
  return result;
}
