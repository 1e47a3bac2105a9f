// real_32s.cpp: the public real FFT of 32-bit data of this level: size query, init and both transforms, over the
// inner double spec that lies behind the outer fields.
#include <cstdint>

#include "common/memory.h"
#include "convert/convert.h"
#include "core/allocator.h"
#include "core/zero_copy_fill.h"
#include "fft64/internal.h"
#include "fft64/levels.h"
#include "fft64/real_32s.h"

namespace ZVKS_NS {
namespace {

constexpr int kOuterFieldBytes = 32;
constexpr int kOuterSpecSlackBytes = 64;  // the outer fields and up to 31 bytes of alignment
constexpr int kAlignSlackBytes = 32;
// The block of N doubles and its 16 bytes of room. From order 28 on the work block would not fit a 32-bit count.
constexpr int kLastOrderWithCountableWork = 27;
constexpr int kRoundToNearestEven = 1;

int64_t transformBlockBytes(int order) { return 8 * (int64_t{1} << order) + 16; }

// The level's double-to-int32 conversion, x * 2^-scale rounded by mode and saturated.
using ScaledConversion = void (*)(const double*, int32_t*, int, int, int);
using FactorConversion = void (*)(const double*, int32_t*, int, double);
[[maybe_unused]] void convertOut(ScaledConversion kernel, const double* src, int32_t* dst, int n, int roundMode,
                                 int scale) {
  kernel(src, dst, n, roundMode, scale);
}

// x * factor toward zero, limited to the int32 range; a zero stays 0 whatever the factor, a NaN gives -2^31.
int32_t towardZero(double x, double factor) {
  if (x == 0.0) return 0;
  const double y = factor == 1.0 ? x : x * factor;
  if (y != y || y <= -2147483648.0) return INT32_MIN;
  if (y >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(y);
}

// The AVX level's kernel takes the multiplier, formed in single precision as on the other levels, and rounds in the
// thread's mode: to nearest with ties to even unless the caller has changed the mode. Truncation has a loop of
// its own.
[[maybe_unused]] void convertOut(FactorConversion kernel, const double* src, int32_t* dst, int n, int roundMode,
                                 int scale) {
  const double factor = scale == 0 ? 1.0 : static_cast<double>(ZVKS_VARIANT(ownzvksScaleFactor_32f)(scale));
  if (roundMode != 0) return kernel(src, dst, n, factor);
  for (int i = 0; i < n; ++i) store<int32_t>(dst + i, towardZero(load<double>(src + i), factor));
}

// The n8 level allocates with its own copies of the allocator.
void* allocate(int bytes) {
  if constexpr (kLevel == zvks::Level::n8)
    return n8_zvksMalloc_8u(bytes);
  else
    return base_zvksMalloc_8u(bytes);
}
void release(void* p) {
  if constexpr (kLevel == zvks::Level::n8)
    n8_zvksFree(p);
  else
    base_zvksFree(p);
}

// The shared body of both directions.
template <typename Inner>
ZvksStatus transform(const int32_t* src, int32_t* dst, const ZvksFftSpecReal_32s* spec, int scaleFactor,
                     uint8_t* workBuffer, Inner inner) {
  if (spec == nullptr) return zvksStsNullPointerErr;
  if (spec->specId != zvksSpecIdFftReal_32s) return zvksStsContextErr;
  if (src == nullptr || dst == nullptr) return zvksStsNullPointerErr;
  const int n = 1 << spec->order;
  uint8_t* block;
  bool owned = false;
  if (workBuffer != nullptr) {
    block = alignUp(workBuffer, 32);
  } else {
    block = static_cast<uint8_t*>(allocate(spec->workBytes));
    if (block == nullptr) return zvksStsNoMemoryErr;
    owned = true;
  }
  auto* values = reinterpret_cast<double*>(block);
  ZVKS_VARIANT(ownzvksFftConvert_32s64f)(src, values, n);
  const ZvksStatus status = inner(values, values, spec->pInnerSpec, block + 8 * static_cast<size_t>(n));
  if (status == zvksStsOk) ZVKS_VARIANT(ownzvksFftConvert_64f32s_Sfs)(values, dst, n, kRoundToNearestEven, scaleFactor);
  if (owned) release(block);
  return status;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftConvert_32s64f)(const int32_t* pSrc, double* pDst, int n) {
  if (pSrc == nullptr || pDst == nullptr) return zvksStsNullPointerErr;
  if (n < 1) return zvksStsLengthErr;
  ZVKS_VARIANT(ownzvksConvert_32s64f)(pSrc, pDst, n);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftConvert_64f32s_Sfs)(const double* pSrc, int32_t* pDst, int n,
                                                                 int roundMode, int scaleFactor) {
  if (pSrc == nullptr || pDst == nullptr) return zvksStsNullPointerErr;
  if (n < 1) return zvksStsLengthErr;
  if (roundMode == 0 || roundMode == 1)
    convertOut(ZVKS_VARIANT(ownzvksConvert_64f32s_Sfs), pSrc, pDst, n, roundMode, scaleFactor);
  else
    ZVKS_VARIANT(ownzvksConvert_64f32s_SfsAway)(pSrc, pDst, n, scaleFactor);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksFftGetSizeReal_32s)(int order, int flag, int /*hint*/, int* pSpecSize,
                                                           int* pInitSize, int* pWorkSize) {
  if (order < 0 || order > 30) return zvksStsOrderErr;
  if (pSpecSize == nullptr || pInitSize == nullptr || pWorkSize == nullptr) return zvksStsNullPointerErr;
  if (flag != zvksFftNoDiv && flag != zvksFftDivBySqrtN && flag != zvksFftDivFwdByN && flag != zvksFftDivInvByN)
    return zvksStsFlagErr;
  int spec, init, work;
  if (const ZvksStatus status = ZVKS_VARIANT(ownzvksFftGetSizeReal_64f)(order, flag, 0, &spec, &init, &work);
      status != zvksStsOk)
    return status;
  if (order > kLastOrderWithCountableWork) return zvksStsOrderErr;
  const int total = static_cast<int>(work + transformBlockBytes(order));
  *pSpecSize = spec + kOuterSpecSlackBytes;
  *pInitSize = init != 0 ? init + kAlignSlackBytes : 0;
  *pWorkSize = total != 0 ? total + kAlignSlackBytes : 0;
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksFftInitReal_32s)(ZvksFftSpecReal_32s** ppSpec, int order, int flag, int hint,
                                                        uint8_t* pSpecBuffer, uint8_t* pInitBuffer) {
  if (ppSpec == nullptr) return zvksStsNullPointerErr;
  if (order < 0 || order > 30) return zvksStsOrderErr;
  if (pSpecBuffer == nullptr) return zvksStsNullPointerErr;
  if (order > kLastOrderWithCountableWork) return zvksStsOrderErr;
  auto* spec = reinterpret_cast<ZvksFftSpecReal_32s*>(alignUp(pSpecBuffer, 32));
  ZVKS_VARIANT(zvksZero_8u)(reinterpret_cast<uint8_t*>(spec), kOuterFieldBytes);
  spec->hint = hint;
  spec->specId = zvksSpecIdFftReal_32s;
  spec->order = order;
  spec->libraryAllocated = 0;
  ZvksStatus status = ZVKS_VARIANT(ownzvksFftInitReal_64f)(
      &spec->pInnerSpec, order, flag, 0, reinterpret_cast<uint8_t*>(spec) + kOuterFieldBytes, pInitBuffer);
  int innerWork = 0;
  if (status == zvksStsOk) status = ownzvksFftGetBufSizeReal_64f(spec->pInnerSpec, &innerWork);
  if (status != zvksStsOk) {
    spec->specId = 0;
    return status;
  }
  spec->workBytes = static_cast<int>(innerWork + transformBlockBytes(order));
  *ppSpec = spec;
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksFftFwdReal_32s_Sfs)(const int32_t* pSrc, int32_t* pDst,
                                                           const ZvksFftSpecReal_32s* pSpec, int scaleFactor,
                                                           uint8_t* pWorkBuffer) {
  return transform(pSrc, pDst, pSpec, scaleFactor, pWorkBuffer, ZVKS_VARIANT(ownzvksFftFwdReal_64f));
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksFftInvReal_32s_Sfs)(const int32_t* pSrc, int32_t* pDst,
                                                           const ZvksFftSpecReal_32s* pSpec, int scaleFactor,
                                                           uint8_t* pWorkBuffer) {
  return transform(pSrc, pDst, pSpec, scaleFactor, pWorkBuffer, ZVKS_VARIANT(ownzvksFftInvReal_64f));
}
