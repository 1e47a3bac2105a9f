// tables.cpp: the sine, complex twiddle and real split twiddle builders of the single-precision FFT.
#include <cmath>
#include <cstring>

#include "common/memory.h"
#include "fft/pass_plan.h"
#include "fft/quarter_wave.h"
#include "fft/twiddle_records.h"
#include "fft32/internal.h"
#include "fft32/levels.h"

namespace ZVKS_NS {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kStaticSineOrder = 10;

uint8_t* endOf(void* start, size_t bytes) { return alignUp(static_cast<uint8_t*>(start) + bytes, 32); }

// The split twiddles of real order `order`: entry k pairs the bins k and N/2 - k. Forward entries below the
// two-level size fold the halving in: (0.5 c_k, 0.5 - 0.5 s_k, rounded once); the others are (c_k, 0 - s_k).
uint8_t* initSplitTwiddles(int order, const float* sine, int sineOrder, uint8_t* dst, bool forward) {
  const fft::QuarterWave<float> wave{sine, sineOrder};
  const int64_t n = int64_t{1} << order, quarter = n / 4;
  const bool twoLevel = order >= kRealFft32f.twoLevelSplitFromOrder;
  const bool halved = forward && !twoLevel;
  auto entry = [&](int64_t k, float& re, float& im) {
    const float c = wave.cosine(k, order), s = wave.sine(k, order);
    if (halved) {
      re = 0.5f * c;
      im = static_cast<float>(0.5 - 0.5 * static_cast<double>(s));
    } else {
      re = c;
      im = 0.0f - s;
    }
  };
  float* out = reinterpret_cast<float*>(dst);
  if (n <= 8) {
    for (int64_t k = 0; k < quarter; ++k) entry(k, out[2 * k], out[2 * k + 1]);
    return endOf(dst, 2 * 8);
  }
  // Groups of four bins in the lane order 4g + 2, 4g + 1, 4g + 4, 4g + 3.
  const int64_t groupedBins = twoLevel ? 1024 : quarter;
  constexpr int kLaneBin[4] = {2, 1, 4, 3};
  for (int64_t g = 0; g < groupedBins / 4; ++g) {
    float* group = out + 8 * g;
    for (int lane = 0; lane < 4; ++lane) {
      float re, im;
      entry(4 * g + kLaneBin[lane], re, im);
      if (kRealFft32f.splitPairs) {
        group[2 * lane] = re;
        group[2 * lane + 1] = im;
      } else {
        group[lane] = re;
        group[4 + lane] = im;
      }
    }
  }
  if (!twoLevel) return endOf(dst, 8 * quarter);
  float* coarse = out + 2048;
  for (int64_t i = 0; i < n / 4096; ++i) entry(1024 * i, coarse[2 * i], coarse[2 * i + 1]);
  return endOf(dst, 8 * (1024 + n / 4096));
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitSinTable_32f)(int order, float* dst) {
  const int64_t n = int64_t{1} << order, quarter = n / 4;
  if (order <= kStaticSineOrder) {
    for (int64_t k = 0; k < quarter; ++k) dst[k] = zvksFftSinTable1024_32f[k << (kStaticSineOrder - order)];
  } else {
    const double step = kTwoPi / static_cast<double>(n);
    for (int64_t i = 0; i <= n / 8; ++i) dst[i] = static_cast<float>(std::sin(static_cast<double>(i) * step));
    for (int64_t i = n / 8 + 1; i < quarter; ++i)
      dst[i] = static_cast<float>(std::cos(static_cast<double>(quarter - i) * step));
  }
  dst[quarter] = 1.0f;
  return endOf(dst, 4 * (quarter + 1));
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitTwiddles_32fc)(int order, const float* sine, int sineOrder,
                                                              uint8_t* dst) {
  if (order <= 3) return dst;
  const fft::PassPlan plan = fft::passPlan<float, kLevel>(order);
  // The AVX kernels read eight columns a group, except in their radix-4 pass to 16 points.
  auto groupWidth = [](int radix, int64_t length) {
    return kLevel == zvks::Level::e9 && !(radix == 4 && length == 16) ? 8 : 4;
  };
  fft::writeTwiddleRecords(plan, groupWidth, fft::QuarterWave<float>{sine, sineOrder}, reinterpret_cast<float*>(dst));
  return endOf(dst, 8 * (size_t{1} << order));
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitTwiddlesRealFwd_32f)(int order, const float* sine, int sineOrder,
                                                                    uint8_t* dst) {
  return initSplitTwiddles(order, sine, sineOrder, dst, true);
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitTwiddlesRealInv_32f)(int order, const float* sine, int sineOrder,
                                                                    uint8_t* dst) {
  return initSplitTwiddles(order, sine, sineOrder, dst, false);
}
