// n8_mid_order.cpp: the n8 level's kernels of 4 to 4096 points, in place on bit-reversed data, and their
// twiddle table. Compiled to nothing on the other levels.
#include "fft/quarter_wave.h"
#include "fft64/internal.h"
#include "fft64/levels.h"
#include "fft64/n8_engine.h"

#if ZVKS_FFT64_N8

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwd_64fc)(Zvks64fc* pData, int n, const double* pTwiddles) {
  slot3::kernel<fft::Dir::forward>(reinterpret_cast<double*>(pData), n, pTwiddles);
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftInv_64fc)(Zvks64fc* pData, int n, const double* pTwiddles) {
  slot3::kernel<fft::Dir::inverse>(reinterpret_cast<double*>(pData), n, pTwiddles);
}

// Records k = 0 .. 2^order / 4 of the factors W^k, W^2k, W^3k, each (cos, -sin).
extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitTwiddles_64fc)(int order, const double* pSinTable, int sinOrder,
                                                              uint8_t* pDst) {
  const int64_t records = (int64_t{1} << order) / 4 + 1;
  if (order > 3) {
    const fft::QuarterWave<double> wave{pSinTable, sinOrder};
    double* out = reinterpret_cast<double*>(pDst);
    for (int64_t k = 0; k < records; ++k)
      for (int64_t power = 1; power <= 3; ++power, out += 2) {
        const fft::Lanes<double, 1> w = wave.at(power * k, order);
        store<double>(out, w.re);
        store<double>(out + 1, w.im);
      }
  }
  return alignUp(pDst + 48 * records, 32);
}

#endif
