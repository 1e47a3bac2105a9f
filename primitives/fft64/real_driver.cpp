// real_driver.cpp: the inner double real FFT of this level: the half-length complex transform and the split step,
// between the Nyquist-last order of the interface and the Nyquist-second order of the split steps.
#include <cstdint>

#include "common/memory.h"
#include "core/allocator.h"
#include "fft32/internal.h"
#include "fft64/internal.h"
#include "fft64/levels.h"
#include "fft64/small_kernels.h"

namespace ZVKS_NS {
namespace {

// Nyquist-last (R0, R1, I1, ..., R(N/2)) into Nyquist-second (R0, R(N/2), R1, I1, ...); downwards, so in place
// is safe.
void toNyquistSecond(const double* src, double* dst, int64_t n) {
  store<double>(dst, load<double>(src));
  if (n < 2) return;
  const double nyquist = load<double>(src + n - 1);
  for (int64_t k = n - 2; k >= 1; --k) store<double>(dst + k + 1, load<double>(src + k));
  store<double>(dst + 1, nyquist);
}

// The reverse, in place.
void toNyquistLast(double* data, int64_t n) {
  if (n <= 2) return;
  const double nyquist = load<double>(data + 1);
  for (int64_t j = 1; j <= n - 2; ++j) store<double>(data + j, load<double>(data + j + 1));
  store<double>(data + n - 1, nyquist);
}

// (a, b) of the first complex value into (b + a, a - b): both real bins out of Z[0], or back into it.
void combineFirst(double* data) {
  const double a = load<double>(data), b = load<double>(data + 1);
  store<double>(data, b + a);
  store<double>(data + 1, a - b);
}

// The n8 level allocates with its own copies of the allocator.
void* allocate(int bytes) {
  if constexpr (kLevel == Level::n8)
    return n8_zvksMalloc_8u(bytes);
  else
    return base_zvksMalloc_8u(bytes);
}
void release(void* p) {
  if constexpr (kLevel == Level::n8)
    n8_zvksFree(p);
  else
    base_zvksFree(p);
}

#if ZVKS_FFT64_N8
// The n8 level's kernels transform in place what its swap list has put into bit-reversed order.
void midForward(const ZvksFftSpecReal_64f* spec, const Zvks64fc* src, Zvks64fc* dst, int64_t n, Zvks64fc*) {
  if (src == dst)
    n8_ownzvksFftBitRevInplace_64fc(dst, n, spec->pBitRev);
  else
    n8_ownzvksFftBitRev_64fc(src, dst, n, spec->pBitRev);
  n8_ownzvks_cFftFwd_64fc(dst, static_cast<int>(n), spec->pTwiddles);
}
void midInverse(const ZvksFftSpecReal_64f* spec, Zvks64fc* data, int64_t n, Zvks64fc*) {
  n8_ownzvksFftBitRevInplace_64fc(data, n, spec->pBitRev);
  n8_ownzvks_cFftInv_64fc(data, static_cast<int>(n), spec->pTwiddles);
}
#else
void midForward(const ZvksFftSpecReal_64f* spec, const Zvks64fc* src, Zvks64fc* dst, int64_t n, Zvks64fc* work) {
  ZVKS_VARIANT(ownzvks_cFftFwd_64fc)(src, dst, n, spec->pTwiddles, spec->pBitRev, work);
}
void midInverse(const ZvksFftSpecReal_64f* spec, Zvks64fc* data, int64_t n, Zvks64fc* work) {
  ZVKS_VARIANT(ownzvks_cFftInv_64fc)(data, data, n, spec->pTwiddles, spec->pBitRev, work);
}
#endif

// The work area of a transform: the caller's, rounded up to 32 bytes, or one allocated for the call.
class WorkArea {
 public:
  WorkArea(const ZvksFftSpecReal_64f* spec, uint8_t* caller) {
    if (spec->workBytes < 1) return;
    if (caller != nullptr) {
      area_ = alignUp(caller, 32);
    } else {
      area_ = static_cast<uint8_t*>(allocate(spec->workBytes));
      owned_ = area_ != nullptr;
      failed_ = !owned_;
    }
  }
  ~WorkArea() {
    if (owned_) release(area_);
  }
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;
  bool failed() const { return failed_; }
  Zvks64fc* complex() const { return reinterpret_cast<Zvks64fc*>(area_); }
  uint8_t* bytes() const { return area_; }

 private:
  uint8_t* area_ = nullptr;
  bool owned_ = false;
  bool failed_ = false;
};

// This level's rows of a kernel table: entry k of a row transforms 2^k points.
struct KernelRows {
  const ZvksFftSmallKernel_64f* real;
  const ZvksFftSmallKernelScaled_64f* realScaled;
  const ZvksFftSmallKernel_64f* cplx;
  const ZvksFftSmallKernelScaled_64f* cplxScaled;
};

template <typename Block>
constexpr KernelRows rowsOf(const Block& b) {
  return {b.real, b.realScaled, b.cplx, b.cplxScaled};
}

KernelRows kernelRows(bool forward) {
  const ZvksFftSmallKernelTable_64f& t = forward ? zvksFftFwdSmallKernels_64f : zvksFftInvSmallKernels_64f;
  if constexpr (kLevel == Level::u8) return rowsOf(t.slot2);
  if constexpr (kLevel == Level::n8) return rowsOf(t.slot3);
  if constexpr (kLevel == Level::y8) return rowsOf(t.slot4);
  if constexpr (kLevel == Level::e9) return rowsOf(t.slot5);
  return rowsOf(t.slot01);
}

bool scaled(const ZvksFftSpecReal_64f* spec, bool forward) {
  return (forward ? spec->scaleForward : spec->scaleInverse) != 0;
}

// The fixed-size real kernel of the spec's order, scaled when the direction asks for it.
void runRealKernel(const ZvksFftSpecReal_64f* spec, const double* src, double* dst, bool forward) {
  const KernelRows rows = kernelRows(forward);
  if (scaled(spec, forward))
    rows.realScaled[spec->order](src, dst, spec->factor);
  else
    rows.real[spec->order](src, dst);
}

// The fixed-size complex kernel of half the spec's order, between the real kernels and the mid-order road.
void runComplexKernel(const ZvksFftSpecReal_64f* spec, const double* src, double* dst, bool forward) {
  const KernelRows rows = kernelRows(forward);
  if (scaled(spec, forward))
    rows.cplxScaled[spec->order - 1](src, dst, spec->factor);
  else
    rows.cplx[spec->order - 1](src, dst);
}

ZvksStatus checkArguments(const double* src, const double* dst, const ZvksFftSpecReal_64f* spec) {
  if (spec == nullptr) return zvksStsNullPointerErr;
  if (spec->specId != zvksSpecIdFftReal_64f) return zvksStsContextErr;
  if (src == nullptr || dst == nullptr) return zvksStsNullPointerErr;
  return zvksStsOk;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftInvReal_64f)(const double* pSrc, double* pDst,
                                                          const ZvksFftSpecReal_64f* pSpec, uint8_t* pWorkBuffer) {
  if (const ZvksStatus status = checkArguments(pSrc, pDst, pSpec); status != zvksStsOk) return status;
  const int64_t bigN = int64_t{1} << pSpec->order, n = bigN / 2;
  if (pSpec->order <= kRealFft64f.lastFixedRealOrder) {
    toNyquistSecond(pSrc, pDst, bigN);
    runRealKernel(pSpec, pDst, pDst, false);
    return zvksStsOk;
  }
  WorkArea work(pSpec, pWorkBuffer);
  if (work.failed()) return zvksStsNoMemoryErr;
  toNyquistSecond(pSrc, pDst, bigN);
  combineFirst(pDst);
  ZVKS_VARIANT(ownzvksFftInvRealSplit_64f)(pDst, pDst, static_cast<int>(n), pSpec->pSplitInv);
  if (pSpec->order < kRealFft64f.midFromOrder) {
    runComplexKernel(pSpec, pDst, pDst, false);
    return zvksStsOk;
  }
  auto* z = reinterpret_cast<Zvks64fc*>(pDst);
  if (pSpec->order >= kLargeFromOrder64f) {
    ZVKS_VARIANT(ownzvks_cFftInvLarge_64fc)(pSpec, z, z, pSpec->order - 1, work.bytes());
    return zvksStsOk;
  }
  if (pSpec->order > kRealFft64f.midToOrder) {
    ZVKS_VARIANT(zvks_cFftInv_MT_64fc)(pSpec, z, z, pSpec->order - 1, work.bytes());
    return zvksStsOk;
  }
  midInverse(pSpec, z, n, work.complex());
  if (pSpec->scaleInverse != 0) ZVKS_VARIANT(ownzvksMulCInplace_64f)(pSpec->factor, pDst, static_cast<int>(bigN));
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftFwdReal_64f)(const double* pSrc, double* pDst,
                                                          const ZvksFftSpecReal_64f* pSpec, uint8_t* pWorkBuffer) {
  if (const ZvksStatus status = checkArguments(pSrc, pDst, pSpec); status != zvksStsOk) return status;
  const int64_t bigN = int64_t{1} << pSpec->order, n = bigN / 2;
  if (pSpec->order <= kRealFft64f.lastFixedRealOrder) {
    runRealKernel(pSpec, pSrc, pDst, true);
    toNyquistLast(pDst, bigN);
    return zvksStsOk;
  }
  WorkArea work(pSpec, pWorkBuffer);
  if (work.failed()) return zvksStsNoMemoryErr;
  if (pSpec->order < kRealFft64f.midFromOrder) {
    runComplexKernel(pSpec, pSrc, pDst, true);
  } else if (pSpec->order >= kLargeFromOrder64f) {
    ZVKS_VARIANT(ownzvks_cFftFwdLarge_64fc)
    (pSpec, reinterpret_cast<const Zvks64fc*>(pSrc), reinterpret_cast<Zvks64fc*>(pDst), pSpec->order - 1, work.bytes());
  } else if (pSpec->order > kRealFft64f.midToOrder) {
    ZVKS_VARIANT(zvks_cFftFwd_MT_64fc)
    (pSpec, reinterpret_cast<const Zvks64fc*>(pSrc), reinterpret_cast<Zvks64fc*>(pDst), pSpec->order - 1, work.bytes());
  } else {
    auto* z = reinterpret_cast<Zvks64fc*>(pDst);
    midForward(pSpec, reinterpret_cast<const Zvks64fc*>(pSrc), z, n, work.complex());
    if (pSpec->scaleForward != 0) ZVKS_VARIANT(ownzvksMulCInplace_64f)(pSpec->factor, pDst, static_cast<int>(bigN));
  }
  combineFirst(pDst);
  ZVKS_VARIANT(ownzvksFftFwdRealSplit_64f)(pDst, static_cast<int>(n), pSpec->pSplitFwd);
  toNyquistLast(pDst, bigN);
  return zvksStsOk;
}
