// scale_kernel.cpp: the multiplication of a float vector by one factor, without checks.
#include "common/memory.h"
#include "common/simd.h"
#include "fft32/internal.h"

namespace ZVKS_NS {
namespace {

void scale(float factor, float* data, int n) {
  const simd::F32x4 f = simd::splatF32x4(factor);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    simd::store(data + i, simd::loadF32x4(data + i) * f);
    simd::store(data + i + 4, simd::loadF32x4(data + i + 4) * f);
  }
  for (; i < n; ++i) store<float>(data + i, load<float>(data + i) * factor);
}

}  // namespace
}  // namespace ZVKS_NS

extern "C" void ownzvksMulCInplace_32f_Kernel(float factor, float* data, int n) { ZVKS_NS::scale(factor, data, n); }
extern "C" void n8_ownzvksMulCInplace_32f_Kernel(float factor, float* data, int n) { ZVKS_NS::scale(factor, data, n); }
