// real_spec.cpp: the inner double real-FFT spec of this level: its size query and its init.
#include <cmath>

#include "common/memory.h"
#include "core/zero_copy_fill.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft64/internal.h"
#include "fft64/levels.h"

namespace ZVKS_NS {
namespace {

constexpr int kStaticSineOrder = 10;
constexpr int kHeaderSpecBytes = 168;    // header with its alignment room: the whole spec of the smallest orders
constexpr int kSpecOverheadBytes = 192;  // header, its alignment room and the step to the first 32-byte boundary
// Orders whose transforms this build serves: the fixed-size real kernels, the fixed-size complex kernels with the
// split step, the mid-order road and the large plan.
constexpr int kLastServedOrder = kRealFft64f.midToOrder;
// The n8 level's mid-order kernels need no work area, and its large plan none at the unsplit order.
constexpr bool kMidOrderWork = kLevel != zvks::Level::n8;

bool large(int order) { return order >= kLargeFromOrder64f; }
bool sub8(int order) { return order > kRealFft64f.midToOrder && order <= kRealFft64f.sub8ToOrder; }

constexpr int r32(int64_t bytes) { return static_cast<int>((bytes + 31) & ~int64_t{31}); }

// The reserves that the size query adds for each builder: what it writes, with room for its start's alignment.
constexpr int bitRevReserve(int64_t n) { return static_cast<int>((4 * (n / 4 + 1) + 35) & ~int64_t{31}); }
constexpr int complexTwiddleReserve(int64_t n) { return static_cast<int>((16 * n + 47) & ~int64_t{31}); }
constexpr int sineTableReserve(int64_t bigN) { return static_cast<int>((8 * (bigN / 4) + 39) & ~int64_t{31}); }

bool validFlag(int flag) {
  return flag == zvksFftNoDiv || flag == zvksFftDivBySqrtN || flag == zvksFftDivFwdByN || flag == zvksFftDivInvByN;
}

bool served(int order) {
  return order <= kRealFft64f.lastFixedRealOrder || (order >= kRealFft64f.midFromOrder && order <= kLastServedOrder) ||
         (order >= kRealFft64f.splitFromOrder && order < kRealFft64f.midFromOrder) || sub8(order) || large(order);
}

// Bytes of one split twiddle table of a real order.
int splitTableBytes(int order) {
  const int64_t n = int64_t{1} << order;
  if (order >= kRealFft64f.twoLevelSplitFromOrder) return static_cast<int>((16 * (n / 2048) + 8223) & ~int64_t{31});
  return static_cast<int>((16 * (n / 4) + 31) & ~int64_t{31});
}

// This level's complex twiddles: the u8 and y8 levels share one builder.
uint8_t* buildComplexTwiddles(int order, const double* sine, int sineOrder, uint8_t* dst) {
  if constexpr (kLevel == zvks::Level::u8 || kLevel == zvks::Level::y8)
    return ownzvksFftInitTwiddles_64fc(order, sine, sineOrder, dst);
  else
    return ZVKS_VARIANT(ownzvksFftInitTwiddles_64fc)(order, sine, sineOrder, dst);
}

// This level's bit reversal ahead of the mid-order kernels: the n8 level's swap list, else the table.
uint8_t* buildBitReversal(int order, int32_t* dst) {
  if constexpr (kLevel == zvks::Level::n8)
    return n8_ownzvksFftInitBitRevSwap(order, dst);
  else
    return ownzvksFftInitBitRevTable(order, dst);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftGetSizeReal_64f)(int order, int flag, int /*hint*/, int* pSpecSize,
                                                              int* pInitSize, int* pWorkSize) {
  if (order < 0 || order > 30) return zvksStsOrderErr;
  if (pSpecSize == nullptr || pInitSize == nullptr || pWorkSize == nullptr) return zvksStsNullPointerErr;
  if (!validFlag(flag)) return zvksStsFlagErr;
  if (order > kRealFft64f.maxOrder || !served(order)) return zvksStsOrderErr;
  if (order <= kRealFft64f.lastFixedRealOrder) {
    *pSpecSize = kHeaderSpecBytes;
    *pInitSize = 0;
    *pWorkSize = 0;
    return zvksStsOk;
  }
  const int64_t n = int64_t{1} << (order - 1), bigN = 2 * n;
  if (order < kRealFft64f.midFromOrder) {
    *pSpecSize = 2 * splitTableBytes(order) + kSpecOverheadBytes;
    *pInitSize = 0;
    *pWorkSize = 0;
    return zvksStsOk;
  }
  *pInitSize = order > kStaticSineOrder ? sineTableReserve(bigN) + 32 : 0;
  if (large(order)) {
    int plan = 0, init = 0, work = 0;
    ZVKS_VARIANT(ownzvksFftGetSizePlanLarge_64fc)(order - 1, &plan, &init, &work);
    *pSpecSize = plan + 2 * splitTableBytes(order) + kSpecOverheadBytes;
    *pWorkSize = work > 0 ? work + 32 : 0;
    return zvksStsOk;
  }
  if (sub8(order)) {
    int plan = 0, init = 0, work = 0;
    ownzvksFftGetSizePlanMT_64fc(order - 1, &plan, &init, &work);
    *pSpecSize = bitRevReserve(n) + plan + 2 * splitTableBytes(order) + kSpecOverheadBytes;
    *pWorkSize = work + 32;
    return zvksStsOk;
  }
  *pSpecSize = bitRevReserve(n) + complexTwiddleReserve(n) + 2 * splitTableBytes(order) + kSpecOverheadBytes;
  *pWorkSize = kMidOrderWork ? r32(16 * n) + 32 : 0;
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftInitReal_64f)(ZvksFftSpecReal_64f** ppSpec, int order, int flag, int hint,
                                                           uint8_t* pSpecBuffer, uint8_t* pInitBuffer) {
  if (ppSpec == nullptr) return zvksStsNullPointerErr;
  if (order < 0 || order > kRealFft64f.maxOrder || !served(order)) return zvksStsOrderErr;
  if (pSpecBuffer == nullptr) return zvksStsNullPointerErr;
  auto* spec = reinterpret_cast<ZvksFftSpecReal_64f*>(alignUp(pSpecBuffer, 32));
  ZVKS_VARIANT(zvksZero_8u)(reinterpret_cast<uint8_t*>(spec), sizeof(ZvksFftSpecReal_64f));
  spec->order = order;
  spec->hint = hint;
  spec->reserved = 0;
  const double bigN = static_cast<double>(int64_t{1} << order);
  switch (flag) {
    case zvksFftNoDiv:
      spec->specId = zvksSpecIdFftReal_64f;
      break;
    case zvksFftDivBySqrtN:
      spec->specId = zvksSpecIdFftReal_64f;
      spec->factor = 1.0 / std::sqrt(bigN);
      spec->scaleForward = spec->scaleInverse = 1;
      break;
    case zvksFftDivFwdByN:
    case zvksFftDivInvByN:
      spec->specId = zvksSpecIdFftReal_64f;
      spec->factor = 1.0 / bigN;
      (flag == zvksFftDivFwdByN ? spec->scaleForward : spec->scaleInverse) = 1;
      break;
    default:
      spec->specId = 0;
      return zvksStsFlagErr;
  }
  if (order <= kRealFft64f.lastFixedRealOrder) {
    *ppSpec = spec;
    return zvksStsOk;
  }
  const double* sine = zvksFftSinTable1024_64f;
  int sineOrder = kStaticSineOrder;
  if (order > kStaticSineOrder) {
    if (pInitBuffer == nullptr) return zvksStsNullPointerErr;
    auto* built = reinterpret_cast<double*>(alignUp(pInitBuffer, 32));
    ZVKS_VARIANT(ownzvksFftInitSinTable_64f)(order, built);
    sine = built;
    sineOrder = order;
  }
  if (order < kRealFft64f.midFromOrder) {
    uint8_t* next = alignUp(reinterpret_cast<uint8_t*>(spec + 1), 32);
    spec->pSplitFwd = reinterpret_cast<const double*>(next);
    next = ZVKS_VARIANT(ownzvksFftInitTwiddlesRealFwd_64f)(order, sine, sineOrder, next);
    spec->pSplitInv = reinterpret_cast<const double*>(next);
    ZVKS_VARIANT(ownzvksFftInitTwiddlesRealInv_64f)(order, sine, sineOrder, next);
    *ppSpec = spec;
    return zvksStsOk;
  }
  const int m = order - 1;
  auto* bitRev = reinterpret_cast<int32_t*>(spec + 1);
  uint8_t* next;
  if (large(order)) {
    const size_t sineBytes = 8 * ((size_t{1} << order) / 4 + 1);
    next = ZVKS_VARIANT(ownzvksFftInitPlanLarge_64fc)(spec, m, sine, sineOrder, reinterpret_cast<uint8_t*>(bitRev),
                                                      alignUp(pInitBuffer, 32) + sineBytes);
  } else if (sub8(order)) {
    next = ownzvksFftInitPlanMT_64fc(spec, m, sine, sineOrder, reinterpret_cast<uint8_t*>(bitRev));
  } else {
    spec->pBitRev = bitRev;
    next = buildBitReversal(m, bitRev);
    spec->pTwiddles = reinterpret_cast<const double*>(next);
    next = buildComplexTwiddles(m, sine, sineOrder, next);
    spec->workBytes = kMidOrderWork ? r32(16 * (int64_t{1} << m)) : 0;
  }
  spec->pSplitFwd = reinterpret_cast<const double*>(next);
  next = ZVKS_VARIANT(ownzvksFftInitTwiddlesRealFwd_64f)(order, sine, sineOrder, next);
  spec->pSplitInv = reinterpret_cast<const double*>(next);
  ZVKS_VARIANT(ownzvksFftInitTwiddlesRealInv_64f)(order, sine, sineOrder, next);
  *ppSpec = spec;
  return zvksStsOk;
}
