// levels.h: what differs between the levels of the double-precision real FFT, as one record per level.
#pragma once

#include "common/variant.h"

// 1 in the n8 build, else 0. The n8 level's complex chain is a design of its own, some of its routines with other
// arguments than the other levels' copies: the shared sources leave those copies out of the n8 build, and the n8
// sources compile to nothing elsewhere.
#define ZVKS_FFT64_LEVEL_n8 1
#define ZVKS_FFT64_N8 ZVKS_CAT(ZVKS_FFT64_LEVEL_, ZVKS_LEVEL)

namespace ZVKS_NS {

struct RealFftLevel64f {
  int maxOrder;                // largest real order the inner spec accepts
  int lastFixedRealOrder;      // last real order served by a fixed-size real kernel
  int splitFromOrder;          // first real order with split twiddles
  int midFromOrder;            // first real order of the mid-order complex kernels
  int midToOrder;              // last real order of the mid-order complex kernels
  int sub8ToOrder;             // last real order of the decimation-by-8 path (0: none), right after the mid orders
  int twoLevelSplitFromOrder;  // real order from which the split twiddles take the two-level form
};

template <Level L>
constexpr RealFftLevel64f realFftLevel64f() {
  if constexpr (L == Level::u8)
    return {28, 5, 6, 7, 12, 17, 17};
  else if constexpr (L == Level::n8)
    return {27, 5, 6, 7, 13, 0, 18};
  else if constexpr (L == Level::y8)
    return {28, 5, 6, 7, 12, 17, 19};
  else if constexpr (L == Level::e9)
    return {28, 4, 5, 8, 18, 0, 17};
  else
    return {28, 5, 6, 7, 15, 0, 18};
}

inline constexpr RealFftLevel64f kRealFft64f = realFftLevel64f<kLevel>();

// The first real order of the large plan.
inline constexpr int kLargeFromOrder64f =
    (kRealFft64f.sub8ToOrder != 0 ? kRealFft64f.sub8ToOrder : kRealFft64f.midToOrder) + 1;

}  // namespace ZVKS_NS
