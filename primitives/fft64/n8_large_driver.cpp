// n8_large_driver.cpp: the n8 level's large-order transforms and their recursion. Compiled to nothing on the
// other levels.
//
// The destination receives the source in bit-reversed order (by the swap list at the unsplit order, else by
// 32 x 32 tiles through the work buffer) and is cut into 2^s blocks; the level's kernel (or one more level of this
// scheme) transforms each block, scaled right after it when asked; radix-4 column passes over column groups
// gathered into the work buffer then combine the blocks. The unsplit order joins its two blocks by an outer pass.
#include <algorithm>

#include "fft32/internal.h"
#include "fft64/internal.h"
#include "fft64/levels.h"
#include "fft64/n8_engine.h"

#if ZVKS_FFT64_N8

namespace ZVKS_NS {
namespace {

using slot3::Dir;

constexpr int kTileSide = 1 << slot3::kTileBits;
constexpr int kTilePoints = kTileSide * kTileSide;
constexpr int kLastTileByTileOrder = 20;  // above it, out of place copies first and reverses in place
constexpr int64_t kCopyChunkBytes = 0x2000000;
constexpr int kOuterStripDoubles = 128;

double* doubles(Zvks64fc* p) { return reinterpret_cast<double*>(p); }

bool scaled(const ZvksFftSpecReal_64f* spec, Dir d) {
  return (d == Dir::forward ? spec->scaleForward : spec->scaleInverse) != 0;
}

// Tile `from` of data (32 rows n/32 apart) into `tile`, permuted.
void reverseTile(const Zvks64fc* data, Zvks64fc* tile, int64_t n, int64_t from, const int32_t* swapList) {
  ZVKS_VARIANT(ownzvksFftBlockGather_64fc)(data + from, tile, static_cast<int>(n / kTileSide), kTileSide, kTileSide);
  ZVKS_VARIANT(ownzvksFftBitRevSwap_64fc)(tile, kTilePoints, swapList);
}
void putTile(Zvks64fc* data, const Zvks64fc* tile, int64_t n, int64_t to) {
  ZVKS_VARIANT(ownzvksFftBlockScatter_64fc)(data + to, tile, static_cast<int>(n / kTileSide), kTileSide, kTileSide, 0);
}

void bitReverse(const ZvksFftSpecReal_64f* spec, const Zvks64fc* src, Zvks64fc* dst, int m, uint8_t* work) {
  const int64_t n = int64_t{1} << m;
  const int32_t* table = spec->pBitRev;
  if (m < slot3::kTiledFromOrder) {
    if (src == dst)
      ZVKS_VARIANT(ownzvksFftBitRevInplace_64fc)(dst, n, table);
    else
      ZVKS_VARIANT(ownzvksFftBitRev_64fc)(src, dst, n, table);
    return;
  }
  const int64_t tiles = n / kTilePoints;
  const int32_t* swapList = table + tiles;
  auto* first = reinterpret_cast<Zvks64fc*>(work);
  Zvks64fc* second = first + kTilePoints;
  if (src != dst && m <= kLastTileByTileOrder) {
    for (int64_t i = 0; i < tiles; ++i) {
      reverseTile(src, first, n, table[i], swapList);
      putTile(dst, first, n, kTileSide * i);
    }
    return;
  }
  if (src != dst)
    for (int64_t done = 0; done < 16 * n; done += kCopyChunkBytes) ZVKS_VARIANT(ownzvksFftCopy_8u)
  (reinterpret_cast<const uint8_t*>(src) + done, reinterpret_cast<uint8_t*>(dst) + done,
   static_cast<int>(std::min(kCopyChunkBytes, 16 * n - done)));
  for (int64_t i = 0; i < tiles; ++i) {
    const int64_t self = kTileSide * i, partner = table[i];
    if (self > partner) continue;
    reverseTile(dst, first, n, self, swapList);
    if (self < partner) {
      reverseTile(dst, second, n, partner, swapList);
      putTile(dst, first, n, partner);
      putTile(dst, second, n, self);
    } else {
      putTile(dst, first, n, self);
    }
  }
}

template <Dir D>
void kernel(Zvks64fc* data, int64_t n, const double* twiddles) {
  if constexpr (D == Dir::forward)
    ZVKS_VARIANT(ownzvks_cFftFwd_64fc)(data, static_cast<int>(n), twiddles);
  else
    ZVKS_VARIANT(ownzvks_cFftInv_64fc)(data, static_cast<int>(n), twiddles);
}

// The kernel on one block, scaled right after it when the direction asks.
template <Dir D>
void block(const ZvksFftSpecReal_64f* spec, Zvks64fc* data, int64_t n) {
  kernel<D>(data, n, spec->pTwiddles);
  if (scaled(spec, D)) ZVKS_VARIANT(ownzvksMulCInplace_64f)(spec->factor, doubles(data), static_cast<int>(2 * n));
}

// Radix-4 column passes in place on B rows of C columns: pass p takes groups of four sub-blocks of w = C 4^p
// elements, position j of a group with record j of the pass's twiddles at every position.
template <Dir D>
const double* columnPasses(Zvks64fc* tile, int64_t blocks, int64_t width, const double* twiddles) {
  double* data = doubles(tile);
  for (int64_t w = width, groups = blocks / 4; groups >= 1; w *= 4, groups /= 4) {
    for (int64_t g = 0; g < groups; ++g)
      for (int64_t j = 0; j < w; ++j) slot3::twiddledStep<D>(data, 4 * g * w + j, w, slot3::record(twiddles + 6 * j));
    twiddles += 6 * w;
  }
  return twiddles;
}

// One level of order m on data in bit-reversed order: the blocks, then the column groups.
template <Dir D>
void level(const ZvksFftSpecReal_64f* spec, Zvks64fc* data, int m, int depth, uint8_t* work) {
  const int s = slot3::split(m), t = slot3::partner(m);
  const int64_t length = int64_t{1} << (m - s), blocks = int64_t{1} << s, width = int64_t{1} << (t - s);
  for (int64_t b = 0; b < blocks; ++b) {
    Zvks64fc* blockData = data + b * length;
    if (m - s <= slot3::kBottomMaxOrder)
      block<D>(spec, blockData, length);
    else if constexpr (D == Dir::forward)
      ZVKS_VARIANT(ownzvks_cFftFwdRecursive_64fc)(spec, blockData, m - s, depth + 1, work);
    else
      ZVKS_VARIANT(ownzvks_cFftInvRecursive_64fc)(spec, blockData, m - s, depth + 1, work);
  }
  auto* tile = reinterpret_cast<Zvks64fc*>(work);
  const double* twiddles = spec->pLevelTwiddles[depth];
  for (int64_t c0 = 0; c0 < length; c0 += width) {
    ZVKS_VARIANT(ownzvksFftBlockGather_64fc)
    (data + c0, tile, static_cast<int>(length), static_cast<int>(blocks), static_cast<int>(width));
    twiddles = columnPasses<D>(tile, blocks, width, twiddles);
    ZVKS_VARIANT(ownzvksFftBlockScatter_64fc)
    (data + c0, tile, static_cast<int>(length), static_cast<int>(blocks), static_cast<int>(width), 0);
  }
}

// The unsplit order: the second block, then the first, then one outer radix-2 pass.
template <Dir D>
void unsplit(const ZvksFftSpecReal_64f* spec, Zvks64fc* data, int m) {
  const int64_t n = int64_t{1} << m, half = n / 2;
  block<D>(spec, data + half, half);
  block<D>(spec, data, half);
  const auto* outer = reinterpret_cast<const Zvks64fc*>(spec->pTwiddlesOuter);
  const auto passes =
      D == Dir::forward ? ZVKS_VARIANT(ownzvks_cFftFwdOuterPasses_64fc) : ZVKS_VARIANT(ownzvks_cFftInvOuterPasses_64fc);
  const int direction = D == Dir::forward ? 1 : 0;  // not read by the passes
  passes(data, static_cast<int>(n), static_cast<int>(half), outer, direction, kOuterStripDoubles);
}

template <Dir D>
void large(const ZvksFftSpecReal_64f* spec, const Zvks64fc* src, Zvks64fc* dst, int m, uint8_t* work) {
  bitReverse(spec, src, dst, m, work);
  if (slot3::split(m) == 0)
    unsplit<D>(spec, dst, m);
  else
    level<D>(spec, dst, m, 0, work);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRecursive_64fc)(const ZvksFftSpecReal_64f* pSpec, Zvks64fc* pData,
                                                            int order, int depth, uint8_t* pWork) {
  level<Dir::forward>(pSpec, pData, order, depth, pWork);
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvRecursive_64fc)(const ZvksFftSpecReal_64f* pSpec, Zvks64fc* pData,
                                                            int order, int depth, uint8_t* pWork) {
  level<Dir::inverse>(pSpec, pData, order, depth, pWork);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdLarge_64fc)(const ZvksFftSpecReal_64f* pSpec, const Zvks64fc* pSrc,
                                                        Zvks64fc* pDst, int order, uint8_t* pWork) {
  large<Dir::forward>(pSpec, pSrc, pDst, order, pWork);
}
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvLarge_64fc)(const ZvksFftSpecReal_64f* pSpec, const Zvks64fc* pSrc,
                                                        Zvks64fc* pDst, int order, uint8_t* pWork) {
  large<Dir::inverse>(pSpec, pSrc, pDst, order, pWork);
}

#endif
