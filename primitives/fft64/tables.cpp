// tables.cpp: the sine, real split and complex twiddle builders of the double-precision FFT.
#include <cmath>

#include "common/memory.h"
#include "fft/pass_plan.h"
#include "fft/quarter_wave.h"
#include "fft/twiddle_records.h"
#include "fft64/internal.h"
#include "fft64/levels.h"

namespace ZVKS_NS {
namespace {

// 2 pi as the double 0x401921FB54442D18; the sine tables divide it exactly by their length.
constexpr double kTwoPi = 6.283185307179586;
constexpr int64_t kFineBins = 512;

uint8_t* endOf(void* start, size_t bytes) { return alignUp(static_cast<uint8_t*>(start) + bytes, 32); }

// The split twiddle (a, b) of bin k of real order `order`: (0.5 cos, 0.5 - 0.5 sin) for a one-level forward
// table, else (cos, 0 - sin).
struct SplitEntry {
  fft::QuarterWave<double> wave;
  int order;
  bool halved;
  void operator()(int64_t k, double& a, double& b) const {
    const double c = wave.cosine(k, order), s = wave.sine(k, order);
    if (halved) {
      a = 0.5 * c;
      b = 0.5 - 0.5 * s;
    } else {
      a = c;
      b = 0.0 - s;
    }
  }
};

// Bins first .. first + count - 1, two a record [a(k), a(k+1), b(k), b(k+1)] on the pair levels and as plain
// (a, b) pairs on the n8 level.
double* writeSplitRun(const SplitEntry& entry, int64_t first, int64_t count, double* out) {
  if constexpr (kLevel == Level::n8) {
    for (int64_t k = first; k < first + count; ++k, out += 2) entry(k, out[0], out[1]);
  } else {
    for (int64_t k = first; k < first + count; k += 2, out += 4) {
      entry(k, out[0], out[2]);
      entry(k + 1, out[1], out[3]);
    }
  }
  return out;
}

uint8_t* initSplitTwiddles(int order, const double* sine, int sineOrder, uint8_t* dst, bool forward) {
  const int64_t quarter = (int64_t{1} << order) / 4;
  const bool twoLevel = order >= kRealFft64f.twoLevelSplitFromOrder;
  const SplitEntry entry{{sine, sineOrder}, order, forward && !twoLevel};
  // The plain-pair level stores bin 0 as well, and one bin fewer at the top.
  const int64_t first = kLevel == Level::n8 ? 0 : 1;
  double* out = reinterpret_cast<double*>(dst);
  if (!twoLevel) {
    writeSplitRun(entry, first, quarter, out);
    return endOf(dst, 16 * static_cast<size_t>(quarter));
  }
  out = writeSplitRun(entry, first, kFineBins, out);
  const int64_t coarse = quarter / kFineBins;
  for (int64_t j = 0; j < coarse; ++j, out += 2) entry(kFineBins * j, out[0], out[1]);
  return endOf(dst, 16 * static_cast<size_t>(coarse + kFineBins));
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitSinTable_64f)(int order, double* pDst) {
  const int64_t m = int64_t{1} << order, quarter = m / 4;
  const double step = kTwoPi / static_cast<double>(m);
  for (int64_t k = 0; k <= m / 8; ++k) pDst[k] = std::sin(static_cast<double>(k) * step);
  for (int64_t k = m / 8 + 1; k <= quarter; ++k) pDst[k] = std::cos(static_cast<double>(quarter - k) * step);
  return endOf(pDst, 8 * static_cast<size_t>(quarter + 1));
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitTwiddlesRealFwd_64f)(int order, const double* pSinTable, int sinOrder,
                                                                    uint8_t* pDst) {
  return initSplitTwiddles(order, pSinTable, sinOrder, pDst, true);
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitTwiddlesRealInv_64f)(int order, const double* pSinTable, int sinOrder,
                                                                    uint8_t* pDst) {
  return initSplitTwiddles(order, pSinTable, sinOrder, pDst, false);
}

// The n8 level lays its complex twiddles out in records of its own (n8_mid_order.cpp).
#if !ZVKS_FFT64_N8
extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitTwiddles_64fc)(int order, const double* pSinTable, int sinOrder,
                                                              uint8_t* pDst) {
  // Eight points or fewer take no twiddles: nothing written, nothing reserved.
  if (order <= 3) return pDst;
  const fft::PassPlan plan = fft::passPlan<double, kLevel>(order);
  // Records of four positions on the AVX level, whose passes hold four real or imaginary parts a vector.
  fft::writeTwiddleRecords(
      plan, [](int, int64_t) { return kLevel == zvks::Level::e9 ? 4 : 2; },
      fft::QuarterWave<double>{pSinTable, sinOrder}, reinterpret_cast<double*>(pDst));
  return endOf(pDst, 16 * (size_t{1} << order));
}
#endif
