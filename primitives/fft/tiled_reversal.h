// tiled_reversal.h: the bit reversal of the large path, one walk for both precisions.
//
// Below the tiled order one table-driven permutation does it, in place or out of place. From that order on, the
// array is cut into tiles of 2^b x 2^b points (rows n / 2^b apart, tile i starting at point 2^b i): each tile and
// its partner tile table[i] are gathered into the work tiles, permuted there by the swap list behind the table,
// and scattered into each other's places.
#pragma once

#include <cstdint>

#include "common/variant.h"

namespace ZVKS_NS::fft {

struct ReversalShape {
  int tiledFrom;        // order from which the reversal goes by tiles
  int copyFirstFrom;    // below tiledFrom, out of place from this order copies first, then permutes in place
  int directTilesUpTo;  // tiled and out of place up to this order: each tile straight from the source, no copy
  int tileBits;         // tiles of 2^tileBits x 2^tileBits points
};

// A family's kernels on its element type E: the table-driven permutations, a copy of n points, and the tile
// movers (rows, columns and, for the scatter, a layout flag of 0).
template <typename E>
struct ReversalKernels {
  void (*permute)(const E* src, E* dst, int64_t n, const int32_t* table);
  void (*permuteInPlace)(E* data, int64_t n, const int32_t* table);
  void (*copy)(const E* src, E* dst, int64_t n);
  void (*gather)(const E* from, E* tile, int stride, int rows, int cols);
  void (*swap)(E* tile, int64_t points, const int32_t* swapList);
  void (*scatter)(E* to, const E* tile, int stride, int rows, int cols, int flag);
};

// work holds two tiles.
template <typename E>
void reverseLarge(const ReversalKernels<E>& k, const E* src, E* dst, int order, const int32_t* table,
                  ReversalShape shape, E* work) {
  const int64_t n = int64_t{1} << order;
  if (order < shape.tiledFrom) {
    if (src == dst) {
      k.permuteInPlace(dst, n, table);
    } else if (order >= shape.copyFirstFrom) {
      k.copy(src, dst, n);
      k.permuteInPlace(dst, n, table);
    } else {
      k.permute(src, dst, n, table);
    }
    return;
  }
  const int side = 1 << shape.tileBits;
  const int64_t points = int64_t{side} * side, tiles = n / points;
  const int32_t* swapList = table + tiles;
  const int stride = static_cast<int>(n >> shape.tileBits);
  E* first = work;
  E* second = work + points;
  const auto reverseTile = [&](const E* from, E* tile) {
    k.gather(from, tile, stride, side, side);
    k.swap(tile, points, swapList);
  };
  if (src != dst && order <= shape.directTilesUpTo) {
    // The source is only read.
    for (int64_t i = 0; i < tiles; ++i) {
      reverseTile(src + table[i], first);
      k.scatter(dst + side * i, first, stride, side, side, 0);
    }
    return;
  }
  if (src != dst) k.copy(src, dst, n);
  for (int64_t i = 0; i < tiles; ++i) {
    const int64_t self = side * i, partner = table[i];
    if (self > partner) continue;
    reverseTile(dst + self, first);
    if (self < partner) {
      reverseTile(dst + partner, second);
      k.scatter(dst + partner, first, stride, side, side, 0);
      k.scatter(dst + self, second, stride, side, side, 0);
    } else {
      k.scatter(dst + self, first, stride, side, side, 0);
    }
  }
}

}  // namespace ZVKS_NS::fft
