// large_driver.cpp: this level's large-order complex transforms, their recursive step, the block kernels, the
// column passes and the tile movers.
//
// The destination receives the source in bit-reversed order and is cut into 2^s blocks, which the block kernel
// (or one more level of this scheme) transforms into the pair-split layout, scaled block by block when asked; the
// blocks are then combined column group by column group in the work buffer.
#include <cstring>

#include "common/memory.h"
#include "fft/column_passes.h"
#include "fft/mid_order_64fc.h"
#include "fft/quad_64fc.h"
#include "fft/tiled_reversal.h"
#include "fft32/internal.h"
#include "fft64/internal.h"
#include "fft64/large_plan.h"
#include "fft64/levels.h"

namespace ZVKS_NS {
namespace {

// This is the same compile-time plan that the table builder reads. The pass order and twiddle
// strides below must therefore change together with the builder's, or the passes read the wrong
// records.
constexpr LargePlan64fc kPlan = kLargePlan64fc;
// The copy kernel takes its length as an int, while a transform of order 30 has 2^34 bytes, so
// long copies are cut into pieces that fit.
constexpr int64_t kCopyChunkBytes = kPlan.copyChunkBytes;
// The AVX level keeps its blocks and column groups in the quad-split layout, the others in the pair-split one.
constexpr int kLanes = kLevel == Level::e9 ? 4 : 2;

// sqrt(1/2) of the column passes: the nearest double (0x3FE6A09E667F3BCD).
constexpr double kHalfRootNearest = 0.70710678118654757;

double* doubles(Zvks64fc* p) { return reinterpret_cast<double*>(p); }
const double* doubles(const Zvks64fc* p) { return reinterpret_cast<const double*>(p); }

// Copies front to back in full chunks, with the remainder in the last call. With 0x800000-byte
// chunks, 2^20 points (16 MiB) take two calls. A count of zero makes no call.
void copyBytes(const void* src, void* dst, int64_t bytes) {
  for (int64_t done = 0; done < bytes; done += kCopyChunkBytes) {
    const int64_t chunk = bytes - done < kCopyChunkBytes ? bytes - done : kCopyChunkBytes;
    ZVKS_VARIANT(ownzvksFftCopy_8u)
    (static_cast<const uint8_t*>(src) + done, static_cast<uint8_t*>(dst) + done, static_cast<int>(chunk));
  }
}

void copyPoints(const Zvks64fc* src, Zvks64fc* dst, int64_t n) { copyBytes(src, dst, 16 * n); }

constexpr fft::ReversalKernels<Zvks64fc> kReversalKernels{ZVKS_VARIANT(ownzvksFftBitRev_64fc),
                                                          ZVKS_VARIANT(ownzvksFftBitRevInplace_64fc),
                                                          copyPoints,
                                                          ZVKS_VARIANT(ownzvksFftBlockGather_64fc),
                                                          ZVKS_VARIANT(ownzvksFftBitRevSwap_64fc),
                                                          ZVKS_VARIANT(ownzvksFftBlockScatter_64fc)};

// The table at pBitRev has one form below twoLevelFrom and a two-level form from there on. The
// builder switches at the same order, so the shape passed here has to come from the same plan.
void bitReverse(const ZvksFftSpecReal_64f* spec, const Zvks64fc* src, Zvks64fc* dst, int m, uint8_t* work) {
  fft::reverseLarge(
      kReversalKernels, src, dst, m, spec->pBitRev,
      fft::ReversalShape{kPlan.twoLevelFrom, kPlan.copyThenInPlace, kPlan.directTilesUpTo, kPlan.tileBits},
      reinterpret_cast<Zvks64fc*>(work));
}

// Flag 0 keeps the result in the split layout that the column passes read. Interleaving waits for
// the outermost scatter.
template <fft::Dir D>
void block(Zvks64fc* data, int64_t n, const double* twiddles, Zvks64fc* work) {
  if constexpr (D == fft::Dir::forward)
    ZVKS_VARIANT(ownzvks_cFftFwdBlock_64fc)(data, n, twiddles, work, 0);
  else
    ZVKS_VARIANT(ownzvks_cFftInvBlock_64fc)(data, n, twiddles, work, 0);
}

// Any radix other than 4 runs the radix-8 pass. The tile is passed twice because the kernels
// ignore their second pointer.
template <fft::Dir D>
void columnPass(int radix, Zvks64fc* tile, int64_t width, int groups, const double* twiddles) {
  const auto columns = static_cast<uint32_t>(width);
  if (radix == 4) {
    if constexpr (D == fft::Dir::forward)
      ZVKS_VARIANT(ownzvks_cFftFwdRadix4Pass_64fc)(tile, tile, columns, groups, twiddles);
    else
      ZVKS_VARIANT(ownzvks_cFftInvRadix4Pass_64fc)(tile, tile, columns, groups, twiddles);
  } else {
    if constexpr (D == fft::Dir::forward)
      ZVKS_VARIANT(ownzvks_cFftFwdRadix8Pass_64fc)(tile, tile, columns, groups, twiddles);
    else
      ZVKS_VARIANT(ownzvks_cFftInvRadix8Pass_64fc)(tile, tile, columns, groups, twiddles);
  }
}

// One level of order m on data already in bit-reversed order: the blocks, then the column groups.
template <fft::Dir D>
void level(const ZvksFftSpecReal_64f* spec, Zvks64fc* data, int m, int depth, uint8_t* work) {
  // The column passes do s bits and the blocks do the other m - s. At the base level, order 15 has
  // s = 4 and t = 8: 16 blocks of 2048 points, combined in 128 column groups of 16 columns, each
  // group a tile of 256 points.
  const int s = kPlan.split[m], t = kPlan.tile[m];
  const int64_t length = int64_t{1} << (m - s), blocks = int64_t{1} << s, width = int64_t{1} << (t - s);
  const bool scaled = (D == fft::Dir::forward ? spec->scaleForward : spec->scaleInverse) != 0;
  // The work area serves in turn as scratch for the block kernel, as work for the deeper level and
  // as the tile. These uses never overlap in time, so its size is the maximum of their needs and
  // not the sum.
  auto* tile = reinterpret_cast<Zvks64fc*>(work);
  for (int64_t b = 0; b < blocks; ++b) {
    Zvks64fc* blockData = data + b * length;
    // At u8, order 25 splits off 8 bits and leaves blocks of order 17, above the bottom limit of
    // 16. These recurse, split off 6 bits and end in blocks of order 11, the order for which
    // pTwiddles was built.
    if (m - s > kPlan.bottomMaxOrder) {
      if constexpr (D == fft::Dir::forward)
        ZVKS_VARIANT(ownzvks_cFftFwdRecursive_64fc)(spec, blockData, m - s, depth + 1, work);
      else
        ZVKS_VARIANT(ownzvks_cFftInvRecursive_64fc)(spec, blockData, m - s, depth + 1, work);
      // The deeper level has already scaled its own bottom blocks. Going on to the scaling below
      // would apply the factor twice.
      continue;
    }
    block<D>(blockData, length, spec->pTwiddles, tile);
    if (scaled) ZVKS_VARIANT(ownzvksMulCInplace_64f)(spec->factor, doubles(blockData), static_cast<int>(2 * length));
  }
  // The pointer is set once per level and runs on through all column groups, since the table is
  // stored group by group and, within a group, pass by pass. The groups must be visited in
  // ascending order and none skipped.
  const double* twiddles = spec->pLevelTwiddles[depth];
  for (int64_t c0 = 0; c0 < length; c0 += width) {
    ZVKS_VARIANT(ownzvksFftBlockGather_64fc)
    (data + c0, tile, static_cast<int>(length), static_cast<int>(blocks), static_cast<int>(width));
    int64_t w = width, groups = blocks;
    // Radix 4 is taken when 2, 4 or 6 bits remain, otherwise radix 8. So 8 bits run as 8, 8, 4,
    // then 7 bits as 8, 4, 4 and 6 bits as 4, 4, 4. The last pass is thus a radix-4 one, and the
    // table builder follows the same rule.
    for (int done = 0; done < s;) {
      const int left = s - done;
      const int radix = (left == 2 || left == 4 || left == 6) ? 4 : 8;
      groups /= radix;
      columnPass<D>(radix, tile, w, static_cast<int>(groups), twiddles);
      // A radix-8 pass stores 7 complex powers per column (14 doubles) and a radix-4 pass 3 (6
      // doubles). The last pass stores 2 powers for half of the columns, hence 2w. With s = 4 and
      // 16 columns, the steps are 96 and then 128 doubles. All groups of one pass share the same
      // records.
      twiddles += radix == 8 ? 14 * w : groups == 1 ? 2 * w : 6 * w;
      w *= radix;
      done += radix == 8 ? 3 : 2;
    }
    // Only depth 0 produces interleaved pairs. A deeper level must leave the split layout, because
    // its output is a block for the column passes of the level above.
    ZVKS_VARIANT(ownzvksFftBlockScatter_64fc)
    (data + c0, tile, static_cast<int>(length), static_cast<int>(blocks), static_cast<int>(width), depth == 0 ? 1 : 0);
  }
}

// One reversal of the whole order is enough for every depth, since each contiguous block of a
// bit-reversed sequence is itself a bit-reversed subsequence. After it, the source is no longer
// read and the work continues in dst.
template <fft::Dir D>
void large(const ZvksFftSpecReal_64f* spec, const Zvks64fc* src, Zvks64fc* dst, int m, uint8_t* work) {
  bitReverse(spec, src, dst, m, work);
  level<D>(spec, dst, m, 0, work);
}

template <fft::Dir D, int R>
void radixColumnPass(Zvks64fc* data, uint32_t columns, int groups, const double* twiddles) {
  if (groups < 1) return;
  const fft::EighthConstants<double, kLanes> eighth{fft::Io<double, kLanes>::splat(kHalfRootNearest),
                                                    fft::Io<double, kLanes>::splat(-kHalfRootNearest)};
  // The last radix-4 pass has a kernel of its own because its table is shorter, with two powers
  // over half of the columns. The general pass would read three powers per column and run past the
  // group's records.
  if (R == 4 && groups == 1) {
    fft::lastColumnPass4<D, double, kLanes>(doubles(data), columns, twiddles, eighth.r);
    return;
  }
  fft::columnPass<D, R>(doubles(data), columns, groups, twiddles, eighth);
}

// The e9 level needs the quad kernel so that its blocks match the four-lane column passes and
// scatter. The work pointer is passed on for data that is not suitably aligned.
template <fft::Dir D>
void blockKernel(Zvks64fc* data, int64_t n, const double* twiddles, Zvks64fc* work, int flag) {
  if constexpr (kLevel == Level::e9)
    fft::blockQuad64fc<D>(doubles(data), n, twiddles, doubles(work), flag == 1);
  else
    fft::block64fc<kLevel, D>(doubles(data), n, twiddles, doubles(work), flag == 1);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdBlock_64fc)(Zvks64fc* pData, int64_t n, const double* pTwiddles,
                                                        Zvks64fc* pWork, int flag) {
  blockKernel<fft::Dir::forward>(pData, n, pTwiddles, pWork, flag);
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvBlock_64fc)(Zvks64fc* pData, int64_t n, const double* pTwiddles,
                                                        Zvks64fc* pWork, int flag) {
  blockKernel<fft::Dir::inverse>(pData, n, pTwiddles, pWork, flag);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRadix8Pass_64fc)(Zvks64fc* pData, Zvks64fc*, uint32_t columns, int groups,
                                                             const double* pTwiddles) {
  radixColumnPass<fft::Dir::forward, 8>(pData, columns, groups, pTwiddles);
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvRadix8Pass_64fc)(Zvks64fc* pData, Zvks64fc*, uint32_t columns, int groups,
                                                             const double* pTwiddles) {
  radixColumnPass<fft::Dir::inverse, 8>(pData, columns, groups, pTwiddles);
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRadix4Pass_64fc)(Zvks64fc* pData, Zvks64fc*, uint32_t columns, int groups,
                                                             const double* pTwiddles) {
  radixColumnPass<fft::Dir::forward, 4>(pData, columns, groups, pTwiddles);
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvRadix4Pass_64fc)(Zvks64fc* pData, Zvks64fc*, uint32_t columns, int groups,
                                                             const double* pTwiddles) {
  radixColumnPass<fft::Dir::inverse, 4>(pData, columns, groups, pTwiddles);
}

extern "C" void ZVKS_VARIANT(ownzvksFftBlockGather_64fc)(const Zvks64fc* pSrc, Zvks64fc* pDst, int stride, int rows,
                                                         int cols) {
  fft::gatherTile(doubles(pSrc), doubles(pDst), stride, rows, cols);
}
extern "C" void ZVKS_VARIANT(ownzvksFftBlockScatter_64fc)(Zvks64fc* pDst, const Zvks64fc* pSrc, int stride, int rows,
                                                          int cols, int flag) {
  // The AVX level's scatter converts its quad-split rows for any nonzero flag.
  fft::scatterTile<kLanes>(doubles(pDst), doubles(pSrc), stride, rows, cols,
                           kLevel == zvks::Level::e9 ? flag != 0 : flag == 1);
}

// The n8 level has drivers of its own (n8_large_driver.cpp).
#if !ZVKS_FFT64_N8
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRecursive_64fc)(const ZvksFftSpecReal_64f* pSpec, Zvks64fc* pData,
                                                            int order, int depth, uint8_t* pWork) {
  // The depth selects the level twiddles and, when above 0, keeps the result in the split layout.
  // No reversal happens here, so the data must already be in bit-reversed order.
  level<fft::Dir::forward>(pSpec, pData, order, depth, pWork);
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvRecursive_64fc)(const ZvksFftSpecReal_64f* pSpec, Zvks64fc* pData,
                                                            int order, int depth, uint8_t* pWork) {
  level<fft::Dir::inverse>(pSpec, pData, order, depth, pWork);
}

// Enters at depth 0, so dst ends in natural order as interleaved pairs, scaled only if
// scaleForward is set. The spec must carry the large plan built for this same order.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdLarge_64fc)(const ZvksFftSpecReal_64f* pSpec, const Zvks64fc* pSrc,
                                                        Zvks64fc* pDst, int order, uint8_t* pWork) {
  large<fft::Dir::forward>(pSpec, pSrc, pDst, order, pWork);
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvLarge_64fc)(const ZvksFftSpecReal_64f* pSpec, const Zvks64fc* pSrc,
                                                        Zvks64fc* pDst, int order, uint8_t* pWork) {
  large<fft::Dir::inverse>(pSpec, pSrc, pDst, order, pWork);
}
#endif
