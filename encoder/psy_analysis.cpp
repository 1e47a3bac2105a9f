// The psychoacoustic block analyses of one channel and pass: masking thresholds and perceptual entropy of the
// long block, high-frequency energies of the eight short blocks. Everything is block floating point: a 16-bit
// vector v with exponent E stands for v x 2^E.
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "coder.h"
#include "exact_sums.h"
#include "psy_thresholds.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

constexpr int kQ15 = 15;
constexpr int kQ15DivideScale = -14;
constexpr int kLnScale = -10;  // Q10 logarithms
constexpr int kFirstShortEnergyLine = 32;
constexpr int kFirstShortBlock = 448;

// FFT scale that keeps the spectrum of a block inside 16 bits, from the sum of its absolute values. The two
// library passes (absolute values, then their sum) are one exact pass here, without the copy between them.
int sumNormalisation(const int16_t* x, int n) {
  int32_t s = sumOfMagnitudes(x, n);
  int e = 0;
  if (s == 0) return 0;
  if (s > 32768) {
    while (s > 32768) s >>= 1, ++e;
  } else {
    while (s <= 16384) s *= 2, --e;
  }
  return e;
}

// The left shift that brings the largest magnitude of a vector, from its minimum and maximum, into 16384..32767.
int headroomOf(int lo, int hi) {
  int a = hi;
  if (-lo > hi) a = -lo - 1;
  int h = 0;
  if (a >= 1 && a <= 16383) {
    while (a <= 16383) a *= 2, ++h;
  }
  return h;
}

int headroom(const int16_t* v, int n) {
  int16_t lo = 0, hi = 0;
  zvksMinMax_16s(v, n, &lo, &hi);
  return headroomOf(lo, hi);
}

// What one pass over a short block's magnitudes finds: the headroom shift of lines 32..127 and their exact energy.
struct RaisedBlock {
  int headroom;
  int64_t energy;
};

// Raises the 128 magnitudes of a short block to at least 1 and measures lines 32..127. The library's threshold,
// minimum/maximum and dot product over 128 and 96 values cost more in their calls than in their work, so one pass
// of eight lanes does all three. The raised magnitudes are 1..32767, so a multiply-add of two of their squares
// fits 31 bits.
RaisedBlock raiseShortMagnitudes(int16_t* R) {
  using I16x8 = int16_t __attribute__((vector_size(16)));
  using I32x4 = int32_t __attribute__((vector_size(16)));
  using I64x2 = int64_t __attribute__((vector_size(16)));
  constexpr int kLanes = 8;
  const I16x8 one = I16x8{} + 1;
  I16x8 lo = I16x8{} + INT16_MAX, hi = I16x8{} + INT16_MIN;
  I64x2 energy{};
  for (int k = 0; k < kShortLength; k += kLanes) {
    I16x8 v;
    std::memcpy(&v, R + k, sizeof v);
    v = v < one ? one : v;
    std::memcpy(R + k, &v, sizeof v);
    if (k < kFirstShortEnergyLine) continue;
    lo = v < lo ? v : lo, hi = v > hi ? v : hi;
    const I32x4 pairs = I32x4(_mm_madd_epi16(__m128i(v), __m128i(v))), none{};
    energy += I64x2(__builtin_shufflevector(pairs, none, 0, 4, 1, 5)) +
              I64x2(__builtin_shufflevector(pairs, none, 2, 6, 3, 7));
  }
  int least = INT16_MAX, largest = INT16_MIN;
  for (int j = 0; j < kLanes; ++j) least = std::min<int>(least, lo[j]), largest = std::max<int>(largest, hi[j]);
  return {headroomOf(least, largest), energy[0] + energy[1]};
}

// The library dot product's scale rule on an exact energy (not negative, below 2^40): times 2^-scale with the
// shift count held at 31 either way, rounded half to even to the right, saturated to 32 bits.
int32_t scaledEnergy(int64_t energy, int scale) {
  constexpr int kLargestShift = 31;
  if (scale >= 0) {
    const int s = std::min(scale, kLargestShift);
    if (s == 0) return int32_t(std::min<int64_t>(energy, INT32_MAX));
    return int32_t(std::min<int64_t>(shiftRightHalfEven(energy, s), INT32_MAX));
  }
  const int s = std::min(-scale, kLargestShift);
  if (energy == 0) return 0;
  return energy > (INT32_MAX >> s) ? INT32_MAX : int32_t(energy << s);
}

// Samples [first, first + n) of the 2048-sample span (the previous frame, then the newest) times the window,
// taken from the two frames where they lie: the multiply is element by element, so no copy of the span is needed.
void windowSpan(const AaczencPsyContext* c, int channelInElement, int first, int n, const int16_t* window, int16_t* x) {
  const int16_t* previous = c->framePointers[2 * channelInElement];
  const int16_t* newest = c->framePointers[2 * channelInElement + 1];
  const int fromPrevious = std::clamp(kFrameLength - first, 0, n);
  if (fromPrevious > 0) zvksMul_16s_Sfs(previous + first, window, x, fromPrevious, kQ15);
  if (fromPrevious < n) {
    zvksMul_16s_Sfs(newest + (first + fromPrevious - kFrameLength), window + fromPrevious, x + fromPrevious,
                    n - fromPrevious, kQ15);
  }
}

// The magnitudes and phases of one spectrum in the three ring slots, with their exponents.
struct History {
  const int16_t *R0, *R1, *R2, *C0, *S0, *C1, *S1, *C2, *S2;
  int E0, E1, E2;
};

// The library's scale rule on an exact value of a 16-bit pair: value x 2^-s for s >= 1, rounded half to even,
// saturated to 16 bits. The sum below stays within 32 bits for every such value.
int16_t scaled16(int32_t exact, int s) {
  return int16_t(std::clamp<int32_t>(shiftRightHalfEven(exact, s), INT16_MIN, INT16_MAX));
}
int16_t product(int16_t a, int16_t b, int s) { return scaled16(int32_t{a} * b, s); }
int16_t halved(int32_t exact) { return scaled16(exact, 1); }
// The library's arithmetic right shift, whose count stops at 15.
int16_t shifted(int16_t x, int count) { return int16_t(x >> std::min(count, 15)); }
int16_t saturatedAbs(int16_t x) { return x == INT16_MIN ? INT16_MAX : int16_t(x < 0 ? -x : x); }

// Unpredictability of the first n lines: the distance of this spectrum from the one predicted out of the two
// earlier frames (magnitude 2 R1 - R2, phase advanced by the last phase step), relative to their sum. The long
// block predicts six lines: some twenty library calls over six values cost far more than their arithmetic, so the
// multiplies, sums and shifts run here line by line under the library's scale rule, and only the divisions and
// the magnitude remain calls.
void unpredictability(const History& h, int n, int16_t* u) {
  constexpr int kMax = kShortLength;
  const int a = h.E1 + 1;
  const int shift1 = h.E2 > a ? std::min(h.E2 - a, 16) : 0, shift2 = h.E2 < a ? std::min(a - h.E2, 16) : 0;
  const int Ep = h.E2 > a ? h.E2 + 1 : a + 1;
  const int sP = h.E0 > Ep ? std::min(h.E0 - Ep, 16) : 0;
  const int s0 = Ep > h.E0 ? std::min(Ep - h.E0, 16) : 0;
  alignas(16) int16_t P[kMax], A[kMax], B[kMax], D[kMax];
  for (int k = 0; k < n; ++k) {
    P[k] = halved(shifted(h.R1[k], shift1) - shifted(h.R2[k], shift2));
    const int16_t t = product(h.C1[k], h.S1[k], kQ15);
    const int16_t v = halved(product(h.S1[k], h.S1[k], kQ15) - product(h.C1[k], h.C1[k], kQ15));
    A[k] = halved(product(h.S2[k], t, kQ15) + product(h.C2[k], v, kQ15));
    B[k] = halved(product(h.C2[k], t, kQ15) - product(h.S2[k], v, kQ15));
    D[k] = halved(shifted(h.R0[k], s0) + shifted(saturatedAbs(P[k]), sP));
  }
  alignas(16) int16_t q1[kMax], q2[kMax];
  zvksDiv_16s_Sfs(D, P, q1, n, sP - 14);
  zvksDiv_16s_Sfs(D, h.R0, q2, n, s0 - 14);
  alignas(16) int16_t dx[kMax], dy[kMax];
  for (int k = 0; k < n; ++k) {
    dx[k] = halved(product(q2[k], h.C0[k], 17) - product(q1[k], A[k], kQ15));
    dy[k] = halved(product(q2[k], h.S0[k], 17) - product(q1[k], B[k], kQ15));
  }
  zvksMagn_16s_Sfs(dx, dy, u, n, -3);
}

// Threshold-to-energy ratio of every scalefactor band in Q21, from the partitions that the band covers.
void bandRatios(const BandMapEntry* map, int bands, const int32_t* eb, const int32_t* T, int32_t* ratios) {
  auto share = [](const int32_t* v, const BandMapEntry& m) {
    int64_t sum = (int64_t(v[m.last]) * m.lastWeight >> 32) + (int64_t(v[m.first]) * m.firstWeight >> 32);
    for (int j = m.first + 1; j < m.last; ++j) sum += v[j] >> 2;
    return int32_t(std::min<int64_t>(sum, INT32_MAX));
  };
  alignas(16) int32_t en[kMaxLongBands], th[kMaxLongBands];
  for (int k = 0; k < bands; ++k) en[k] = share(eb, map[k]), th[k] = share(T, map[k]);
  zvksDiv_32s_Sfs(en, th, ratios, bands, -21);
}

// With the per-band flag: thresholds of short block w from its own spectrum and the same block of the two frames
// before, mapped to the short scalefactor bands.
void shortBlockRatios(AaczencPsyChannelState* ch, const AaczencPsyContext* c, int p, int w, int e, int h) {
  const int newest = c->ringPosition[0], previous = c->ringPosition[1], oldest = c->ringPosition[2];
  int16_t* R = ch->shortMagnitude[p][newest][w];
  zvksLShiftCInplace_16s(h, R, kShortLength);
  const int E0 = e - h + 1;
  ch->shortExponent[p][newest][w] = E0;
  const History history{R,
                        ch->shortMagnitude[p][previous][w],
                        ch->shortMagnitude[p][oldest][w],
                        ch->shortCosine[p][newest][w],
                        ch->shortSine[p][newest][w],
                        ch->shortCosine[p][previous][w],
                        ch->shortSine[p][previous][w],
                        ch->shortCosine[p][oldest][w],
                        ch->shortSine[p][oldest][w],
                        E0,
                        ch->shortExponent[p][previous][w],
                        ch->shortExponent[p][oldest][w]};
  alignas(16) int16_t u[kShortLength];
  unpredictability(history, kShortLength, u);
  alignas(16) int32_t eb[kMaxShortPartitions], T[kMaxShortPartitions];
  partitionThresholds(R, u, kShortLength, kShortLength, *c->shortPartitions, c->shortPartitionWidthBits,
                      c->shortSpreading, c->shortSpreadingSpan, eb, T);
  bandRatios(c->shortBandMap, c->shortBandCount, eb, T, ch->shortBandRatio[c->currentToggle][w]);
}

// The short Hann window four times over. Blocks 0, 2, 4 and 6 lie end to end in the span, and so do blocks 1, 3, 5
// and 7: each four take one window multiply over this table instead of four short ones.
constexpr int kBlocksInRun = kShortWindows / 2;
const int16_t* shortHannRun() {
  static const auto run = [] {
    std::array<int16_t, kBlocksInRun * 2 * kShortLength> r;
    for (int b = 0; b < kBlocksInRun; ++b) {
      std::copy_n(windowTables().hannShort, 2 * kShortLength, r.begin() + b * 2 * kShortLength);
    }
    return r;
  }();
  return run.data();
}

}  // namespace

extern "C" void aaczencAnalyzeLongBlock(AaczencPsyChannelState* ch, AaczencPsyContext* c, int32_t* sumOut,
                                        int32_t* exponentOut, int32_t* entropyOut, int channelInElement, int p) {
  const WindowTables& windows = windowTables();
  const PartitionTable& part = *c->longPartitions;
  const int n = part.count;
  const int L = c->longPartitionWidthBits;
  const int newest = c->ringPosition[0];

  alignas(16) int16_t x[kBlockLength];
  alignas(16) int16_t X[kBlockLength + 2];
  windowSpan(c, channelInElement, 0, kBlockLength, windows.hannLong, x);
  const int e = sumNormalisation(x, kBlockLength);
  zvksFftFwdReal_16s_Sfs(x, X, static_cast<const ZvksFftSpecReal_16s*>(c->fft2048), e,
                         static_cast<uint8_t*>(c->fftWork));

  int16_t* R0 = ch->longMagnitude[p][newest];
  zvksMagn_16sc16s_Sfs(reinterpret_cast<const Zvks16sc*>(X), R0, kFrameLength, 1);
  if (p == 1) {
    zvksSum_16s32s_Sfs(R0, kFrameLength, sumOut, 0);
    *exponentOut = e + 1;
  }
  zvksThresholdInplace_16s(R0, kFrameLength, 1);
  int16_t* phase[2] = {ch->longCosine[p][newest], ch->longSine[p][newest]};
  zvksDeinterleave_16s(X, 2, kPhaseLines, phase);
  zvksDivInplace_16s_Sfs(R0, phase[0], kPhaseLines, kQ15DivideScale);
  zvksDivInplace_16s_Sfs(R0, phase[1], kPhaseLines, kQ15DivideScale);
  const int h = headroom(R0, kFrameLength);
  zvksLShiftCInplace_16s(h, R0, kFrameLength);
  const int E0 = e - h + 1;
  ch->longExponent[p][newest] = E0;

  const int previous = c->ringPosition[1], oldest = c->ringPosition[2];
  const History history{R0,
                        ch->longMagnitude[p][previous],
                        ch->longMagnitude[p][oldest],
                        ch->longCosine[p][newest],
                        ch->longSine[p][newest],
                        ch->longCosine[p][previous],
                        ch->longSine[p][previous],
                        ch->longCosine[p][oldest],
                        ch->longSine[p][oldest],
                        E0,
                        ch->longExponent[p][previous],
                        ch->longExponent[p][oldest]};
  alignas(16) int16_t u[kFrameLength];
  unpredictability(history, kPhaseLines, u);
  zvksFill_16s(kFarUnpredictability, u + kPhaseLines, kFrameLength - kPhaseLines);
  alignas(16) int32_t eb[kMaxLongPartitions];
  int32_t* T = ch->partitionThreshold[p][c->currentToggle];
  int32_t* U = ch->partitionThreshold[p][c->otherToggle];
  partitionThresholds(R0, u, kPhaseLines, kFrameLength, part, L, c->longSpreading, c->longSpreadingSpan, eb, T);

  // Pre-echo limit: this frame's threshold may not exceed twice the last frame's.
  const int Et = L + 2 * E0 - 1;
  const int64_t a = int64_t(ch->thresholdExponent[p]) + 1;
  if (a > Et) {
    zvksMulCInplace_32s_Sfs(1, U, n, int(std::max<int64_t>(Et - a, -1024)));
  } else if (a < Et) {
    zvksRShiftCInplace_32s(int(std::min<int64_t>(Et - a, 31)), U, n);
  }
  zvksMinElem_32s(T, U, n);
  ch->thresholdExponent[p] = Et;

  // Entropy: the sum over partitions of width x ln(eb / U). The logarithm reads aligned copies.
  alignas(16) int32_t limited[kMaxLongPartitions];
  std::memcpy(limited, U, sizeof(int32_t) * size_t(n));
  alignas(16) int16_t lt[kMaxLongPartitions], le[kMaxLongPartitions], g[kMaxLongPartitions];
  zvksLn_32s16s_Sfs(limited, lt, n, kLnScale);
  zvksLn_32s16s_Sfs(eb, le, n, kLnScale);
  zvksSub_16s_Sfs(lt, le, g, n, 1);
  const int hg = headroom(g, n);
  zvksMulInplace_16s_Sfs(part.width, g, n, L - hg);
  zvksSum_16s32s_Sfs(g, n, entropyOut, hg - L + 9);

  if (c->psyBandFlag) bandRatios(c->longBandMap, c->longBandCount, eb, T, ch->longBandRatio[c->currentToggle]);
}

extern "C" void aaczencAnalyzeShortBlocks(AaczencPsyChannelState* ch, AaczencPsyContext* c, int32_t* energiesOut,
                                          int channelInElement, int p) {
  const int newest = c->ringPosition[0];
  // runs[0] holds the even blocks, runs[1] the odd ones; block w starts at 256 (w / 2) in its run.
  alignas(16) int16_t runs[2][kBlocksInRun * 2 * kShortLength];
  for (int parity = 0; parity < 2; ++parity) {
    windowSpan(c, channelInElement, kFirstShortBlock + kShortLength * parity, kBlocksInRun * 2 * kShortLength,
               shortHannRun(), runs[parity]);
  }
  int exponents[kShortWindows];
  int64_t energies[kShortWindows];
  int minShift = 100, maxE = -100;
  for (int w = 0; w < kShortWindows; ++w) {
    const int16_t* x = runs[w % 2] + 2 * kShortLength * (w / 2);
    alignas(16) int16_t X[2 * kShortLength + 2];
    exponents[w] = sumNormalisation(x, 2 * kShortLength);
    zvksFftFwdReal_16s_Sfs(x, X, static_cast<const ZvksFftSpecReal_16s*>(c->fft256), exponents[w],
                           static_cast<uint8_t*>(c->fftWork));
    int16_t* R = ch->shortMagnitude[p][newest][w];
    zvksMagn_16sc16s_Sfs(reinterpret_cast<const Zvks16sc*>(X), R, kShortLength, 1);
    const RaisedBlock raised = raiseShortMagnitudes(R);
    minShift = std::min(minShift, raised.headroom);
    energies[w] = raised.energy;
    maxE = std::max(maxE, exponents[w]);
    if (c->psyBandFlag) {
      int16_t* phase[2] = {ch->shortCosine[p][newest][w], ch->shortSine[p][newest][w]};
      zvksDeinterleave_16s(X, 2, kShortLength, phase);
      zvksDivInplace_16s_Sfs(R, phase[0], kShortLength, kQ15DivideScale);
      zvksDivInplace_16s_Sfs(R, phase[1], kShortLength, kQ15DivideScale);
    }
  }
  for (int w = 0; w < kShortWindows; ++w) {
    energiesOut[w] = scaledEnergy(energies[w], 2 * (maxE - exponents[w] - minShift) + 11);
    // The per-band path shifts all 128 lines, so their headroom is measured over all of them: the low lines may
    // be far louder than lines 32..127.
    if (c->psyBandFlag) {
      shortBlockRatios(ch, c, p, w, exponents[w], headroom(ch->shortMagnitude[p][newest][w], kShortLength));
    }
  }
}
