// large_driver.cpp: this level's large-order complex transform, its recursive step, the tile movers and passes.
//
// The destination receives the source in bit-reversed order, is cut into 2^s sub-blocks that the block kernel
// (or one more level of this scheme) transforms and leaves in the split layout, and the sub-blocks are combined by
// column passes on tiles copied into the work buffer.
#include <cstring>

#include "common/memory.h"
#include "core/memory_kernels.h"
#include "fft/column_passes.h"
#include "fft/tiled_reversal.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"

namespace ZVKS_NS {
namespace {

constexpr LargePlanLevel32f kPlan = largePlanLevel32f<kLevel>();

// How this level brings its input into bit-reversed order.
struct Reversal {
  int copyThenInPlaceFrom;  // below the blocked threshold, out of place from this order copies, then reverses in place
  int tilesOutOfPlaceTo;    // blocked: out of place by tiles up to this order, above it chunked copy then in place
  int chunkOrder;           // points per copy call, as a power of two
};
constexpr Reversal reversal() {
  if constexpr (kLevel == zvks::Level::n8)
    return {0, 18, 19};
  else if constexpr (kLevel == zvks::Level::u8 || kLevel == zvks::Level::y8)
    return {99, 21, 22};
  else if constexpr (kLevel == zvks::Level::e9)
    return {99, 22, 23};
  else
    return {18, 0, 20};
}
constexpr Reversal kReversal = reversal();

float* floats(Zvks32fc* p) { return reinterpret_cast<float*>(p); }
const float* floats(const Zvks32fc* p) { return reinterpret_cast<const float*>(p); }

void copyBytes(const void* src, void* dst, int64_t bytes) {
  ZVKS_VARIANT(ownzvksFftCopy_8u)
  (static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst), static_cast<int>(bytes));
}

// Out of place copies go by chunks of 2^chunkOrder points.
void copyPoints(const Zvks32fc* src, Zvks32fc* dst, int64_t n) {
  const int64_t chunk = int64_t{1} << kReversal.chunkOrder;
  for (int64_t at = 0; at < n; at += chunk) copyBytes(src + at, dst + at, 8 * (chunk < n - at ? chunk : n - at));
}

constexpr fft::ReversalKernels<Zvks32fc> kReversalKernels{ZVKS_VARIANT(ownzvksFftBitRev_32fc),
                                                          ZVKS_VARIANT(ownzvksFftBitRevInplace_32fc),
                                                          copyPoints,
                                                          ZVKS_VARIANT(ownzvksFftBlockGather_32fc),
                                                          ZVKS_VARIANT(ownzvksFftBitRevSwap_32fc),
                                                          ZVKS_VARIANT(ownzvksFftBlockScatter_32fc)};

void bitReverse(const ZvksFftSpecReal_32f* spec, const Zvks32fc* src, Zvks32fc* dst, int k, float* work) {
  fft::reverseLarge(kReversalKernels, src, dst, k, spec->bitRevTable,
                    fft::ReversalShape{kPlan.twoLevelFromOrder, kReversal.copyThenInPlaceFrom,
                                       kReversal.tilesOutOfPlaceTo, kPlan.tileBitsK},
                    reinterpret_cast<Zvks32fc*>(work));
}

// Sub-blocks of a level of order m at `data` (bit-reversed): leaves through the block kernel, scaled; or one level
// deeper. Then the column stage with the level's twiddles; level 0 scatters interleaved pairs.
void transformLevel(const ZvksFftSpecReal_32f* spec, Zvks32fc* data, int m, int level, uint8_t* work) {
  const LargeLevelShape shape = largeLevelShape<kLevel>(m);
  const int64_t length = int64_t{1} << (m - shape.split), blocks = int64_t{1} << shape.split;
  float* workFloats = reinterpret_cast<float*>(work);
  for (int64_t b = 0; b < blocks; ++b) {
    Zvks32fc* block = data + b * length;
    if (m - shape.split > kPlan.leafLimit) {
      ZVKS_VARIANT(ownzvks_cFftFwdRecursive_32fc)(spec, block, m - shape.split, level + 1, work);
    } else {
      ZVKS_VARIANT(ownzvks_cFftFwdBlock_32fc)(block, static_cast<uint64_t>(length), spec->twiddles, workFloats, 0);
      if (spec->scaleForward)
        ZVKS_VARIANT(ownzvksMulCInplace_32f)(spec->factor, floats(block), static_cast<int>(2 * length));
    }
  }
  const int64_t columns = int64_t{1} << (shape.tileOrder - shape.split);
  const float* twiddles = static_cast<const float*>(spec->levelTables[level]);
  for (int64_t q0 = 0; q0 < length; q0 += columns) {
    ZVKS_VARIANT(ownzvksFftBlockGather_32fc)
    (data + q0, reinterpret_cast<Zvks32fc*>(work), static_cast<int>(length), static_cast<int>(blocks),
     static_cast<int>(columns));
    int64_t width = columns, count = blocks;
    for (int done = 0; done < shape.split;) {
      const int left = shape.split - done;
      if (left == 2 || left == 4 || left == 6) {
        count /= 4;
        ZVKS_VARIANT(ownzvks_cFftFwdRadix4Pass_32fc)
        (reinterpret_cast<Zvks32fc*>(work), static_cast<int>(width), static_cast<int>(count), twiddles);
        twiddles += (count == 1 ? 2 : 6) * width;
        width *= 4;
        done += 2;
      } else {
        count /= 8;
        ZVKS_VARIANT(ownzvks_cFftFwdRadix8Pass_32fc)
        (reinterpret_cast<Zvks32fc*>(work), static_cast<int>(width), static_cast<int>(count), twiddles);
        twiddles += 14 * width;
        width *= 8;
        done += 3;
      }
    }
    ZVKS_VARIANT(ownzvksFftBlockScatter_32fc)
    (data + q0, reinterpret_cast<const Zvks32fc*>(work), static_cast<int>(length), static_cast<int>(blocks),
     static_cast<int>(columns), level == 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdLarge_32fc)(const ZvksFftSpecReal_32f* spec, const Zvks32fc* src,
                                                        Zvks32fc* dst, int order, uint8_t* work) {
  bitReverse(spec, src, dst, order, reinterpret_cast<float*>(work));
  transformLevel(spec, dst, order, 0, work);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRecursive_32fc)(const ZvksFftSpecReal_32f* spec, Zvks32fc* data, int order,
                                                            int level, uint8_t* work) {
  transformLevel(spec, data, order, level, work);
}

extern "C" void ZVKS_VARIANT(ownzvksFftBlockGather_32fc)(const Zvks32fc* src, Zvks32fc* dst, int stride, int rows,
                                                         int cols) {
  fft::gatherTile(floats(src), floats(dst), stride, rows, cols);
}

extern "C" void ZVKS_VARIANT(ownzvksFftBlockScatter_32fc)(Zvks32fc* dst, const Zvks32fc* src, int stride, int rows,
                                                          int cols, int flag) {
  fft::scatterTile<kPlan.lanes>(floats(dst), floats(src), stride, rows, cols, flag == 1);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRadix8Pass_32fc)(Zvks32fc* data, int width, int count,
                                                             const float* twiddles) {
  fft::columnPass<8, kPlan.lanes>(floats(data), width, count, twiddles);
}

extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRadix4Pass_32fc)(Zvks32fc* data, int width, int count,
                                                             const float* twiddles) {
  if (count == 1)
    fft::lastColumnPass4<kPlan.lanes>(floats(data), width, twiddles);
  else
    fft::columnPass<4, kPlan.lanes>(floats(data), width, count, twiddles);
}

// Split-format moves: runs of four points from separate real and imaginary arrays into the split layout.
extern "C" void ZVKS_VARIANT(ownzvksFftBlockGather_32f_ReIm)(const float* re, const float* im, float* dst, int stride,
                                                             int rows, int cols) {
  fft::gatherReImTile(re, im, dst, stride, rows, cols);
}

extern "C" void ZVKS_VARIANT(ownzvksFftBlockScatter_32f_ReIm)(float* re, float* im, const float* src, int stride,
                                                              int rows, int cols) {
  fft::scatterReImTile(re, im, src, stride, rows, cols);
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftCopy_8u)(const uint8_t* src, uint8_t* dst, int len) {
  if (src == nullptr || dst == nullptr) return zvksStsNullPointerErr;
  if (len < 1) return zvksStsLengthErr;
  constexpr int kStreamingFromBytes = 0x100000;
  if constexpr (kLevel == zvks::Level::e9) {
    if (len > kStreamingFromBytes) {
      e9_ownzvksCopy_8u_nt(src, dst, static_cast<size_t>(len));
      return zvksStsOk;
    }
  }
  ZVKS_VARIANT(ownzvksCopy_8u)(src, dst, static_cast<size_t>(len));
  return zvksStsOk;
}
