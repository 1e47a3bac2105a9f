// tiles_test.cpp: the split-format tile moves of both precisions against the layout's formula.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fft32/internal.h"
#include "fftsplit/internal.h"
#include "support/guarded.h"

namespace {

using zvks_test::Guarded;

struct Shape {
  int rows, cols;
  int64_t stride;
};
// One step a row, a single row, a contiguous tile, an odd stride (rows alternately aligned), a wide tile.
const Shape kShapes[] = {{3, 4, 4}, {1, 8, 8}, {2, 12, 20}, {5, 16, 17}, {4, 32, 40}};

// Element (row, c) of the work area in runs of W points: W real parts, then their W imaginary parts.
template <int W>
size_t workIndex(int row, int c, int cols) {
  return 2 * static_cast<size_t>(cols) * row + 2 * W * (c / W) + c % W;
}

template <typename T, int W, typename Gather, typename Scatter>
void checkTileMoves(Gather gather, Scatter scatter) {
  for (const Shape& s : kShapes)
    for (size_t offset : {size_t{0}, sizeof(T)}) {
      SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols << " stride " << s.stride << " offset " << offset);
      const size_t span = static_cast<size_t>(s.stride) * (s.rows - 1) + s.cols;
      std::vector<T> re(span), im(span);
      for (size_t k = 0; k < span; ++k) re[k] = static_cast<T>(k) + T(0.25), im[k] = -static_cast<T>(k) - T(0.5);
      const Guarded<T> srcRe(re, offset), srcIm(im, 2 * offset);
      Guarded<T> work(2 * static_cast<size_t>(s.rows) * s.cols, 0);
      gather(srcRe.data(), srcIm.data(), work.data(), s.stride, s.rows, s.cols);
      for (int row = 0; row < s.rows; ++row)
        for (int c = 0; c < s.cols; ++c) {
          const size_t at = workIndex<W>(row, c, s.cols), from = static_cast<size_t>(row) * s.stride + c;
          ASSERT_EQ(work.at(at), re[from]) << row << " " << c;
          ASSERT_EQ(work.at(at + W), im[from]) << row << " " << c;
        }
      EXPECT_TRUE(work.guardsIntact());
      // Back into arrays that hold a mark: the tile returns, every other element keeps the mark.
      const T kMark = T(-1234.5);
      Guarded<T> dstRe(std::vector<T>(span, kMark), 2 * offset), dstIm(std::vector<T>(span, kMark), offset);
      scatter(dstRe.data(), dstIm.data(), work.data(), s.stride, s.rows, s.cols);
      for (size_t k = 0; k < span; ++k) {
        const bool inTile = static_cast<int64_t>(k % s.stride) < s.cols;
        EXPECT_EQ(dstRe.at(k), inTile ? re[k] : kMark) << k;
        EXPECT_EQ(dstIm.at(k), inTile ? im[k] : kMark) << k;
      }
      EXPECT_TRUE(dstRe.guardsIntact() && dstIm.guardsIntact());
    }
}

TEST(SplitTiles, DoublesMoveInRunsOfTwoPoints) {
  using Gather = void(const double*, const double*, double*, int64_t, int, int);
  using Scatter = void(double*, double*, const double*, int64_t, int, int);
  const struct {
    Gather* gather;
    Scatter* scatter;
  } levels[] = {{base_ownzvksFftBlockGather_64f_ReIm, base_ownzvksFftBlockScatter_64f_ReIm},
                {u8_ownzvksFftBlockGather_64f_ReIm, u8_ownzvksFftBlockScatter_64f_ReIm},
                {y8_ownzvksFftBlockGather_64f_ReIm, y8_ownzvksFftBlockScatter_64f_ReIm}};
  for (const auto& l : levels) checkTileMoves<double, 2>(l.gather, l.scatter);
}

// The single-precision moves are the same template at four points a run.
TEST(SplitTiles, FloatsMoveInRunsOfFourPoints) {
  checkTileMoves<float, 4>(
      [](const float* re, const float* im, float* work, int64_t stride, int rows, int cols) {
        base_ownzvksFftBlockGather_32f_ReIm(re, im, work, static_cast<int>(stride), rows, cols);
      },
      [](float* re, float* im, const float* work, int64_t stride, int rows, int cols) {
        base_ownzvksFftBlockScatter_32f_ReIm(re, im, work, static_cast<int>(stride), rows, cols);
      });
}

}  // namespace
