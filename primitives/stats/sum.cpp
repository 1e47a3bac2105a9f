// sum.cpp: exact sums of 16-bit and 32-bit vectors, scaled once.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "common/checks.h"
#include "common/memory.h"
#include "common/saturate.h"
#include "common/scale.h"
#include "common/shift.h"
#include "stats/lanes.h"
#include "stats/reduction.h"
#include "stats/stats.h"

namespace ZVKS_NS {
namespace {

inline __m128i load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// Neighbouring 16-bit elements summed in pairs into four 32-bit lanes; each pair sum is at most 2^16 in magnitude,
// so 8192 blocks fit before the lanes must be widened.
struct Sum16s {
  static constexpr int width = 8;
  static constexpr int blocksPerFold = 8192;
  __m128i pairs = _mm_setzero_si128();
  Int64Lanes total;

  void block(const int16_t* p) { pairs = _mm_add_epi32(pairs, _mm_madd_epi16(load128(p), _mm_set1_epi16(1))); }
  void fold() {
    total.addWidened(pairs);
    pairs = _mm_setzero_si128();
  }
  void element(int16_t x) { total.scalar += x; }
};

struct Sum32s {
  static constexpr int width = 4;
  static constexpr int blocksPerFold = kNeverFold;
  Int64Lanes total;

  void block(const int32_t* p) { total.addWidened(load128(p)); }
  void fold() {}
  void element(int32_t x) { total.scalar += x; }
};

// The factor 2^-scaleFactor as the exponent field of a double, limited to the field: 0 from 1023, infinite from
// -1024.
inline double exponentFactor(int scaleFactor) {
  int64_t e = 1023 - int64_t{scaleFactor};
  if (e < 0) e = 0;
  if (e > 2047) e = 2047;
  const uint64_t bits = static_cast<uint64_t>(e) << 52;
  double factor;
  std::memcpy(&factor, &bits, sizeof factor);
  return factor;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksSum_16s64f)(const int16_t* pSrc, double* pSum, int len) {
  Sum16s acc;
  reduce(pSrc, len, acc);
  store<double>(pSum, static_cast<double>(acc.total.total()));
}

extern "C" int32_t ZVKS_VARIANT(ownzvksScale_64f32s_Sfs)(const double* pValue, int scaleFactor) {
  const double value = load<double>(pValue);
  // A zero sum stays 0 even where the factor is infinite.
  if (value == 0.0) return 0;
  double p = value * exponentFactor(scaleFactor);
  if (p > 2147483647.0) p = 2147483647.0;
  if (p < -2147483648.0) p = -2147483648.0;
  return _mm_cvtsd_si32(_mm_set_sd(p));
}

extern "C" int32_t ZVKS_VARIANT(ownzvksSum_16s32s_Sfs)(const int16_t* pSrc, int len, int scaleFactor) {
  double sum;
  ZVKS_VARIANT(ownzvksSum_16s64f)(pSrc, &sum, len);
  return ZVKS_VARIANT(ownzvksScale_64f32s_Sfs)(&sum, scaleFactor);
}

extern "C" void ZVKS_VARIANT(ownzvksSum_32s_Sfs)(const int32_t* pSrc, int len, int32_t* pSum, int scaleFactor) {
  Sum32s acc;
  reduce(pSrc, len, acc);
  store<int32_t>(pSum, scaleHalfEven<int32_t>(acc.total.total(), scaleFactor));
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksSum_16s32s_Sfs)(const int16_t* pSrc, int len, int32_t* pSum, int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc, pSum); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  store<int32_t>(pSum, ZVKS_VARIANT(ownzvksSum_16s32s_Sfs)(pSrc, len, scaleFactor));
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksSum_32s_Sfs)(const int32_t* pSrc, int len, int32_t* pSum, int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc, pSum); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  ZVKS_VARIANT(ownzvksSum_32s_Sfs)(pSrc, len, pSum, scaleFactor);
  return zvksStsOk;
}
