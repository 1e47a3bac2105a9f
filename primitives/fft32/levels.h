// levels.h: what differs between the levels of the single-precision real FFT, as one record per level.
#pragma once

#include "common/variant.h"

namespace ZVKS_NS {

struct RealFftLevel32f {
  int complexTablesFromOrder;  // real order from which the spec carries complex tables
  int directToComplexOrder;    // last complex order of the mid-order and block kernels' tables
  int sub8FromComplexOrder;    // first complex order of the decimation-by-8 plan (0: none)
  int largeFromComplexOrder;   // first complex order of the large plan
  int twoLevelSplitFromOrder;  // real order from which the split twiddles take the two-level form
  bool splitPairs;             // split twiddle groups as (re, im) pairs instead of four re then four im
  int midOrderToComplexOrder;  // last complex order of the mid-order kernel
  int blockAtComplexOrder;     // complex order that the bit reversal and the block kernel serve (0: none)
  int lastComplexRowOrder;     // last real order served by the complex fixed-size kernels
};

template <Level L>
constexpr RealFftLevel32f realFftLevel32f() {
  if constexpr (L == Level::u8)
    return {7, 12, 13, 18, 19, true, 12, 0, 6};
  else if constexpr (L == Level::n8)
    return {7, 15, 0, 16, 18, false, 14, 15, 6};
  else if constexpr (L == Level::y8)
    return {7, 12, 13, 18, 21, true, 12, 0, 6};
  else if constexpr (L == Level::e9)
    return {8, 18, 0, 19, 19, true, 18, 0, 7};
  else
    return {7, 16, 0, 17, 19, false, 15, 16, 6};
}

inline constexpr RealFftLevel32f kRealFft32f = realFftLevel32f<kLevel>();

}  // namespace ZVKS_NS
