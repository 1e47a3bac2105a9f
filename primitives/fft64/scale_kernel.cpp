// scale_kernel.cpp: the multiplication of a double vector by one factor, without checks.
#include "common/memory.h"
#include "common/simd.h"
#include "fft64/internal.h"

namespace ZVKS_NS {
namespace {

void scale(double factor, double* data, int n) {
  const simd::F64x2 f = simd::splatF64x2(factor);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    simd::store(data + i, simd::loadF64x2(data + i) * f);
    simd::store(data + i + 2, simd::loadF64x2(data + i + 2) * f);
  }
  for (; i < n; ++i) store<double>(data + i, load<double>(data + i) * factor);
}

}  // namespace
}  // namespace ZVKS_NS

extern "C" void ownzvksMulCInplace_64f_Kernel(double factor, double* pSrcDst, int n) {
  ZVKS_NS::scale(factor, pSrcDst, n);
}
