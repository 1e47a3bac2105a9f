// Quantisation of one channel: power-law values, bounds of the global gain, and the rate loop that searches the
// gain until sections, spectral data and scalefactors meet the channel's budget.
#include <algorithm>
#include <cstring>

#include "coder.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

constexpr int kSteps = 16;
// mant[k] x 2^shift[k] = 2^(3k/16) x 2^15.
constexpr int16_t kStepMantissa[kSteps] = {32767, 18658, 21247, 24196, 27554, 31379, 17867, 20347,
                                           23170, 26386, 30048, 17109, 19484, 22188, 25268, 28774};
// Each shift is 3k/16 rounded up, which keeps the mantissas within 15 bits: k = 6 gives 17867 x 4
// / 32768 = 2.181 = 2^(18/16).
constexpr int kStepShift[kSteps] = {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3};
// With the offset of 100 these gains become 0 to 255, the range of eight bits.
constexpr int kLowestGain = -100, kHighestGain = 155;
constexpr int kGainOffset = 100;                // the stream carries g + 100
constexpr int32_t kLargestQuantised = 8191;     // the escape codebook's largest magnitude
constexpr int32_t kQuarterBelowOneQ16 = 38968;  // 2^(-3/4) in Q16
constexpr int16_t kRoundingOffset = 6200;       // 0.0946 in Q16: 0.4054 rounding with the final scale

int16_t peakOf(const int16_t* v, int n) {
  alignas(16) int16_t magnitudes[kFrameLength];
  zvksAbs_16s(v, magnitudes, n);
  int16_t m = 0;
  zvksMax_16s(magnitudes, n, &m);
  return m;
}

// Integer division truncates towards zero, which already rounds a negative quotient up; only a
// positive remainder needs the extra one. So 4 gives 2 and -4 gives -1.
int ceilDiv3(int p) { return p / 3 + (p % 3 > 0 ? 1 : 0); }

// Derives the useful gains from the largest power value maxp, whose true size is maxp x 2^P. The
// low bound is the smallest gain that keeps the quantised peak within 8191, the high bound a gain
// at which even the peak becomes 0.
void gainBounds(AaczencRateControl* rate, int maxp, int P) {
  rate->lowBound = rate->highBound = kLowestGain;
  // A silent spectrum leaves both bounds at the lowest gain, so the rate loop ends after one pass.
  if (maxp <= 0) return;
  int a = ceilDiv3(P);
  const int d = 3 * a - P;
  // Gain 16 x base - k scales the peak to v[k] x 2^shift[k] x 2^(P - 3 x base), so one row of
  // sixteen products serves every block of sixteen gains; moving to the next block is a factor of
  // 8.
  alignas(16) int16_t v[kSteps];
  zvksMulC_16s_Sfs(kStepMantissa, int16_t(maxp), v, kSteps, 15);

  int64_t limit = int64_t(kLargestQuantised) << d;
  int base = a;
  // If even k = 0 is too large, the answer lies in the next higher block, where the limit is eight
  // times as wide.
  if (v[0] > limit) limit <<= 3, base = a + 1;
  int k1 = 0;
  // Larger k means lower gain, so the first hit from the top is the smallest gain that fits. For
  // maxp = 16384 and P = -3, base becomes 0 and k = 10 gives 60096 against 65528, while k = 11
  // gives 68432; the low bound is -10.
  for (int k = kSteps - 1; k >= 0; --k) {
    if ((int64_t(v[k]) << kStepShift[k]) <= limit) {
      k1 = k;
      break;
    }
  }
  const int low = 16 * base - k1;

  const int64_t limit2 = int64_t(kQuarterBelowOneQ16) << (d + 2);
  int64_t w = int64_t(v[kSteps - 1]) << kStepShift[kSteps - 1];
  // Moves down a block at a time until the top step reaches the limit, so that the crossing lies
  // within the sixteen steps searched next.
  int c = 0;
  while (limit2 > w) w <<= 3, c += 3, --a;
  int k2 = -1;
  for (int k = kSteps - 1; k >= 0; --k) {
    if ((int64_t(v[k]) << (kStepShift[k] + c)) < limit2) {
      k2 = k;
      break;
    }
  }
  // Even k = 0 is not below the limit, so the next gain up is taken: step 15 of the block above.
  if (k2 < 0) k2 = kSteps - 1, ++a;
  // The limit carries an extra factor of 2^18, which 96 gain steps undo, and one more step is
  // added. At the peak above, a = -2 and k2 = 1 give 64, where 2048 x 2^-12 = 0.5 stays below
  // 0.5946 and so truncates to 0.
  const int high = 16 * a - k2 + 97;
  rate->lowBound = std::clamp(low, kLowestGain, kHighestGain);
  rate->highBound = std::clamp(high, kLowestGain, kHighestGain);
}

// |q| = |x|^(3/4) 2^(-3g/16) + 0.4054, truncated, with the signs of the spectrum.
void quantiseAt(int g, const uint16_t* pow, const int16_t* sign, int n, int powExponent, int16_t* magnitude,
                int16_t* q) {
  const int u = -g;
  // Splits -g into whole blocks of sixteen, each a factor of 8, and a step r of 0 to 15. The
  // arithmetic shift rounds down, so g = 10 gives -1 block and r = 6.
  const int r = u & 15;
  const int e = 3 * (u >> 4) + kStepShift[r] + powExponent;
  int m, finalScale;
  int32_t o;
  if (e >= 0) {
    m = e + 31, o = 0, finalScale = -e;
  } else if (e > -16) {
    // The offset of -0.0946 is expressed in units of t, before the final scale, and rounded to the
    // nearest integer. For e = -4 it is (2048 - 6200) >> 12 = -2, close to -0.0946 x 16 = -1.51.
    m = 15, o = ((1 << (e + 15)) - kRoundingOffset) >> (e + 16), finalScale = -e;
  } else if (e == -16) {
    m = 15, o = -kRoundingOffset, finalScale = 16;
  } else {
    // The value is too small for the scale of 15, so t is formed with 16 fractional bits, where
    // the offset applies directly.
    m = -e - 1, o = -kRoundingOffset, finalScale = 16;
  }
  alignas(16) int16_t t[kFrameLength];
  // The cast reads the power values as signed, so they must stay below 32768.
  zvksMulC_16s_Sfs(reinterpret_cast<const int16_t*>(pow), kStepMantissa[r], t, n, m);
  zvksAddC_16s_Sfs(t, int16_t(o), magnitude, n, finalScale);
  zvksMul_16s(sign, magnitude, q, n);
}

void signsOf(const int16_t* v, int n, int16_t* sign) {
  // A zero line gets the sign -1, which does no harm because its magnitude quantises to 0.
  for (int k = 0; k < n; ++k) sign[k] = v[k] > 0 ? 1 : -1;
}

int codedBands(const AaczencChannelStream* ch) {
  int count = 0;
  for (int i = 0; i < ch->windowGroupCount * ch->maxSfb; ++i) count += ch->bandCodebook[i] != 0;
  return count;
}

}  // namespace

namespace {

// The rate loop, its passes sharing the memo of sections.
void fitGlobalGain(AaczencRateControl* rate, AaczencChannelStream* channel, const int16_t* spectrum,
                   const uint16_t* pow, const int16_t* residual, const uint16_t* residualPow, int powExponent,
                   AaczencSectionMemo* memo) {
  const int n = channel->lineCount;
  alignas(16) int16_t sign[kFrameLength], magnitude[kFrameLength];
  alignas(16) int16_t residualSign[kFrameLength], residualMagnitude[kFrameLength], residualQ[kFrameLength];
  signsOf(spectrum, n, sign);
  if (residual) signsOf(residual, n, residualSign);

  // Gain and step live behind pointers and carry over from call to call, so the search starts near
  // the last result.
  const int previousGain = *rate->rateGain;
  int g = std::min(std::max(previousGain, rate->lowBound), rate->highBound);
  int s = *rate->rateStep;
  int total = 0;
  for (;;) {
    quantiseAt(g, pow, sign, n, powExponent, magnitude, channel->quantSpectrum);
    if (residual) quantiseAt(g, residualPow, residualSign, n, powExponent, residualMagnitude, residualQ);
    const int bits = buildSections(channel, magnitude, channel->quantSpectrum, residual ? residualMagnitude : nullptr,
                                   residual ? residualQ : nullptr, memo);
    int scalefactorBits;
    if (rate->psyBandFlag == 0) {
      scalefactorBits = codedBands(channel);  // every difference is 0: one bit each
    } else {
      // The scalefactors follow g, so they are set again before their bits are counted. An
      // amplified band gets a lower scalefactor, hence a finer quantiser.
      for (int i = 0; i < channel->windowGroupCount * channel->maxSfb; ++i) {
        channel->scalefactor[i] = int16_t(g + kGainOffset - rate->amplification[i]);
      }
      scalefactorBits = aaczencWriteScaleFactorData(channel, nullptr, aaczencCount);
    }
    total = bits + scalefactorBits;
    // Over budget the gain rises and under budget it falls, by half the last step rounded away
    // from zero, so a step of one never dies out. With s = 8 and passes that are over, under, over
    // and under, the gain moves by +4, -2 and +1 and then stops.
    if (total == rate->budget) break;
    if (total > rate->budget) {
      if (g == rate->highBound) break;
      s = std::abs(s) + 1;
    } else {
      // A step of exactly +1 means that the gain just below was over budget, so this is the
      // smallest gain that fits.
      if (g == rate->lowBound || s == 1) break;
      s = -std::abs(s);
    }
    s >>= 1;
    g = std::min(std::max(g + s, rate->lowBound), rate->highBound);
  }

  int step = g - previousGain;
  // Keeps the stored step away from 1, 0 and -1: entering with 1 would end the next search at its
  // first pass under budget, and 0 would not open a useful range.
  if (step >= 0 && step <= 2) step = 2;
  if (step == -1) step = -2;
  *rate->rateStep = step;
  *rate->rateGain = g;
  // This can exceed the budget when the search ended at the high bound.
  rate->bitsUsed = total;
  if (rate->psyBandFlag == 0) {
    for (int i = 0; i < channel->windowGroupCount * channel->maxSfb; ++i) {
      channel->scalefactor[i] = int16_t(g + kGainOffset);
    }
  }
  // Bands coded from the prediction residual take its values from the last pass, which used the
  // same final gain; the other bands keep the quantised spectrum.
  if (residual && channel->objectType == aaczencObjectLtp && channel->ltpDataPresent) {
    const int bands = std::min(channel->maxSfb, kMaxLtpBands);
    for (int b = 0; b < bands; ++b) {
      if (!channel->ltpLongUsed[b]) continue;
      const int32_t from = channel->bandOffsets[b], to = channel->bandOffsets[b + 1];
      std::memcpy(channel->quantSpectrum + from, residualQ + from, sizeof(int16_t) * size_t(to - from));
    }
  }
}

}  // namespace

extern "C" void aaczencFitGlobalGain(AaczencRateControl* rate, AaczencChannelStream* channel, const int16_t* spectrum,
                                     const uint16_t* pow, const int16_t* residual, const uint16_t* residualPow,
                                     int powExponent) {
  AaczencSectionMemo memo;
  // The flags mark the memo as empty; it may then be reused across the passes of this call.
  memo.spectrum.counted = memo.residual.counted = false;
  fitGlobalGain(rate, channel, spectrum, pow, residual, residualPow, powExponent, &memo);
}

namespace {

constexpr int kAllowedScale = 21;  // band ratios are Q21
constexpr int kPassesWithoutBest = 5;

int maxPow(const uint16_t* pow, const uint16_t* residualPow, int n) {
  int m = 0;
  for (int k = 0; k < n; ++k) m = std::max(m, int(pow[k]));
  if (residualPow) {
    for (int k = 0; k < n; ++k) m = std::max(m, int(residualPow[k]));
  }
  return m;
}

// The noise that the model allows in every band: the band's energy times its threshold ratio.
void allowedNoise(const AaczencRateControl* rate, const AaczencChannelStream* ch, const int16_t* v,
                  const int32_t* ratios, int32_t* allowed) {
  for (int g = 0; g < ch->windowGroupCount; ++g) {
    const int first = g * ch->maxSfb;
    for (int b = 0; b < ch->maxSfb; ++b) {
      // Grouped bands are numbered group after group, so the offsets need one entry more than
      // there are bands.
      const int32_t start = ch->bandOffsets[first + b], width = ch->bandOffsets[first + b + 1] - start;
      // One scale for all bands keeps the energies comparable: 2^bandWidthBits squares of up to
      // 2^30, divided by 2^(bandWidthBits - 1), come to at most 2^31.
      zvksDotProd_16s32s_Sfs(v + start, v + start, width, &allowed[first + b], rate->bandWidthBits - 1);
    }
    // A ratio of 2^21 allows noise equal to the band energy; 2^19 allows a quarter of it.
    zvksMulInplace_32s_Sfs(ratios + first, allowed + first, ch->maxSfb, kAllowedScale);
  }
}

void widen(const int16_t* v, int n, int exponent, int32_t* out) {
  // A negative exponent shifts right and rounds down, so -5 with exponent -1 becomes -3.
  for (int k = 0; k < n; ++k) out[k] = exponent >= 0 ? int32_t(v[k]) << exponent : int32_t(v[k]) >> -exponent;
}

// The best pass of the noise loop so far.
struct KeptPass {
  int32_t countAbove, sum, sumAbove;
  int16_t scalefactor[kMaxGroupedBands];
  int16_t quantSpectrum[kFrameLength];
  uint16_t bandCodebook[kMaxGroupedBands];
  int32_t ltpDataPresent;
  int32_t ltpLongUsed[kMaxLongBands];
};

// Whole arrays are copied, whatever the line count. The prediction flags are saved only if
// prediction is present, and restore follows the same conditions.
void keep(KeptPass& k, const AaczencNoiseRecord& noise, const AaczencChannelStream* ch, bool ltp) {
  k.countAbove = noise.countAbove, k.sum = noise.sum, k.sumAbove = noise.sumAbove;
  std::memcpy(k.scalefactor, ch->scalefactor, sizeof k.scalefactor);
  std::memcpy(k.quantSpectrum, ch->quantSpectrum, sizeof k.quantSpectrum);
  std::memcpy(k.bandCodebook, ch->bandCodebook, sizeof k.bandCodebook);
  if (ltp) {
    k.ltpDataPresent = ch->ltpDataPresent;
    if (k.ltpDataPresent) std::memcpy(k.ltpLongUsed, ch->ltpLongUsed, sizeof k.ltpLongUsed);
  }
}

void restore(const KeptPass& k, AaczencChannelStream* ch, bool ltp) {
  std::memcpy(ch->scalefactor, k.scalefactor, sizeof k.scalefactor);
  std::memcpy(ch->quantSpectrum, k.quantSpectrum, sizeof k.quantSpectrum);
  std::memcpy(ch->bandCodebook, k.bandCodebook, sizeof k.bandCodebook);
  if (ltp) {
    ch->ltpDataPresent = k.ltpDataPresent;
    if (k.ltpDataPresent) std::memcpy(ch->ltpLongUsed, k.ltpLongUsed, sizeof k.ltpLongUsed);
  }
}

bool better(const AaczencNoiseRecord& n, const KeptPass& k) {
  // While bands exceed their limit, passes compete on the summed excess and not on the number of
  // bands: an excess of 400 over five bands beats 500 over three.
  if (k.countAbove > 0) return n.countAbove == 0 || n.sumAbove < k.sumAbove;
  return n.countAbove == 0 && n.sum < k.sum;
}

// Amplifies the bands whose noise exceeds the allowed most and fits the gain again, keeping the best pass.
void controlNoise(AaczencRateControl* rate, AaczencChannelStream* ch, const int16_t* spectrum, const int16_t* residual,
                  int spectrumExponent, const int32_t* ratios, uint16_t* pow, uint16_t* residualPow, int P,
                  AaczencSectionMemo* memo) {
  const int n = ch->lineCount;
  AaczencNoiseRecord noise{};
  alignas(16) int32_t spectrum32[kFrameLength], residual32[kFrameLength];
  widen(spectrum, n, spectrumExponent, spectrum32);
  allowedNoise(rate, ch, spectrum, ratios, noise.allowed);
  if (residual) {
    widen(residual, n, spectrumExponent, residual32);
    allowedNoise(rate, ch, residual, ratios, noise.allowedResidual);
  }
  // Marks every band as due for its first measurement.
  std::fill_n(noise.recompute, kMaxGroupedBands, 1);
  const bool ltp = residual && ch->objectType == aaczencObjectLtp;
  KeptPass kept;
  bool first = true;
  int passesWithoutBest = 0;
  for (;;) {
    aaczencMeasureBandNoise(rate, ch, &noise, spectrum32, residual ? residual32 : nullptr, spectrumExponent);
    // `kept` is uninitialised until the first pass is stored, so `first` must be tested before the
    // comparison.
    if (first || better(noise, kept)) {
      keep(kept, noise, ch, ltp);
      passesWithoutBest = 0;
    } else {
      ++passesWithoutBest;
    }
    first = false;
    if (noise.largest <= 0 || noise.countAbove == 0 ||
        (passesWithoutBest > kPassesWithoutBest && kept.countAbove == 0)) {
      break;
    }
    if (!aaczencAmplifyBands(rate, ch, &noise, pow, residual, residualPow, &P)) break;
    // Amplification can change the power values and their exponent P, so the old bounds no longer
    // hold and are derived again before the fit.
    gainBounds(rate, maxPow(pow, residual ? residualPow : nullptr, n), P);
    fitGlobalGain(rate, ch, spectrum, pow, residual, residual ? residualPow : nullptr, P, memo);
  }
  // The last pass may be worse than an earlier one, so the best is put back.
  restore(kept, ch, ltp);
}

}  // namespace

extern "C" void aaczencQuantizeChannel(AaczencRateControl* rate, AaczencChannelStream* channel, const int16_t* spectrum,
                                       const int16_t* residual, int spectrumExponent, const int32_t* bandRatios) {
  const int n = channel->lineCount;
  int16_t M = peakOf(spectrum, n);
  // Spectrum and residual share one exponent, so the larger of their peaks decides it.
  if (residual) M = std::max(M, peakOf(residual, n));
  int P = 3 * (spectrumExponent >> 2) - 1;
  if (M != 0) {
    uint16_t p = 0;
    zvksQuantPow34_16s16u(&M, spectrumExponent, &p, P, 1);
    // Each doubling of the peak lowers P by one, until the peak uses 15 bits: 5000 goes to 10000
    // and 20000, and P drops by 2. Only then is the whole spectrum converted.
    for (uint32_t pw = p; pw < 16384; pw *= 2) --P;
  }
  alignas(16) uint16_t pow[kFrameLength], residualPow[kFrameLength];
  zvksQuantPow34_16s16u(spectrum, spectrumExponent, pow, P, n);
  if (residual) zvksQuantPow34_16s16u(residual, spectrumExponent, residualPow, P, n);
  // The first fit runs without amplification; the noise loop builds on its result.
  std::fill_n(rate->amplification, kMaxGroupedBands, int16_t{0});
  gainBounds(rate, maxPow(pow, residual ? residualPow : nullptr, n), P);
  AaczencSectionMemo memo;
  memo.spectrum.counted = memo.residual.counted = false;
  fitGlobalGain(rate, channel, spectrum, pow, residual, residual ? residualPow : nullptr, P, &memo);
  // Without the per-band flag the band ratios are not read.
  if (rate->psyBandFlag == 0) return;
  controlNoise(rate, channel, spectrum, residual, spectrumExponent, bandRatios, pow, residualPow, P, &memo);
}
