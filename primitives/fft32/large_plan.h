/* large_plan.h: the plans of the large-order and decimation-by-8 complex paths. Valid C.
 *
 * The builders write into the spec block from `planArea` (the address in the spec's bitRevTable) and return the
 * first 32-byte boundary behind the plan; the size queries report plan, init and work bytes for the same walk. */
#ifndef ZVKS_FFT32_LARGE_PLAN_H
#define ZVKS_FFT32_LARGE_PLAN_H

#include <stdint.h>

#include "common/variant.h"
#include "fft32/spec.h"

/* The large-order plan of complex order m: bit-reversal table (two-level from the level's threshold), leaf
 * twiddles (`twiddles`), column-pass twiddles per recursion level (`levelTables`, level 0 first), `workBytes`. */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitPlanLarge_32fc,
             (ZvksFftSpecReal_32f * spec, int order, const float* sine, int sineOrder, uint8_t* planArea));
ZVKS_DECLARE(uint8_t*, ownzvksFftInitPlanLevel_32fc,
             (ZvksFftSpecReal_32f * spec, int order, const float* sine, int sineOrder, int level, uint8_t* dst));
ZVKS_DECLARE(void, ownzvksFftGetSizePlanLarge_32fc, (int order, int* planBytes, int* initBytes, int* workBytes));
ZVKS_DECLARE(void, ownzvksFftGetSizePlanLevel_32fc, (int order, int* planBytes, int* initBytes, int* workBytes));
/* The two-level bit-reversal table of complex order `order` with tiles of 2^k x 2^k points: the block table,
 * then the swap-pair list of order 2k. */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitBitRevTwoLevel, (int order, int k, int32_t* dst));
/* The swap-pair list of the bit reversal of an order (the integer path's builder). */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitBitRevSwap, (int order, int32_t* list));

/* The decimation-by-8 plan of complex order c (slots 2 and 4): bit-reversal table and twiddles of order c - 3,
 * the final radix-8 twiddles, workBytes = 8 * 2^c, threads = min(library thread count, 2). */
ZVKS_EXTERN_C uint8_t* ownzvksFftInitPlanMT_32fc(ZvksFftSpecReal_32f* spec, int order, const float* sine, int sineOrder,
                                                 uint8_t* planArea);
ZVKS_EXTERN_C void ownzvksFftGetSizePlanMT_32fc(int order, int* specBytes, int* initBytes, int* workBytes);

/* Split bits and tile order of a level of complex order m, for this level's large plan and its driver. */
#ifdef __cplusplus
namespace ZVKS_NS {
struct LargeLevelShape {
  int split;
  int tileOrder;
};
struct LargePlanLevel32f {
  int twoLevelFromOrder;  // first complex order with a two-level bit-reversal table
  int tileBitsK;          // tiles of 2^k x 2^k points in the blocked bit reversal
  int workFloor;          // work bytes of the blocked bit reversal
  int leafLimit;          // largest leaf order, computed by the block kernel
  int lanes;              // V: lanes of a column-pass twiddle block
};
template <Level L>
constexpr LargePlanLevel32f largePlanLevel32f() {
  if constexpr (L == Level::n8)
    return {17, 5, 16384, 15, 4};
  else if constexpr (L == Level::u8 || L == Level::y8)
    return {19, 6, 65536, 17, 4};
  else if constexpr (L == Level::e9)
    return {19, 6, 65536, 18, 8};
  else
    return {20, 6, 65536, 16, 4};
}
template <Level L>
constexpr LargeLevelShape largeLevelShape(int m) {
  if constexpr (L == Level::n8) {
    if (m <= 18) return {4, 10};
    if (m <= 20) return {6, 14};
    return {8, 14};
  } else if constexpr (L == Level::u8 || L == Level::y8) {
    if (m <= 19) return {4, 10};
    return {8, 14};
  } else if constexpr (L == Level::e9) {
    if (m <= 22) return {4, 10};
    return {8, 14};
  } else {
    if (m <= 17) return {4, 9};
    if (m <= 20) return {4, 10};
    if (m == 21) return {6, 13};
    return {8, 15};
  }
}
}  // namespace ZVKS_NS
#endif

#endif
