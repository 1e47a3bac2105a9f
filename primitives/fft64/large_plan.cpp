// large_plan.cpp: the tables of this level's large-order complex transforms and their sizes: the bit reversal,
// the twiddles of the bottom blocks and the column-pass twiddles of every level.
#include <algorithm>

#include "common/memory.h"
#include "fft/quarter_wave.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft64/internal.h"
#include "fft64/large_plan.h"
#include "fft64/levels.h"

// The n8 level has a plan of its own (n8_large_plan.cpp).
#if !ZVKS_FFT64_N8

namespace ZVKS_NS {
namespace {

constexpr LargePlan64fc kPlan = kLargePlan64fc;

int bitRevReserve(int m) {
  const int64_t n = int64_t{1} << m;
  if (m < kPlan.twoLevelFrom) return static_cast<int>(n + 32);
  const int blocks = m - 2 * kPlan.tileBits;
  return static_cast<int>(4 * (int64_t{1} << blocks) + 4 * ((int64_t{1} << (2 * kPlan.tileBits - 2)) + 1) + 28);
}

// One pass of a column group: the records of the runs of kPlan.recordColumns columns c = g + j 2^r + i for j below
// `multiples`, each for the powers 1 .. powers of w_L, L = 2^logLength: the run's real parts, then its imaginary
// parts.
double* writeGroupPass(const fft::QuarterWave<double>& wave, int logLength, int powers, int64_t g, int64_t multiples,
                       int r, int64_t width, double* out) {
  constexpr int kColumns = kPlan.recordColumns;
  for (int64_t j = 0; j < multiples; ++j)
    for (int64_t i = 0; i < width; i += kColumns) {
      const int64_t c = g + (j << r) + i;
      for (int p = 1; p <= powers; ++p) {
        for (int k = 0; k < kColumns; ++k) {
          const fft::Lanes<double, 1> u = wave.at(p * (c + k), logLength);
          out[k] = u.re;
          out[kColumns + k] = u.im;
        }
        out += 2 * kColumns;
      }
    }
  return out;
}

// The column-pass twiddles of a level of order m, group by group and pass by pass.
void writeLevelTable(const fft::QuarterWave<double>& wave, int m, double* out) {
  const int s = kPlan.split[m], r = m - s;
  const int64_t width = int64_t{1} << (kPlan.tile[m] - s);
  for (int64_t g = 0; g < (int64_t{1} << r); g += width) {
    int b = r;
    int64_t multiples = 1;
    while (b < m) {
      const int left = m - b;
      if (left == 2) {
        out = writeGroupPass(wave, m, 2, g, multiples / 2, r, width, out);
        b += 2;
      } else if (left == 4 || left == 6) {
        out = writeGroupPass(wave, b + 2, 3, g, multiples, r, width, out);
        b += 2;
        multiples *= 4;
      } else {
        out = writeGroupPass(wave, b + 3, 7, g, multiples, r, width, out);
        b += 3;
        multiples *= 8;
      }
    }
  }
}

// This level's complex twiddles: the u8 and y8 levels share one builder.
uint8_t* buildComplexTwiddles(int order, const double* sine, int sineOrder, uint8_t* dst) {
  if constexpr (kLevel == zvks::Level::u8 || kLevel == zvks::Level::y8)
    return ownzvksFftInitTwiddles_64fc(order, sine, sineOrder, dst);
  else
    return ZVKS_VARIANT(ownzvksFftInitTwiddles_64fc)(order, sine, sineOrder, dst);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksFftGetSizePlanLevel_64fc)(int order, int level, int* pSpecSize, int* pInitSize,
                                                              int* pWorkSize) {
  const int s = kPlan.split[order], r = order - s;
  int spec = 0, work = 0, init = 0;
  if (r <= kPlan.bottomMaxOrder) {
    spec = static_cast<int>(16 * (int64_t{1} << r) + 32);
    work = static_cast<int>(16 * (int64_t{1} << r));
  } else {
    ZVKS_VARIANT(ownzvksFftGetSizePlanLevel_64fc)(r, level + 1, &spec, &init, &work);
  }
  *pSpecSize = static_cast<int>(spec + 8 * (int64_t{1} << order));
  *pInitSize = 0;
  *pWorkSize = std::max(work, static_cast<int>(16 * (int64_t{1} << kPlan.tile[order])));
}

extern "C" void ZVKS_VARIANT(ownzvksFftGetSizePlanLarge_64fc)(int order, int* pSpecSize, int* pInitSize,
                                                              int* pWorkSize) {
  int spec = 0, init = 0, work = 0;
  ZVKS_VARIANT(ownzvksFftGetSizePlanLevel_64fc)(order, 0, &spec, &init, &work);
  if (order >= kPlan.twoLevelFrom) work = std::max(work, kPlan.minimumWork);
  *pSpecSize = spec + bitRevReserve(order);
  *pInitSize = 0;
  *pWorkSize = work;
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitPlanLevel_64fc)(ZvksFftSpecReal_64f* pSpec, int order,
                                                               const double* pSinTable, int sinOrder, int level,
                                                               uint8_t* pDst, uint8_t* pInitBuffer) {
  const int s = kPlan.split[order], r = order - s;
  uint8_t* table;
  if (r <= kPlan.bottomMaxOrder) {
    pSpec->pTwiddles = reinterpret_cast<const double*>(pDst);
    table = buildComplexTwiddles(r, pSinTable, sinOrder, pDst);
    pSpec->workBytes = static_cast<int>(16 * (int64_t{1} << r));
  } else {
    table = ZVKS_VARIANT(ownzvksFftInitPlanLevel_64fc)(pSpec, r, pSinTable, sinOrder, level + 1, pDst, pInitBuffer);
  }
  pSpec->pLevelTwiddles[level] = reinterpret_cast<const double*>(table);
  writeLevelTable(fft::QuarterWave<double>{pSinTable, sinOrder}, order, reinterpret_cast<double*>(table));
  pSpec->workBytes = std::max(pSpec->workBytes, static_cast<int>(16 * (int64_t{1} << kPlan.tile[order])));
  return table + 8 * (size_t{1} << order);
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitPlanLarge_64fc)(ZvksFftSpecReal_64f* pSpec, int order,
                                                               const double* pSinTable, int sinOrder, uint8_t* pDst,
                                                               uint8_t* pInitBuffer) {
  auto* table = reinterpret_cast<int32_t*>(pDst);
  pSpec->pBitRev = table;
  uint8_t* next = order < kPlan.twoLevelFrom ? ownzvksFftInitBitRevTable(order, table)
                                             : ZVKS_VARIANT(ownzvksFftInitBitRevTwoLevel)(order, kPlan.tileBits, table);
  next = ZVKS_VARIANT(ownzvksFftInitPlanLevel_64fc)(pSpec, order, pSinTable, sinOrder, 0, next, pInitBuffer);
  if (order >= kPlan.twoLevelFrom) pSpec->workBytes = std::max(pSpec->workBytes, kPlan.minimumWork);
  return next;
}

#endif
