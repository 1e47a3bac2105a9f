// real_spec.cpp: the inner float real-FFT spec of this level: its size query and its init.
#include <pmmintrin.h>

#include <cstring>

#include "common/memory.h"
#include "core/zero_copy_fill.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft32/levels.h"

namespace ZVKS_NS {
namespace {

// Reports the bytes of the inner float spec and builds it. Both functions walk the same ranges of
// orders: header only, split twiddles only, then one of three complex plans with the split
// twiddles behind it. A change to a range or table in one must be matched in the other, or the
// init writes past the reported size. Each builder returns where the next table starts, and the
// spec keeps pointers into its own block, so the block cannot be moved by a plain copy.
constexpr int kMaxOrder = 29;
// The built-in sine table of 1024 = 2^10 serves real orders up to this one; larger orders build
// their own.
constexpr int kStaticSineOrder = 10;
constexpr int kHeaderSpecBytes = 168;  // header with its alignment room: the whole spec up to order 4
constexpr int kSpecOverheadBytes = 192;

constexpr int r32(int64_t bytes) { return static_cast<int>((bytes + 31) & ~int64_t{31}); }

bool validFlag(int flag) {
  return flag == zvksFftNoDiv || flag == zvksFftDivBySqrtN || flag == zvksFftDivFwdByN || flag == zvksFftDivInvByN;
}

// 1/sqrt(n) as the processor's estimate refined by one Newton step, (y / 2)(3 - n y^2), in this order.
float reciprocalSqrt(float n) {
  const float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(n)));
  // The hardware estimate is good to about 12 bits, and the step roughly doubles that. For n =
  // 1024 and y = 0.03125, t goes 32, 1, -2; y * t is -0.0625, and times -0.5 it gives 0.03125
  // again. Regrouping the products could change the last bits.
  float t = n * y;
  t = t * y;
  t = t - 3.0f;
  const float r = y * t;
  return r * -0.5f;
}

// Bytes of one split twiddle table of a real order, alignment included.
int splitTableBytes(int order) {
  // The two-level form keeps large tables small: order 21 takes 4096 + 8192 = 12288 bytes, where
  // the direct form would take 4 MiB.
  if (order >= kRealFft32f.twoLevelSplitFromOrder) return r32(8 * (int64_t{1} << (order - 12)) + 8192);
  return r32(8 * ((int64_t{1} << order) / 4));
}

uint8_t* buildComplexTwiddles(int order, const float* sine, int sineOrder, uint8_t* dst) {
  if constexpr (kLevel == zvks::Level::u8 || kLevel == zvks::Level::y8)
    return ownzvksFftInitTwiddles_32fc(order, sine, sineOrder, dst);
  else
    return ZVKS_VARIANT(ownzvksFftInitTwiddles_32fc)(order, sine, sineOrder, dst);
}

uint8_t* buildBitRevTable(int order, int32_t* dst) {
  if constexpr (kLevel == zvks::Level::n8)
    return n8_ownzvksFftInitBitRevTable(order, dst);
  else
    return ownzvksFftInitBitRevTable(order, dst);
}

bool usesSub8Plan(int complexOrder) {
  // Zero means that the level has no such plan; without the first test it would count as a start
  // that admits every order below the large plan.
  return kRealFft32f.sub8FromComplexOrder != 0 && complexOrder >= kRealFft32f.sub8FromComplexOrder &&
         complexOrder < kRealFft32f.largeFromComplexOrder;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftGetSizeReal_32f)(int order, int flag, int /*hint*/, int* specSize,
                                                              int* initSize, int* workSize) {
  if (order < 0 || order > 30) return zvksStsOrderErr;
  if (specSize == nullptr || initSize == nullptr || workSize == nullptr) return zvksStsNullPointerErr;
  if (!validFlag(flag)) return zvksStsFlagErr;
  // Order 30 is refused only after the pointer and flag checks, so a null pointer or a bad flag is
  // reported first.
  if (order > kMaxOrder) return zvksStsOrderErr;
  if (order <= 4) {
    *specSize = kHeaderSpecBytes;
    *initSize = 0;
    *workSize = 0;
    return zvksStsOk;
  }
  // Size of one table; the totals count it twice, for the forward and the inverse split.
  const int q = splitTableBytes(order);
  if (order < kRealFft32f.complexTablesFromOrder) {
    *specSize = 2 * q + kSpecOverheadBytes;
    *initSize = 0;
    *workSize = 0;
    return zvksStsOk;
  }
  const int m = order - 1;
  const int64_t points = int64_t{1} << m;
  // For m = 12 this is 4 * 1024 + 4 = 4100 bytes, rounded up to 4128.
  const int bitRevBytes = r32(4 * (points / 4) + 4);
  int plan = 0, init = 0, work = 0, complexBytes = 0;
  if (m <= kRealFft32f.directToComplexOrder) {
    plan = r32(8 * points + 8);
    work = r32(8 * points);
    complexBytes = plan + bitRevBytes;
  } else if (usesSub8Plan(m)) {
    ownzvksFftGetSizePlanMT_32fc(m, &plan, &init, &work);
    // The bit-reversal table is added here, while the large plan's figure below is taken as
    // complete.
    complexBytes = plan + bitRevBytes;
  } else {
    ZVKS_VARIANT(ownzvksFftGetSizePlanLarge_32fc)(m, &plan, &init, &work);
    complexBytes = plan;
  }
  *specSize = complexBytes + 2 * q + kSpecOverheadBytes;
  *initSize = order > kStaticSineOrder ? r32(4 * ((int64_t{1} << order) / 4) + 4) + init + 32 : 0;
  *workSize = work > 0 ? work + 32 : work;
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftInitReal_32f)(ZvksFftSpecReal_32f** specOut, int order, int flag, int hint,
                                                           uint8_t* specBuffer, uint8_t* initBuffer) {
  if (specOut == nullptr) return zvksStsNullPointerErr;
  if (order < 0 || order > kMaxOrder) return zvksStsOrderErr;
  if (specBuffer == nullptr) return zvksStsNullPointerErr;
  // The spec may start behind specBuffer, so callers must go on with the pointer returned through
  // specOut.
  auto* spec = reinterpret_cast<ZvksFftSpecReal_32f*>(alignUp(specBuffer, 32));
  // Later code relies on these zeros: a work size of 0 means no work memory, and cleared scale
  // flags mean that the factor is not applied.
  ZVKS_VARIANT(zvksZero_8u)(reinterpret_cast<uint8_t*>(spec), sizeof(ZvksFftSpecReal_32f));
  spec->order = order;
  spec->hint = hint;
  const int64_t n = int64_t{1} << order;
  switch (flag) {
    case zvksFftNoDiv:
      spec->id = zvksSpecIdFftReal_32f;
      break;
    case zvksFftDivBySqrtN:
      spec->factor = reciprocalSqrt(static_cast<float>(n));
      spec->id = zvksSpecIdFftReal_32f;
      spec->scaleForward = spec->scaleInverse = 1;
      break;
    case zvksFftDivFwdByN:
    case zvksFftDivInvByN:
      // Only one direction gets its scale flag. N is a power of two, so both its float value and
      // the reciprocal are exact.
      spec->factor = 1.0f / static_cast<float>(n);
      spec->id = zvksSpecIdFftReal_32f;
      (flag == zvksFftDivFwdByN ? spec->scaleForward : spec->scaleInverse) = 1;
      break;
    default:
      spec->id = 0;
      return zvksStsFlagErr;
  }
  if (order <= 4) {
    *specOut = spec;
    return zvksStsOk;
  }
  const float* sine = zvksFftSinTable1024_32f;
  int sineOrder = kStaticSineOrder;
  if (order > kStaticSineOrder) {
    if (initBuffer == nullptr) return zvksStsNullPointerErr;
    // Order 11 needs 512 + 1 floats, 2052 bytes rounded to 2080, plus 32 for this alignment. The
    // table is used only during the init.
    float* built = reinterpret_cast<float*>(alignUp(initBuffer, 32));
    ZVKS_VARIANT(ownzvksFftInitSinTable_32f)(order, built);
    sine = built;
    sineOrder = order;
  }
  uint8_t* const behindHeader = reinterpret_cast<uint8_t*>(spec + 1);
  // This start holds for orders without complex tables; otherwise the plan builders below replace
  // it with the end of their tables.
  uint8_t* next = alignUp(behindHeader, 32);
  if (order >= kRealFft32f.complexTablesFromOrder) {
    const int m = order - 1;
    auto* bitRev = reinterpret_cast<int32_t*>(behindHeader);
    spec->bitRevTable = bitRev;
    if (m <= kRealFft32f.directToComplexOrder) {
      uint8_t* t = buildBitRevTable(m, bitRev);
      spec->twiddles = reinterpret_cast<const float*>(t);
      next = buildComplexTwiddles(m, sine, sineOrder, t);
      // Must equal the work size that the query reports before its alignment room. The other two
      // plans receive the spec and record their work bytes themselves.
      spec->workBytes = r32(8 * (int64_t{1} << m));
    } else if (usesSub8Plan(m)) {
      next = ownzvksFftInitPlanMT_32fc(spec, m, sine, sineOrder, behindHeader);
    } else {
      next = ZVKS_VARIANT(ownzvksFftInitPlanLarge_32fc)(spec, m, sine, sineOrder, behindHeader);
    }
  }
  spec->forwardSplitTwiddles = reinterpret_cast<const float*>(next);
  // The forward table comes first and its end is the start of the inverse one, which closes the
  // block.
  uint8_t* t = ZVKS_VARIANT(ownzvksFftInitTwiddlesRealFwd_32f)(order, sine, sineOrder, next);
  spec->inverseSplitTwiddles = reinterpret_cast<const float*>(t);
  ZVKS_VARIANT(ownzvksFftInitTwiddlesRealInv_32f)(order, sine, sineOrder, t);
  *specOut = spec;
  return zvksStsOk;
}
