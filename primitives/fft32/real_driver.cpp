// real_driver.cpp: the inner forward real FFT of this level and the validating conversions around it.
#include <cstring>
#include <optional>

#include "common/memory.h"
#include "common/work_buffer.h"
#include "core/fp_control.h"
#include "fft32/conversions.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft32/levels.h"

namespace ZVKS_NS {
namespace {

// Computes the spectrum of N real floats by treating them as N/2 complex points, transforming
// those with the kernel that suits the order, and splitting the result into N/2 + 1 bins. Orders
// up to 4 skip this and use direct real kernels. Both ways leave X[N/2] in float 1 until the final
// repacking, so dst needs room for N + 2 floats. The two conversions at the end check their
// arguments before calling the level's kernels.
constexpr uint32_t kRoundingField = 0x6000;  // MXCSR rounding control; this value rounds toward zero

const auto& smallKernels() { return ZVKS_VARIANT(zvksFftFwdSmallKernels_32f); }

// ZvksFftFormatNyquistSecond to ZvksFftFormatComplexPairs: X[N/2] moves from float 1 to float N.
void repack(float* dst, int64_t n) {
  // With N = 1 there is no separate X[N/2], and only two floats are written. With N = 8, float 1
  // moves to float 8 and float 9 becomes zero; the move must come before float 1 is cleared.
  if (n != 1) {
    std::memcpy(dst + n, dst + 1, sizeof(float));
    dst[n + 1] = 0.0f;
  }
  dst[1] = 0.0f;
}

void bitReverse(const float* src, float* dst, int64_t points, const int32_t* table) {
  // Only identical pointers select the in-place permutation.
  if (src == dst)
    ZVKS_VARIANT(ownzvksFftBitRevInplace_32fc)(reinterpret_cast<Zvks32fc*>(dst), points, table);
  else
    ZVKS_VARIANT(ownzvksFftBitRev_32fc)
  (reinterpret_cast<const Zvks32fc*>(src), reinterpret_cast<Zvks32fc*>(dst), points, table);
}

void scale(const ZvksFftSpecReal_32f* spec, float* data, int64_t floats) {
  if (spec->scaleForward) ZVKS_VARIANT(ownzvksMulCInplace_32f)(spec->factor, data, static_cast<int>(floats));
}

// The complex transform of the h = N/2 points that the real samples form, into dst, with the spec's factor.
void complexHalf(const ZvksFftSpecReal_32f* spec, const float* src, float* dst, uint8_t* work) {
  const int order = spec->order, c = order - 1;
  const int64_t h = int64_t{1} << c;
  float* workFloats = reinterpret_cast<float*>(work);
  // The fixed-size kernels are indexed by the complex order c, not the real order, and need
  // neither tables nor work memory.
  if (order <= kRealFft32f.lastComplexRowOrder) {
    if (spec->scaleForward)
      smallKernels().complexScaled[c](src, dst, spec->factor);
    else
      smallKernels().complex[c](src, dst);
  } else if (c <= kRealFft32f.midOrderToComplexOrder) {
    ZVKS_VARIANT(ownzvks_cFftFwd_32fc)
    (reinterpret_cast<const Zvks32fc*>(src), reinterpret_cast<Zvks32fc*>(dst), static_cast<uint64_t>(h), spec->twiddles,
     spec->bitRevTable, workFloats);
    scale(spec, dst, 2 * h);
  } else if (c == kRealFft32f.blockAtComplexOrder) {
    // The block kernel expects its points already permuted, so the bit reversal also serves as the
    // copy from src to dst.
    bitReverse(src, dst, h, spec->bitRevTable);
    ZVKS_VARIANT(ownzvks_cFftFwdBlock_32fc)
    (reinterpret_cast<Zvks32fc*>(dst), static_cast<uint64_t>(h), spec->twiddles, workFloats, 1);
    scale(spec, dst, 2 * h);
  } else if (c < kRealFft32f.largeFromComplexOrder) {
    // Only levels u8 and y8 get here, for c from 13 to 17; on the others the earlier tests cover
    // every order below the large plan. This driver and the large one receive the spec itself, and
    // no scaling follows here.
    ZVKS_VARIANT(zvks_cFftFwd_MT_32fc)
    (spec, reinterpret_cast<const Zvks32fc*>(src), reinterpret_cast<Zvks32fc*>(dst), c, work);
  } else {
    ZVKS_VARIANT(ownzvks_cFftFwdLarge_32fc)
    (spec, reinterpret_cast<const Zvks32fc*>(src), reinterpret_cast<Zvks32fc*>(dst), c, work);
  }
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftFwdReal_32f)(const float* src, float* dst, const ZvksFftSpecReal_32f* spec,
                                                          uint8_t* work) {
  if (spec == nullptr) return zvksStsNullPointerErr;
  if (spec->id != zvksSpecIdFftReal_32f) return zvksStsContextErr;
  if (src == nullptr || dst == nullptr) return zvksStsNullPointerErr;
  const int order = spec->order;
  const int64_t n = int64_t{1} << order;
  // The init stops after the header for these orders, so no table pointer may be used here.
  if (order <= 4) {
    if (spec->scaleForward)
      smallKernels().realScaled[order](src, dst, spec->factor);
    else
      smallKernels().real[order](src, dst);
    repack(dst, n);
    return zvksStsOk;
  }
  // Declared outside the condition so that the work memory lives until the transform is done.
  // Orders whose spec asks for no work bytes pass a null pointer on.
  std::optional<WorkBuffer> buffer;
  if (spec->workBytes > 0) {
    buffer.emplace(work, spec->workBytes);
    if (buffer->data() == nullptr) return zvksStsNoMemoryErr;
  }
  complexHalf(spec, src, dst, buffer ? buffer->data() : nullptr);
  // Element 0 yields two real bins, the sum of all samples and their alternating sum. Both parts
  // are read first because the first store overwrites one of them.
  const float re = dst[0], im = dst[1];
  dst[0] = re + im;
  dst[1] = re - im;
  ZVKS_VARIANT(ownzvksFftFwdRealSplit_32f)(dst, static_cast<int>(n / 2), 1, spec->forwardSplitTwiddles);
  repack(dst, n);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftConvert_16s32f)(const int16_t* src, float* dst, int n) {
  if (src == nullptr || dst == nullptr) return zvksStsNullPointerErr;
  if (n < 1) return zvksStsLengthErr;
  if constexpr (kLevel == zvks::Level::e9) {
    // Every 16-bit integer is exact in a float, so the rounding mode has no influence.
    for (int i = 0; i < n; ++i) store<float>(dst + i, static_cast<float>(load<int16_t>(src + i)));
  } else {
    ZVKS_VARIANT(ownzvksConvert_16s32f)(src, dst, n);
  }
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftConvert_32f16s_Sfs)(const float* src, int16_t* dst, int n, int roundMode,
                                                                 int scale) {
  if (src == nullptr || dst == nullptr) return zvksStsNullPointerErr;
  if (n < 1) return zvksStsLengthErr;
  if (roundMode == 0 || roundMode == 1) {
    ZVKS_VARIANT(ownzvksConvert_32f16s_Sfs)(src, dst, n, roundMode, scale);
  } else {
    // The kernel for the other modes runs under rounding toward zero. MXCSR belongs to the calling
    // thread, so its earlier setting must return afterwards; if that already was rounding toward
    // zero, there is nothing to restore.
    const uint32_t previous = ownzvksSetMxcsrRounding(kRoundingField);
    ZVKS_VARIANT(ownzvksConvert_32f16s_SfsAway)(src, dst, n, scale);
    if ((previous & kRoundingField) != kRoundingField) ownzvksSetMxcsrRounding(previous);
  }
  return zvksStsOk;
}
