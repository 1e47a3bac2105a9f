// sub8_plan.cpp: the decimation-by-8 plan of the u8 and y8 levels: the tables of the sub-transforms of n/8 points
// and the twiddles of the final radix-8 pass.
#include "common/memory.h"
#include "core/level.h"
#include "fft/quarter_wave.h"
#include "fft32/internal.h"
#include "fft64/internal.h"

namespace {

// Lays the plan's tables one after another in the caller's block, each builder returning the
// address where the next table starts. The sub-transform tables are built for order - 3, while the
// final pass's factors use the full order. The team size is capped here, and the driver runs
// serially when it is 1 or less.
constexpr int kMaxTeam = 2;

}  // namespace

extern "C" void ownzvksFftGetSizePlanMT_64fc(int order, int* pSpecSize, int* pInitSize, int* pWorkSize) {
  const int64_t n = int64_t{1} << order;
  *pSpecSize = static_cast<int>(14 * n + (2 * n + 32));
  *pInitSize = 0;
  *pWorkSize = static_cast<int>(16 * n);
}

extern "C" uint8_t* ownzvksFftInitPlanMT_64fc(ZvksFftSpecReal_64f* pSpec, int order, const double* pSinTable,
                                              int sinOrder, uint8_t* pDst) {
  namespace fft = zvks::once::fft;
  const int64_t n = int64_t{1} << order;
  auto* table = reinterpret_cast<int32_t*>(pDst);
  pSpec->pBitRev = table;
  uint8_t* next = ownzvksFftInitBitRevTable(order - 3, table);
  pSpec->pTwiddles = reinterpret_cast<const double*>(next);
  // For order 6 or less this writes nothing and returns next unchanged, so pTwiddles and
  // pTwiddlesOuter then hold the same address.
  next = ownzvksFftInitTwiddles_64fc(order - 3, pSinTable, sinOrder, next);
  pSpec->pTwiddlesOuter = reinterpret_cast<const double*>(next);
  const fft::QuarterWave<double> wave{pSinTable, sinOrder};
  auto* out = reinterpret_cast<double*>(next);
  // Columns j and j + 1 share seven records of four doubles, so column j starts at double 14 * j.
  for (int64_t j = 0; j < n / 8; j += 2)
    for (int e = 1; e <= 7; ++e, out += 4) {
      const fft::Lanes<double, 1> u = wave.at(e * j, order), v = wave.at(e * (j + 1), order);
      out[0] = u.re;
      out[1] = v.re;
      out[2] = u.im;
      out[3] = v.im;
    }
  pSpec->workBytes = static_cast<int>(16 * n);
  const int threads = ownzvksGetNumThreads();
  pSpec->threads = threads < kMaxTeam ? threads : kMaxTeam;
  return zvks::once::alignUp(reinterpret_cast<uint8_t*>(out), 32);
}
