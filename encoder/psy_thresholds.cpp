// The masking thresholds of the psychoacoustic partitions: line energies summed over each partition, spread over
// the neighbouring partitions, then bounded. Every sum is exact, so its order is free.
#include "psy_thresholds.h"

#include <emmintrin.h>

#include <algorithm>

#include "exact_sums.h"
#include "zvks.h"

namespace aaczenc {
namespace {

constexpr int kQ15 = 15;
constexpr int32_t kThresholdFromTonal = 17131, kThresholdFromNoise = 20219;
constexpr int32_t kLowerBound = 16619, kUpperBound = 16462;  // 10^-1.8 (Q20) and 10^-0.6 (Q16)

// An exact sum times 2^-scale (scale 1..62), rounded half to even and saturated to 32 bits: what the library's
// sums and, below 128 terms, its mixed dot product give; sums stay far below 2^62.
int32_t halfEvenScaled(int64_t sum, int scale) {
  return int32_t(std::clamp<int64_t>(shiftRightHalfEven(sum, scale), INT32_MIN, INT32_MAX));
}

// Terms up to which the mixed dot product is exact.
constexpr int kExactDotTerms = 128;

// The energy eb and the unpredictability-weighted energy cb of every partition, on the exponent of eb. Lines from
// `predictedLines` on all have the far unpredictability, so their weighted energy is that constant times their
// energy.
void partitionEnergies(const int32_t* energy, const int16_t* u, int predictedLines, const PartitionTable& part, int L,
                       int32_t* eb, int32_t* cb) {
  for (int b = 0; b < part.count; ++b) {
    const int32_t s = part.start[b], w = part.width[b];
    if (w > kExactDotTerms || L < 2) {
      zvksSum_32s_Sfs(energy + s, w, &eb[b], L - 1);
      zvksDotProd_16s32s32s_Sfs(u + s, energy + s, w, &cb[b], L + 14);
      continue;
    }
    if (s >= predictedLines) {
      const int64_t sum = exactSum(energy + s, w);
      eb[b] = halfEvenScaled(sum, L - 1);
      cb[b] = halfEvenScaled(kFarUnpredictability * sum, L + 14);
      continue;
    }
    const int split = std::clamp(predictedLines, s, s + w);
    const int64_t nearSum = exactSum(energy + s, split - s), farSum = exactSum(energy + split, s + w - split);
    eb[b] = halfEvenScaled(nearSum + farSum, L - 1);
    cb[b] = halfEvenScaled(exactDot(u + s, energy + s, split - s) + kFarUnpredictability * farSum, L + 14);
  }
}

// The masking threshold of a partition from its spread energy ecb and spread weighted energy ct: the tonal and
// the noise share, bounded by 10^-1.8 and 10^-0.6 of the spread energy (signal-to-mask ratios of 18 and 6 dB).
// Seven library calls over some seventy partitions cost more than this arithmetic, which follows their rule:
// exact 64-bit products, rounded half to even, saturated; then the saturating sum, the larger of it and the lower
// bound, the smaller of that and the upper bound.
int32_t maskingThreshold(int32_t ecb, int32_t ct) {
  const int64_t tonal = halfEvenScaled(int64_t{ct} * kThresholdFromTonal, 15);
  const int64_t noise = halfEvenScaled(int64_t{ecb} * kThresholdFromNoise, 21);
  const int32_t T = int32_t(std::clamp<int64_t>(tonal + noise, INT32_MIN, INT32_MAX));
  const int32_t lower = halfEvenScaled(int64_t{ecb} * kLowerBound, 20);
  const int32_t upper = halfEvenScaled(int64_t{ecb} * kUpperBound, 16);
  return std::min(std::max(T, lower), upper);
}

// x c 2^-s rounded half to even, for four x of 0..2^31 - 1 and a constant c of 0..2^15: the products, below 2^46,
// fill the 64-bit lanes of the even and of the odd elements, and every result fits 31 bits.
__m128i roundedProducts(__m128i x, int32_t c, int s) {
  const __m128i constant = _mm_set1_epi32(c), count = _mm_cvtsi32_si128(s);
  const __m128i bias = _mm_set1_epi64x((int64_t{1} << (s - 1)) - 1), one = _mm_set1_epi64x(1);
  auto rounded = [&](__m128i p) {
    const __m128i keptParity = _mm_and_si128(_mm_srl_epi64(p, count), one);
    return _mm_srl_epi64(_mm_add_epi64(_mm_add_epi64(p, bias), keptParity), count);
  };
  const __m128i even = rounded(_mm_mul_epu32(x, constant));
  const __m128i odd = rounded(_mm_mul_epu32(_mm_srli_epi64(x, 32), constant));
  return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}

// a where `pick` is set, else b.
__m128i select(__m128i pick, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(pick, a), _mm_andnot_si128(pick, b));
}

// maskingThreshold of every partition, four at a time. The spread energies are not negative (the shares are the
// spreading function's unsigned values over their positive row sum, the energies and weights are squares and
// magnitudes), so the unsigned products are the exact ones; the tonal and noise shares are at most 0.53 and 0.01
// of values below 2^31, so their sum cannot saturate.
void maskingThresholds(const int32_t* ecb, const int32_t* ct, int n, int32_t* T) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ecb + i));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ct + i));
    const __m128i sum =
        _mm_add_epi32(roundedProducts(t, kThresholdFromTonal, 15), roundedProducts(e, kThresholdFromNoise, 21));
    const __m128i lower = roundedProducts(e, kLowerBound, 20), upper = roundedProducts(e, kUpperBound, 16);
    const __m128i bounded = select(_mm_cmpgt_epi32(lower, sum), lower, sum);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(T + i), select(_mm_cmpgt_epi32(bounded, upper), upper, bounded));
  }
  for (; i < n; ++i) T[i] = maskingThreshold(ecb[i], ct[i]);
}

// Each row of a spreading matrix applied to eb and cb: Q15 shares times values, back on the values' scale, into
// the spread energies ecb and ct. A row has about ten nonzero shares; the span read is widened to whole vectors
// of four within the row, where the shares outside the row's nonzero span are zero and add nothing to the exact
// sums.
void spread(const int16_t* spreading, const SpreadingSpan* spans, int n, const int32_t* eb, const int32_t* cb,
            int32_t* ecb, int32_t* ct) {
  alignas(16) double ebValues[kMaxLongPartitions], cbValues[kMaxLongPartitions];
  for (int j = 0; j < n; ++j) ebValues[j] = eb[j], cbValues[j] = cb[j];
  constexpr int kVector = 4;
  for (int i = 0; i < n; ++i) {
    const int count = std::min(n, (spans[i].end - spans[i].first + kVector - 1) / kVector * kVector);
    const int first = std::min(int(spans[i].first), n - count);
    const DotPair sums = exactDotPair(spreading + i * n + first, ebValues + first, cbValues + first, count);
    ecb[i] = halfEvenScaled(sums.x, kQ15);
    ct[i] = halfEvenScaled(sums.y, kQ15);
  }
}

}  // namespace

void partitionThresholds(const int16_t* R, const int16_t* u, int predictedLines, int lines, const PartitionTable& part,
                         int L, const int16_t* spreading, const SpreadingSpan* spans, int32_t* eb, int32_t* T) {
  alignas(16) int32_t energy[kFrameLength];
  zvksMul_16s32s_Sfs(R, R, energy, lines, 0);
  alignas(16) int32_t cb[kMaxLongPartitions];
  partitionEnergies(energy, u, predictedLines, part, L, eb, cb);
  alignas(16) int32_t ecb[kMaxLongPartitions], ct[kMaxLongPartitions];
  spread(spreading, spans, part.count, eb, cb, ecb, ct);
  maskingThresholds(ecb, ct, part.count, T);
}

}  // namespace aaczenc
