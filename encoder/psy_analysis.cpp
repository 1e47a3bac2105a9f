// The psychoacoustic block analyses of one channel and pass: masking thresholds and perceptual entropy of the
// long block, high-frequency energies of the eight short blocks. Everything is block floating point: a 16-bit
// vector v with exponent E stands for v x 2^E.
#include <algorithm>
#include <cstring>

#include "coder.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

constexpr int kQ15 = 15;
constexpr int kQ15DivideScale = -14;
constexpr int kLnScale = -10;  // Q10 logarithms
constexpr int kFirstShortEnergyLine = 32;
constexpr int kShortEnergyLines = kShortLength - kFirstShortEnergyLine;
constexpr int16_t kFarUnpredictability = 13107;  // 0.4 in Q15
constexpr int kFirstShortBlock = 448;
constexpr int32_t kThresholdFromTonal = 17131, kThresholdFromNoise = 20219;
constexpr int32_t kLowerBound = 16619, kUpperBound = 16462;  // 10^-1.8 (Q20) and 10^-0.6 (Q16)

// FFT scale that keeps the spectrum of a block inside 16 bits, from the sum of its absolute values.
int sumNormalisation(const int16_t* x, int n) {
  alignas(16) int16_t magnitudes[kBlockLength];
  zvksAbs_16s(x, magnitudes, n);
  int32_t s = 0;
  zvksSum_16s32s_Sfs(magnitudes, n, &s, 0);
  int e = 0;
  if (s == 0) return 0;
  if (s > 32768) {
    while (s > 32768) s >>= 1, ++e;
  } else {
    while (s <= 16384) s *= 2, --e;
  }
  return e;
}

// The left shift that brings the largest magnitude of a vector into 16384..32767.
int headroom(const int16_t* v, int n) {
  int16_t lo = 0, hi = 0;
  zvksMinMax_16s(v, n, &lo, &hi);
  int a = hi;
  if (-int(lo) > hi) a = -int(lo) - 1;
  int h = 0;
  if (a >= 1 && a <= 16383) {
    while (a <= 16383) a *= 2, ++h;
  }
  return h;
}

const int16_t* framePointer(const AaczencPsyContext* c, int channelInElement, int newest) {
  return c->framePointers[2 * channelInElement + newest];
}

void loadSpan(const AaczencPsyContext* c, int channelInElement, int16_t* span) {
  std::memcpy(span, framePointer(c, channelInElement, 0), sizeof(int16_t) * kFrameLength);
  std::memcpy(span + kFrameLength, framePointer(c, channelInElement, 1), sizeof(int16_t) * kFrameLength);
}

// Unpredictability of the lowest lines from the magnitude and phase of the two earlier frames.
void unpredictability(AaczencPsyChannelState* ch, const AaczencPsyContext* c, int p, int16_t* u) {
  const int newest = c->ringPosition[0], previous = c->ringPosition[1], oldest = c->ringPosition[2];
  constexpr int n = kPhaseLines;
  const int16_t* R0 = ch->longMagnitude[p][newest];
  const int16_t* R1 = ch->longMagnitude[p][previous];
  const int16_t* R2 = ch->longMagnitude[p][oldest];
  const int16_t *C0 = ch->longCosine[p][newest], *S0 = ch->longSine[p][newest];
  const int16_t *C1 = ch->longCosine[p][previous], *S1 = ch->longSine[p][previous];
  const int16_t *C2 = ch->longCosine[p][oldest], *S2 = ch->longSine[p][oldest];
  const int E0 = ch->longExponent[p][newest], E1 = ch->longExponent[p][previous], E2 = ch->longExponent[p][oldest];

  // Predicted magnitude 2 R1 - R2, halved.
  alignas(16) int16_t P[8], aligned[8];
  const int a = E1 + 1;
  int Ep;
  if (E2 > a) {
    zvksRShiftC_16s(R1, std::min(E2 - a, 16), aligned, n);
    zvksSub_16s_Sfs(R2, aligned, P, n, 1);
    Ep = E2 + 1;
  } else {
    if (E2 < a) {
      zvksRShiftC_16s(R2, std::min(a - E2, 16), aligned, n);
    } else {
      std::memcpy(aligned, R2, sizeof(int16_t) * n);
    }
    zvksSub_16s_Sfs(aligned, R1, P, n, 1);
    Ep = a + 1;
  }

  // Predicted phase: twice the previous phase step applied to the previous phase.
  alignas(16) int16_t t[8], uu[8], cc[8], A[8], B[8], m1[8], m2[8];
  zvksMul_16s_Sfs(C1, S1, t, n, kQ15);
  zvksMul_16s_Sfs(S1, S1, uu, n, kQ15);
  zvksMul_16s_Sfs(C1, C1, cc, n, kQ15);
  zvksSubInplace_16s_Sfs(cc, uu, n, 1);
  zvksMul_16s_Sfs(S2, t, m1, n, kQ15);
  zvksMul_16s_Sfs(C2, uu, m2, n, kQ15);
  zvksAdd_16s_Sfs(m1, m2, A, n, 1);
  zvksMul_16s_Sfs(C2, t, m1, n, kQ15);
  zvksMul_16s_Sfs(S2, uu, m2, n, kQ15);
  zvksSub_16s_Sfs(m2, m1, B, n, 1);

  // Denominator (R0 + |P|) / 2 on the larger exponent.
  alignas(16) int16_t absP[8], D[8], r0s[8], ps[8];
  zvksAbs_16s(P, absP, n);
  const int sP = E0 > Ep ? std::min(E0 - Ep, 16) : 0;
  const int s0 = Ep > E0 ? std::min(Ep - E0, 16) : 0;
  zvksRShiftC_16s(R0, s0, r0s, n);
  zvksRShiftC_16s(absP, sP, ps, n);
  zvksAdd_16s_Sfs(r0s, ps, D, n, 1);

  alignas(16) int16_t q1[8], q2[8], x1[8], y1[8], x2[8], y2[8], dx[8], dy[8];
  zvksDiv_16s_Sfs(D, P, q1, n, sP - 14);
  zvksDiv_16s_Sfs(D, R0, q2, n, s0 - 14);
  zvksMul_16s_Sfs(q1, A, x1, n, kQ15);
  zvksMul_16s_Sfs(q1, B, y1, n, kQ15);
  zvksMul_16s_Sfs(q2, C0, x2, n, 17);
  zvksMul_16s_Sfs(q2, S0, y2, n, 17);
  zvksSub_16s_Sfs(x1, x2, dx, n, 1);
  zvksSub_16s_Sfs(y1, y2, dy, n, 1);
  zvksMagn_16s_Sfs(dx, dy, u, n, -3);
}

}  // namespace

extern "C" void aaczencAnalyzeLongBlock(AaczencPsyChannelState* ch, AaczencPsyContext* c, int32_t* sumOut,
                                        int32_t* exponentOut, int32_t* entropyOut, int channelInElement, int p) {
  const WindowTables& windows = windowTables();
  const PartitionTable& part = *c->longPartitions;
  const int n = part.count;
  const int L = c->longPartitionWidthBits;
  const int newest = c->ringPosition[0];

  alignas(16) int16_t span[kBlockLength];
  alignas(16) int16_t x[kBlockLength];
  alignas(16) int16_t X[kBlockLength + 2];
  loadSpan(c, channelInElement, span);
  zvksMul_16s_Sfs(span, windows.hannLong, x, kBlockLength, kQ15);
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

  alignas(16) int16_t u[kFrameLength];
  unpredictability(ch, c, p, u);
  zvksFill_16s(kFarUnpredictability, u + kPhaseLines, kFrameLength - kPhaseLines);

  alignas(16) int32_t energy[kFrameLength];
  zvksMul_16s32s_Sfs(R0, R0, energy, kFrameLength, 0);
  alignas(16) int32_t eb[kMaxLongPartitions], cb[kMaxLongPartitions];
  for (int b = 0; b < n; ++b) {
    const int32_t s = part.start[b], w = part.width[b];
    zvksSum_32s_Sfs(energy + s, w, &eb[b], L - 1);
    zvksDotProd_32s_Sfs(u + s, energy + s, w, &cb[b], L + 14);
  }

  alignas(16) int32_t ecb[kMaxLongPartitions], ct[kMaxLongPartitions];
  for (int i = 0; i < n; ++i) {
    zvksDotProd_32s_Sfs(c->longSpreading + i * n, eb, n, &ecb[i], 15);
    zvksDotProd_32s_Sfs(c->longSpreading + i * n, cb, n, &ct[i], 15);
  }

  int32_t* T = ch->partitionThreshold[p][c->currentToggle];
  int32_t* U = ch->partitionThreshold[p][c->otherToggle];
  alignas(16) int32_t t1[kMaxLongPartitions], t2[kMaxLongPartitions];
  zvksMulC_32s_Sfs(ct, kThresholdFromTonal, t1, n, 15);
  zvksMulC_32s_Sfs(ecb, kThresholdFromNoise, t2, n, 21);
  zvksAdd_32s_Sfs(t1, t2, T, n, 0);
  zvksMulC_32s_Sfs(ecb, kLowerBound, t1, n, 20);
  zvksMaxElem_32s(t1, T, n);
  zvksMulC_32s_Sfs(ecb, kUpperBound, t1, n, 16);
  zvksMinElem_32s(t1, T, n);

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
}

extern "C" void aaczencAnalyzeShortBlocks(AaczencPsyChannelState* ch, AaczencPsyContext* c, int32_t* energiesOut,
                                          int channelInElement, int p) {
  const WindowTables& windows = windowTables();
  const int newest = c->ringPosition[0];
  alignas(16) int16_t span[kBlockLength];
  loadSpan(c, channelInElement, span);
  int exponents[kShortWindows];
  int minShift = 100, maxE = -100;
  for (int w = 0; w < kShortWindows; ++w) {
    alignas(16) int16_t x[2 * kShortLength];
    alignas(16) int16_t X[2 * kShortLength + 2];
    zvksMul_16s_Sfs(span + kFirstShortBlock + kShortLength * w, windows.hannShort, x, 2 * kShortLength, kQ15);
    exponents[w] = sumNormalisation(x, 2 * kShortLength);
    zvksFftFwdReal_16s_Sfs(x, X, static_cast<const ZvksFftSpecReal_16s*>(c->fft256), exponents[w],
                           static_cast<uint8_t*>(c->fftWork));
    int16_t* R = ch->shortMagnitude[p][newest][w];
    zvksMagn_16sc16s_Sfs(reinterpret_cast<const Zvks16sc*>(X), R, kShortLength, 1);
    zvksThresholdInplace_16s(R, kShortLength, 1);
    minShift = std::min(minShift, headroom(R + kFirstShortEnergyLine, kShortEnergyLines));
    maxE = std::max(maxE, exponents[w]);
  }
  for (int w = 0; w < kShortWindows; ++w) {
    const int16_t* R = ch->shortMagnitude[p][newest][w] + kFirstShortEnergyLine;
    zvksDotProd_16s32s_Sfs(R, R, kShortEnergyLines, &energiesOut[w], 2 * (maxE - exponents[w] - minShift) + 11);
  }
}
