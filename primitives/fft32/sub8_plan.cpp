// sub8_plan.cpp: the decimation-by-8 plan of slots 2 and 4.
#include "common/memory.h"
#include "core/level.h"
#include "fft/quarter_wave.h"
#include "fft/twiddle_records.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"

using namespace ZVKS_NS;

// Builds the tables of an FFT plan that ends in a radix-8 pass, and reports byte counts for its
// buffers. One block holds, in order, the index table and the twiddles of the N/8-point
// transforms, then the final pass's factors. Each builder returns where the next part starts, so
// the calls must keep this order.
extern "C" uint8_t* ownzvksFftInitPlanMT_32fc(ZvksFftSpecReal_32f* spec, int order, const float* sine, int sineOrder,
                                              uint8_t* planArea) {
  const int64_t n = int64_t{1} << order;
  uint8_t* a = ownzvksFftInitBitRevTable(order - 3, reinterpret_cast<int32_t*>(planArea));
  spec->twiddles = reinterpret_cast<const float*>(a);
  uint8_t* b = ownzvksFftInitTwiddles_32fc(order - 3, sine, sineOrder, a);
  spec->finalTwiddles = reinterpret_cast<const float*>(b);
  // W_N^(r k) for r = 1 .. 7 and the N/8 positions k of the final radix-8 pass, four positions a group.
  const fft::QuarterWave<float> wave{sine, sineOrder};
  float* out = reinterpret_cast<float*>(b);
  // From order 5 up, N/8 is a multiple of four and each group is full: N = 64 takes two, at k0 = 0
  // and 4.
  for (int64_t k0 = 0; k0 < n / 8; k0 += 4) out = fft::writeTwiddleRecord(wave, order, 7, k0, 4, out);
  spec->workBytes = static_cast<int32_t>((8 * n + 31) & ~int64_t{31});
  const int threads = ownzvksGetNumThreads();
  spec->threads = threads < 2 ? threads : 2;
  // Seven factors of 8 bytes at N/8 positions take 7N bytes.
  return alignUp(b + 7 * n, 32);
}

extern "C" void ownzvksFftGetSizePlanMT_32fc(int order, int* specBytes, int* initBytes, int* workBytes) {
  const int64_t n = int64_t{1} << order;
  *specBytes = static_cast<int>(((n + 39) & ~int64_t{31}) + ((7 * n + 31) & ~int64_t{31}));
  *initBytes = 0;
  *workBytes = static_cast<int>((8 * n + 31) & ~int64_t{31});
}
