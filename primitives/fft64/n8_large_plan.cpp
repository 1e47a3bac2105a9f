// n8_large_plan.cpp: the tables of the n8 level's large orders and their sizes: the bit reversal, the twiddles of
// the deepest blocks, the column-pass twiddles of every level and, for the unsplit order, those of the outer pass.
// Compiled to nothing on the other levels.
#include <algorithm>

#include "common/memory.h"
#include "fft/quarter_wave.h"
#include "fft32/large_plan.h"
#include "fft64/internal.h"
#include "fft64/levels.h"
#include "fft64/n8_engine.h"

#if ZVKS_FFT64_N8

namespace ZVKS_NS {
namespace {

constexpr int kMinimumTiledWork = 0x8000;  // the two 32 x 32 tiles of the bit reversal

// The size query reserves 16 bytes a point for every complex-twiddle table and level table, more than the
// builders write, so that a spec always fits its reported size.
constexpr int64_t twiddleReserve(int order) { return 16 * (int64_t{1} << order) + 32; }

int64_t bitRevReserve(int m) {
  if (m < slot3::kTiledFromOrder) return (int64_t{1} << m) + 32;
  return 4 * (int64_t{1} << (m - 2 * slot3::kTileBits)) + 1056;
}

void writeRecord(const fft::QuarterWave<double>& wave, int64_t e, int logLength, double*& out) {
  for (int64_t power = 1; power <= 3; ++power, out += 2) {
    const fft::Lanes<double, 1> w = wave.at(power * e, logLength);
    store<double>(out, w.re);
    store<double>(out + 1, w.im);
  }
}

// The column-pass twiddles of a level of order m, group by group and pass by pass: pass p of the group at c0
// holds C 4^p records (W^e, W^2e, W^3e), W = W_(4^(p+1) L), e = c0 + j mod C + L floor(j / C).
void writeLevelTable(const fft::QuarterWave<double>& wave, int m, double* out) {
  const int s = slot3::split(m), t = slot3::partner(m);
  const int64_t length = int64_t{1} << (m - s), width = int64_t{1} << (t - s);
  for (int64_t c0 = 0; c0 < length; c0 += width)
    for (int p = 0; p < s / 2; ++p) {
      const int64_t records = width << (2 * p);
      for (int64_t j = 0; j < records; ++j)
        writeRecord(wave, c0 + j % width + length * (j / width), 2 * (p + 1) + m - s, out);
    }
}

// The unsplit order: two blocks of half the order, then one outer pass with W_n^k, k < n/4.
uint8_t* initUnsplit(ZvksFftSpecReal_64f* spec, int m, const double* sine, int sineOrder, uint8_t* dst) {
  spec->pTwiddles = reinterpret_cast<const double*>(dst);
  uint8_t* next = ZVKS_VARIANT(ownzvksFftInitTwiddles_64fc)(m - 1, sine, sineOrder, dst);
  spec->pTwiddlesOuter = reinterpret_cast<const double*>(next);
  const fft::QuarterWave<double> wave{sine, sineOrder};
  auto* out = reinterpret_cast<double*>(next);
  const int64_t quarter = (int64_t{1} << m) / 4;
  for (int64_t k = 0; k < quarter; ++k, out += 2) {
    const fft::Lanes<double, 1> w = wave.at(k, m);
    store<double>(out, w.re);
    store<double>(out + 1, w.im);
  }
  spec->workBytes = 0;
  return alignUp(next + 16 * quarter, 32);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksFftGetSizePlanLevel_64fc)(int order, int level, int* pSpecSize, int* pInitSize,
                                                              int* pWorkSize) {
  const int r = order - slot3::split(order);
  int spec = 0, init = 0, work = 0;
  if (r <= slot3::kBottomMaxOrder)
    spec = static_cast<int>(twiddleReserve(r));
  else
    ZVKS_VARIANT(ownzvksFftGetSizePlanLevel_64fc)(r, level + 1, &spec, &init, &work);
  *pSpecSize = static_cast<int>(spec + 16 * (int64_t{1} << order));
  *pInitSize = 0;
  *pWorkSize = std::max(work, static_cast<int>(16 * (int64_t{1} << slot3::partner(order))));
}

extern "C" void ZVKS_VARIANT(ownzvksFftGetSizePlanLarge_64fc)(int order, int* pSpecSize, int* pInitSize,
                                                              int* pWorkSize) {
  int spec = 0, init = 0, work = 0;
  if (slot3::split(order) == 0)
    spec = static_cast<int>(4 * (int64_t{1} << order) + twiddleReserve(order - 1));
  else
    ZVKS_VARIANT(ownzvksFftGetSizePlanLevel_64fc)(order, 0, &spec, &init, &work);
  if (order >= slot3::kTiledFromOrder) work = std::max(work, kMinimumTiledWork);
  *pSpecSize = static_cast<int>(spec + bitRevReserve(order));
  *pInitSize = 0;
  *pWorkSize = work;
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitPlanLevel_64fc)(ZvksFftSpecReal_64f* pSpec, int order,
                                                               const double* pSinTable, int sinOrder, int level,
                                                               uint8_t* pDst, uint8_t* pInitBuffer) {
  const int r = order - slot3::split(order);
  uint8_t* table;
  if (r <= slot3::kBottomMaxOrder) {
    pSpec->pTwiddles = reinterpret_cast<const double*>(pDst);
    table = ZVKS_VARIANT(ownzvksFftInitTwiddles_64fc)(r, pSinTable, sinOrder, pDst);
  } else {
    table = ZVKS_VARIANT(ownzvksFftInitPlanLevel_64fc)(pSpec, r, pSinTable, sinOrder, level + 1, pDst, pInitBuffer);
  }
  pSpec->pLevelTwiddles[level] = reinterpret_cast<const double*>(table);
  writeLevelTable(fft::QuarterWave<double>{pSinTable, sinOrder}, order, reinterpret_cast<double*>(table));
  pSpec->workBytes = std::max(pSpec->workBytes, static_cast<int>(16 * (int64_t{1} << slot3::partner(order))));
  return table + 16 * (size_t{1} << order);
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitPlanLarge_64fc)(ZvksFftSpecReal_64f* pSpec, int order,
                                                               const double* pSinTable, int sinOrder, uint8_t* pDst,
                                                               uint8_t* pInitBuffer) {
  auto* table = reinterpret_cast<int32_t*>(pDst);
  pSpec->pBitRev = table;
  uint8_t* next = order < slot3::kTiledFromOrder
                      ? ZVKS_VARIANT(ownzvksFftInitBitRevSwap)(order, table)
                      : ZVKS_VARIANT(ownzvksFftInitBitRevTwoLevel)(order, slot3::kTileBits, table);
  if (slot3::split(order) == 0) return initUnsplit(pSpec, order, pSinTable, sinOrder, next);
  next = ZVKS_VARIANT(ownzvksFftInitPlanLevel_64fc)(pSpec, order, pSinTable, sinOrder, 0, next, pInitBuffer);
  if (order >= slot3::kTiledFromOrder) pSpec->workBytes = std::max(pSpec->workBytes, kMinimumTiledWork);
  return next;
}

#endif
