// large_plan.h: the split of the large-order complex transforms of this level, shared by the plan builder, its
// size query and the drivers, so that the tables always match the passes that read them.
#pragma once

#include "common/variant.h"

namespace ZVKS_NS {

struct LargePlan64fc {
  int split[31];        // zvksFftSplitOrder_64fc: bits done by the column passes, by complex order
  int tile[31];         // zvksFftTileOrder_64fc: points of one column group, as a power of two
  int bottomMaxOrder;   // blocks up to this order go to the block kernel, larger ones recurse
  int twoLevelFrom;     // complex order from which the bit reversal is tiled
  int tileBits;         // tiles of 2^tileBits x 2^tileBits points in the tiled bit reversal
  int minimumWork;      // work bytes at least, from twoLevelFrom on
  int copyThenInPlace;  // below twoLevelFrom, out of place from this order copies first, then reverses in place
  int directTilesUpTo;  // tiled and out of place up to this order: tiles go straight from the source, no copy
  int copyChunkBytes;   // the byte copy of an out-of-place tiled reversal, in calls of this many bytes
  int recordColumns;    // columns of one level-twiddle record: the pair- or the quad-split layout
};

constexpr LargePlan64fc largePlan64fc(Level L) {
  LargePlan64fc p{};
  p.directTilesUpTo = 0;
  p.copyChunkBytes = 0x800000;
  p.recordColumns = 2;
  if (L == Level::e9) {
    // Blocks of up to 2^17 points; 32-point column groups at every order.
    for (int m = 18; m <= 30; ++m) {
      p.split[m] = m <= 21 ? 4 : 8;
      p.tile[m] = m <= 21 ? 9 : 13;
    }
    p.bottomMaxOrder = 17;
    p.twoLevelFrom = 18;
    p.tileBits = 5;
    p.minimumWork = 0x8000;
    p.copyThenInPlace = 99;
    p.directTilesUpTo = 22;
    p.copyChunkBytes = 0x8000000;
    p.recordColumns = 4;
  } else if (L == Level::u8 || L == Level::y8) {
    for (int m = 17; m <= 30; ++m) {
      p.split[m] = m <= 19 ? 6 : m == 20 ? 7 : 8;
      p.tile[m] = m <= 19 ? 10 : m == 20 ? 11 : 13;
      if (L == Level::y8 && m >= 19) {
        p.split[m] = 8;
        p.tile[m] = 13;
      }
    }
    p.bottomMaxOrder = 16;
    p.twoLevelFrom = 18;
    p.tileBits = 5;
    p.minimumWork = 0x8000;
    p.copyThenInPlace = 99;
  } else {
    for (int m = 15; m <= 30; ++m) {
      p.split[m] = m <= 18 ? 4 : m <= 20 ? 6 : 8;
      p.tile[m] = m == 15 ? 8 : m <= 18 ? 10 : m <= 20 ? 13 : 14;
    }
    p.bottomMaxOrder = 14;
    p.twoLevelFrom = 19;
    p.tileBits = 6;
    p.minimumWork = 0x20000;
    p.copyThenInPlace = 17;
  }
  return p;
}

inline constexpr LargePlan64fc kLargePlan64fc = largePlan64fc(kLevel);

}  // namespace ZVKS_NS
