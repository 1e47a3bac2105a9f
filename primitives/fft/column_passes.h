// column_passes.h: the radix passes of the large-order path on a tile of columns, and the tile mover.
//
// A tile holds C groups of R rows of W points in the split layout (runs of V points: V real parts, then V
// imaginary parts). Row r of a group holds the transform of residue rev(r); the twiddles of the W positions come
// expanded, V positions a block, and every group reads the same ones. The passes turn eighths sum-first with the
// nearest float to sqrt(1/2).
#pragma once

#include <cstdint>
#include <cstring>

#include "fft/butterfly.h"
#include "fft/passes.h"

namespace ZVKS_NS::fft {

inline constexpr float kHalfRoot32fNearest = 0.707106769f;

template <int V>
EighthConstants<float, V> columnEighth() {
  return {Io<float, V>::splat(kHalfRoot32fNearest), Io<float, V>::splat(-kHalfRoot32fNearest)};
}

// A radix-R pass of either direction (R = 4 with count > 1, or R = 8) in place on the tile of any precision.
template <Dir D, int R, typename T, int V>
const T* columnPass(T* tile, int64_t width, int64_t count, const T* twiddles, EighthConstants<T, V> eighth) {
  return radixPass<D, Eighth::sumThenMultiply, R>(tile, count * R * width, width, twiddles, SplitSink<T, V>{tile},
                                                  eighth);
}

// Radix-R pass (R = 4 with count > 1, or R = 8) in place on the tile, V lanes a run.
template <int R, int V>
void columnPass(float* tile, int64_t width, int64_t count, const float* twiddles) {
  radixPass<Dir::forward, Eighth::sumThenMultiply, R>(tile, count * R * width, width, twiddles,
                                                      SplitSink<float, V>{tile}, columnEighth<V>());
}

// The last radix-4 pass of a level: one group; twiddles (w1, w2) stored for the first half of the positions, the
// second half turned from them by e^(-i pi/4) (with r, sum first) and -i; the third twiddle enters as w1 w2
// through the grouping. The inverse direction uses the conjugates of the same twiddles.
template <Dir D, typename T, int V>
void lastColumnPass4(T* tile, int64_t width, const T* twiddles, Vec<T, V> r) {
  using L = Lanes<T, V>;
  using IoV = Io<T, V>;
  for (int64_t half = 0; half < 2; ++half) {
    for (int64_t u0 = 0; u0 < width / 2; u0 += V) {
      const T* block = twiddles + 4 * u0;
      L w1 = IoV::split(block), w2 = IoV::split(block + 2 * V);
      const int64_t u = u0 + half * (width / 2);
      L a[4];
      for (int k = 0; k < 4; ++k) a[k] = IoV::split(tile + 2 * (k * width + u));
      L y2, a3w2;
      if (half == 0) {
        y2 = twiddle<D>(a[1], w2);
        a3w2 = twiddle<D>(a[3], w2);
      } else {
        // Products with w2' = -i w2 (or its conjugate) formed directly.
        auto timesTurned = [&](const L& x) -> L {
          if constexpr (D == Dir::forward)
            return {x.re * w2.im + x.im * w2.re, x.im * w2.im - x.re * w2.re};
          else
            return {x.re * w2.im - x.im * w2.re, x.im * w2.im + x.re * w2.re};
        };
        y2 = timesTurned(a[1]);
        a3w2 = timesTurned(a[3]);
        w1 = {(w1.re + w1.im) * r, (w1.im - w1.re) * r};
      }
      const L s = twiddle<D>(a[2] + a3w2, w1), d = twiddle<D>(a[2] - a3w2, w1);
      const L e = a[0] + y2, f = a[0] - y2;
      IoV::storeSplit(tile + 2 * u, e + s);
      IoV::storeSplit(tile + 2 * (2 * width + u), e - s);
      IoV::storeSplit(tile + 2 * (width + u), addTurned<D>(f, d));
      IoV::storeSplit(tile + 2 * (3 * width + u), addCounterTurned<D>(f, d));
    }
  }
}

// The single-precision forward form.
template <int V>
void lastColumnPass4(float* tile, int64_t width, const float* twiddles) {
  lastColumnPass4<Dir::forward, float, V>(tile, width, twiddles, Io<float, V>::splat(kHalfRoot32fNearest));
}

// Copies `rows` rows of `cols` points (row stride `stride` points) between a strided array and a contiguous tile.
template <typename T>
void gatherTile(const T* src, T* tile, int64_t stride, int64_t rows, int64_t cols) {
  for (int64_t row = 0; row < rows; ++row)
    std::memcpy(tile + 2 * row * cols, src + 2 * row * stride, 2 * sizeof(T) * cols);
}
// The inverse move; `interleave` turns each run of V points of the split layout into interleaved pairs.
template <int V, typename T>
void scatterTile(T* dst, const T* tile, int64_t stride, int64_t rows, int64_t cols, bool interleave) {
  for (int64_t row = 0; row < rows; ++row) {
    if (!interleave) {
      std::memcpy(dst + 2 * row * stride, tile + 2 * row * cols, 2 * sizeof(T) * cols);
      continue;
    }
    for (int64_t c = 0; c < cols; c += V)
      Io<T, V>::storeInterleaved(dst + 2 * (row * stride + c), Io<T, V>::split(tile + 2 * (row * cols + c)));
  }
}

// Split-format tiles: `rows` rows of `cols` points (a multiple of the lane count) between separate real and
// imaginary arrays, row stride `stride` elements, and a contiguous tile in the split layout of one vector's lanes.
// The arrays' other elements are not touched.
template <typename T>
void gatherReImTile(const T* re, const T* im, T* tile, int64_t stride, int64_t rows, int64_t cols) {
  constexpr int W = kLanes<T>;
  for (int64_t row = 0; row < rows; ++row) {
    const ReImSource<T, W> from{re + row * stride, im + row * stride};
    for (int64_t c = 0; c < cols; c += W) Io<T, W>::storeSplit(tile + 2 * (row * cols + c), from(c));
  }
}
template <typename T>
void scatterReImTile(T* re, T* im, const T* tile, int64_t stride, int64_t rows, int64_t cols) {
  constexpr int W = kLanes<T>;
  for (int64_t row = 0; row < rows; ++row) {
    const ReImSink<T> to{re + row * stride, im + row * stride};
    for (int64_t c = 0; c < cols; c += W) to(c, Io<T, W>::split(tile + 2 * (row * cols + c)));
  }
}

}  // namespace ZVKS_NS::fft
