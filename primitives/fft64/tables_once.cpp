// tables_once.cpp: the complex twiddle builder that the u8 and y8 levels share, for their common pass plan.
#include "common/memory.h"
#include "fft/pass_plan.h"
#include "fft/quarter_wave.h"
#include "fft/twiddle_records.h"
#include "fft64/internal.h"

extern "C" uint8_t* ownzvksFftInitTwiddles_64fc(int order, const double* pSinTable, int sinOrder, uint8_t* pDst) {
  namespace fft = zvks::once::fft;
  // Eight points or fewer take no twiddles: nothing written, nothing reserved.
  if (order <= 3) return pDst;
  const fft::PassPlan plan = fft::passPlan<double, zvks::Level::u8>(order);
  fft::writeTwiddleRecords(
      plan, [](int, int64_t) { return 2; }, fft::QuarterWave<double>{pSinTable, sinOrder},
      reinterpret_cast<double*>(pDst));
  return zvks::once::alignUp(pDst + 16 * (size_t{1} << order), 32);
}
