/* mdct32.h: the 32-bit fixed-point MDCT core of the windowed filterbanks, and its tables.
 *
 * With N = 2n and n0 = n/2 + 1/2, the forward core computes C[k] = (1/n) sum_i x[i] cos(2 pi / N (i + n0)(k + 1/2))
 * from 2n inputs, the inverse core the n values from which y[j] = (1/16) sum_k C[k] cos(2 pi / N (j + n0)(k + 1/2))
 * follows by symmetry; both in place, bit for bit by the fixed-point steps of mdct32.cpp. Products keep the upper
 * 32 bits of the 64-bit product; 32-bit sums wrap.
 */
#ifndef ZVKS_AAC_MDCT32_H
#define ZVKS_AAC_MDCT32_H

#include "common/variant.h"

/* Forward: data[0..2n-1] in, the n coefficients in data[0..n-1]; data[n..2n-1] is only read. order = log2(n/2). */
ZVKS_DECLARE(void, ownzvksMdctFwd_32s,
             (int32_t * pSrcDst, const int32_t* pRotation, const int32_t* pFftTwiddles, const uint8_t* pSwapList, int n,
              int order));
/* Inverse: n coefficients in, n values u out: y[j] = u[j] and y[n + j] = u[n/2 + j] for j < n/2, the rest by
 * y[n - 1 - j] = -y[j] and y[2n - 1 - j] = y[n + j]. No headroom control: large coefficients wrap. */
ZVKS_DECLARE(void, ownzvksMdctInv_32s,
             (int32_t * pSrcDst, const int32_t* pRotation, const int32_t* pFftTwiddles, const uint8_t* pSwapList, int n,
              int order));
/* Unnormalised forward DFT of 2^order complex values in place, in natural order, without scaling. */
ZVKS_DECLARE(void, ownzvksFftComplex_32sc,
             (Zvks32sc * pSrcDst, int order, const int32_t* pFftTwiddles, const uint8_t* pSwapList));
/* Its butterflies: the split-radix stages and the closing radix-2 pass, output in bit-reversed order. */
ZVKS_DECLARE(void, ownzvksFftComplexPass_32sc,
             (Zvks32sc * pSrcDst, int order, const int32_t* pCos, const int32_t* pCos3, const int32_t* pSin,
              const int32_t* pSin3));

#ifdef __cplusplus

#include <array>
#include <cstdint>

#include "common/constexpr_math.h"

namespace ZVKS_NS {

inline constexpr double kTwoPi = 6.283185307179586;

// trunc(v * 2^30 + 0.5), applied literally: toward zero after adding 1/2, negative values too.
constexpr int32_t q30(double v) { return static_cast<int32_t>(v * 1073741824.0 + 0.5); }

// The tables of one size of the core: n coefficients, a complex FFT of n/2 points.
template <int kN>
struct Mdct32Tables {
  static constexpr int kOrder = __builtin_ctz(kN / 2);
  static constexpr int kHalf = kN / 4;  // half the FFT's points: every swap-list index lies below it
  static constexpr int kTwiddlesPerTable = (1 << (kOrder - 3)) - 1;

  // Pairs (cos t_k, sin t_k) in Q30, t_k = 2 pi (k + 1/8) / (2n), k < n/2.
  std::array<int32_t, kN> rotation{};
  // cos u, cos 3u, sin u, sin 3u in Q30 for u = 2 pi j / 2^order, j = 1 .. 2^(order-3) - 1, one table after another.
  std::array<int32_t, 4 * kTwiddlesPerTable> fftTwiddles{};
  // The pairs (p, r(p)) of even p < half with p < r(p), 0, the even fixed points 2 <= p < half downwards, 0.
  std::array<uint8_t, kHalf + 2> swapList{};

  constexpr Mdct32Tables() {
    for (int k = 0; k < kN / 2; ++k) {
      const double t = kTwoPi * (k + 0.125) / (2.0 * kN);
      rotation[2 * k] = q30(cxmath::cos(t));
      rotation[2 * k + 1] = q30(cxmath::sin(t));
    }
    for (int j = 1; j <= kTwiddlesPerTable; ++j) {
      const double u = kTwoPi * j / (1 << kOrder);
      fftTwiddles[j - 1] = q30(cxmath::cos(u));
      fftTwiddles[kTwiddlesPerTable + j - 1] = q30(cxmath::cos(3 * u));
      fftTwiddles[2 * kTwiddlesPerTable + j - 1] = q30(cxmath::sin(u));
      fftTwiddles[3 * kTwiddlesPerTable + j - 1] = q30(cxmath::sin(3 * u));
    }
    int at = 0;
    for (int p = 2; p < kHalf; p += 2)
      if (p < reversed(p)) {
        swapList[at++] = static_cast<uint8_t>(p);
        swapList[at++] = static_cast<uint8_t>(reversed(p));
      }
    swapList[at++] = 0;
    for (int p = kHalf - 2; p >= 2; p -= 2)
      if (p == reversed(p)) swapList[at++] = static_cast<uint8_t>(p);
    swapList[at] = 0;
  }

  static constexpr int reversed(int p) {
    int r = 0;
    for (int b = 0; b < kOrder; ++b) r |= ((p >> b) & 1) << (kOrder - 1 - b);
    return r;
  }
};

inline constexpr int kLongBlock = 1024;  // coefficients of a long block
inline constexpr int kShortBlock = 128;  // coefficients of a short block
inline constexpr Mdct32Tables<kLongBlock> kMdct32Long{};
inline constexpr Mdct32Tables<kShortBlock> kMdct32Short{};

}  // namespace ZVKS_NS

#endif /* __cplusplus */

#endif
