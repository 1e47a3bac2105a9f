// outer_passes.h: radix-2 passes on interleaved data that join neighbouring blocks of transforms into longer ones.
//
// A pass on block length S joins every pair of neighbouring blocks: position k of the pair takes W_2S^k from the
// table of W_N^k (k < N/4); positions of the second half take -i (inverse +i) times that, formed within the
// products. Positions go in strips across all block pairs of a pass.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"
#include "fft/lanes.h"

namespace ZVKS_NS::outer {

template <fft::Dir D>
void passes(double* data, int64_t n, int64_t blockLength, const double* twiddles, int64_t stripDoubles) {
  auto at = [data](int64_t i, int part) { return load<double>(data + 2 * i + part); };
  // a +- t at positions i and i + s.
  auto join = [data, at](int64_t i, int64_t s, double tre, double tim) {
    const double are = at(i, 0), aim = at(i, 1);
    store<double>(data + 2 * i, are + tre);
    store<double>(data + 2 * i + 1, aim + tim);
    store<double>(data + 2 * (i + s), are - tre);
    store<double>(data + 2 * (i + s) + 1, aim - tim);
  };
  for (int64_t s = blockLength; 2 * s <= n; s *= 2) {
    const int64_t half = s / 2, stride = n / (2 * s);
    // A strip never reaches past the first half of a block.
    const int64_t strip = std::max<int64_t>(1, std::min(stripDoubles / 2, half));
    for (int64_t k0 = 0; k0 < half; k0 += strip) {
      const int64_t k1 = std::min(k0 + strip, half);
      for (int64_t g = 0; g < n; g += 2 * s) {
        for (int64_t k = k0; k < k1; ++k) {
          const double wre = load<double>(twiddles + 2 * k * stride), wim = load<double>(twiddles + 2 * k * stride + 1);
          const double bre = at(g + k + s, 0), bim = at(g + k + s, 1);
          if constexpr (D == fft::Dir::forward)
            join(g + k, s, bre * wre - bim * wim, bre * wim + bim * wre);
          else
            join(g + k, s, bre * wre + bim * wim, bim * wre - bre * wim);
        }
        for (int64_t k = k0; k < k1; ++k) {
          const double wre = load<double>(twiddles + 2 * k * stride), wim = load<double>(twiddles + 2 * k * stride + 1);
          const int64_t i = g + k + half;
          const double bre = at(i + s, 0), bim = at(i + s, 1);
          if constexpr (D == fft::Dir::forward)
            join(i, s, bre * wim + bim * wre, bim * wim - bre * wre);
          else
            join(i, s, bre * wim - bim * wre, bim * wim + bre * wre);
        }
      }
    }
  }
}

}  // namespace ZVKS_NS::outer
