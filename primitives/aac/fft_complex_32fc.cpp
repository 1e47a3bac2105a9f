// fft_complex_32fc.cpp: the single-precision complex FFT beneath the 16-bit MDCT: its spec, size query and
// forward transform over the float FFT engine (compiled once per level).
//
// Each level chooses its kernels by the complex order as the float engine's levels do: fixed-size kernels, the
// mid-order kernel, the bit reversal with the block kernel, the decimation-by-8 path or the large-order driver.
// The spec builder lays out exactly the tables that the chosen kernel reads.
#include <pmmintrin.h>

#include <optional>

#include "aac/mdct16_spec.h"
#include "common/memory.h"
#include "common/work_buffer.h"
#include "core/zero_copy_fill.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft32/levels.h"

namespace ZVKS_NS {
namespace {

// Sizes, builds and runs a complex transform of 2^order points. The size query, init and the
// forward call all take their route from pathOf, so the bytes reserved, the tables laid out and
// the kernel run agree only while all three use the same level. The caller queries the sizes, has
// init fill the spec buffer, then passes the spec and a work buffer to the forward transform.
// Except on the small path the record points into its own buffer, so that buffer must outlive it
// and cannot be copied elsewhere.
constexpr int kMaxOrder = 30;
constexpr int kLargestOrder = 28;
// The static sine table serves orders up to this one; above it init builds a table of the
// transform's own order in the init buffer.
constexpr int kStaticSineOrder = 10;
constexpr int64_t kSmallSpecBytes = 168;
constexpr int64_t kSpecOverheadBytes = 192;
// Rounding a caller's pointer up to 32 bytes skips at most 31 of them.
constexpr int64_t kAlignRoom = 32;

constexpr int64_t a32(int64_t bytes) { return (bytes + 31) & ~int64_t{31}; }

enum class Path { small, mid, block, sub8, large };

// The path of a complex order at this level.
constexpr Path pathOf(int order) {
  // The bound is exclusive: lastComplexRowOrder itself already goes to a later path.
  if (order < kRealFft32f.lastComplexRowOrder) return Path::small;
  if (order <= kRealFft32f.midOrderToComplexOrder) return Path::mid;
  if (order == kRealFft32f.blockAtComplexOrder) return Path::block;
  // A zero sub8FromComplexOrder switches this path off for the level, and the remaining orders
  // fall through to the large driver.
  if (kRealFft32f.sub8FromComplexOrder != 0 && order >= kRealFft32f.sub8FromComplexOrder &&
      order < kRealFft32f.largeFromComplexOrder)
    return Path::sub8;
  return Path::large;
}

bool validFlag(int flag) {
  return flag == zvksFftNoDiv || flag == zvksFftDivBySqrtN || flag == zvksFftDivFwdByN || flag == zvksFftDivInvByN;
}

// 1/sqrt(n): the processor's estimate r refined by one Newton step, r (n r r - 3) (-1/2).
float reciprocalSqrt(float n) {
  // For n = 4 an estimate of 0.49 becomes 0.49 * (4 * 0.2401 - 3) * -0.5, about 0.4997. The
  // estimate's low bits may differ between processors, so the refined factor can too.
  const float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(n)));
  return r * (n * r * r - 3.0f) * -0.5f;
}

// Outside a template the untaken constexpr branch is still checked, so both function names must be
// declared at every level.
uint8_t* buildComplexTwiddles(int order, const float* sine, int sineOrder, uint8_t* dst) {
  if constexpr (kLevel == Level::u8 || kLevel == Level::y8)
    return ownzvksFftInitTwiddles_32fc(order, sine, sineOrder, dst);
  else
    return ZVKS_VARIANT(ownzvksFftInitTwiddles_32fc)(order, sine, sineOrder, dst);
}
// Returns the position behind the table, which init uses as the start of the twiddles.
uint8_t* buildBitRevTable(int order, int32_t* dst) {
  if constexpr (kLevel == Level::n8)
    return n8_ownzvksFftInitBitRevTable(order, dst);
  else
    return ownzvksFftInitBitRevTable(order, dst);
}

// This level's fixed-size complex kernels in the MDCT's kernel block (slot 2 uses slot 3's).
struct SmallKernels {
  // Both arrays are indexed by the complex order, so only orders that pathOf calls small may be
  // looked up.
  const ZvksFftSmallKernel_32f* plain;
  const ZvksFftSmallKernelScaled_32f* scaled;
};
SmallKernels smallKernels() {
  const ZvksFftSmallKernelsMdct_32fc& k = zvksFftSmallKernelsMdct_32fc;
  if constexpr (kLevel == Level::e9) return {k.e9, k.e9Scaled};
  if constexpr (kLevel == Level::y8) return {k.y8, k.y8Scaled};
  if constexpr (kLevel == Level::n8 || kLevel == Level::u8) return {k.n8, k.n8Scaled};
  return {k.base, k.baseScaled};
}

struct Sizes {
  int64_t spec, init, work;
};

// Works in 64 bits so that large orders do not wrap before fitsInt sees them.
Sizes sizesOf(int order) {
  const int64_t n = int64_t{1} << order;
  // Room for n/4 + 1 floats; order 11 gives 2052 bytes, rounded to 2080, plus 32 for alignment.
  const int64_t sineBytes = a32(4 * (n / 4) + 4) + kAlignRoom;
  const int64_t bitRevBytes = a32(4 * (n / 4) + 4);
  int plan = 0, init = 0, work = 0;
  switch (pathOf(order)) {
    case Path::small:
      return {kSmallSpecBytes, 0, 0};
    case Path::mid:
    case Path::block:
      // For order 11 on these paths the spec takes 16416 + 2080 + 192 = 18688 bytes, init 2112 and
      // work 16416. The work size is the spec's workBytes plus the alignment room.
      return {a32(8 * n + 8) + bitRevBytes + kSpecOverheadBytes, order > kStaticSineOrder ? sineBytes : 0,
              a32(8 * n) + kAlignRoom};
    case Path::sub8:
      ownzvksFftGetSizePlanMT_32fc(order, &plan, &init, &work);
      return {plan + bitRevBytes + kSpecOverheadBytes, sineBytes + init, work + kAlignRoom};
    case Path::large:
    default:
      ZVKS_VARIANT(ownzvksFftGetSizePlanLarge_32fc)(order, &plan, &init, &work);
      // No room is added to a zero work size, so zero still means that no buffer is needed.
      return {plan + kSpecOverheadBytes, sineBytes + init, work > 0 ? work + kAlignRoom : 0};
  }
}

bool fitsInt(int64_t v) { return v <= INT32_MAX; }

// Scales 2n floats, the real and imaginary parts alike.
void scaleIfAsked(const ZvksFftSpecComplex_32fc* spec, Zvks32fc* dst, int64_t n) {
  if (spec->scaleForward) ZVKS_VARIANT(ownzvksMulCInplace_32f)(spec->factor, reinterpret_cast<float*>(dst), int(2 * n));
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftGetSizeComplex_32fc)(int order, int flag, int /*hint*/, int* specSize,
                                                                  int* initSize, int* workSize) {
  // Orders outside 0 to 30 are refused before the pointers are looked at, but 29 and 30 only after
  // the pointer and flag checks, so the order of these tests decides which error a caller sees.
  if (order < 0 || order > kMaxOrder) return zvksStsOrderErr;
  if (specSize == nullptr || initSize == nullptr || workSize == nullptr) return zvksStsNullPointerErr;
  if (!validFlag(flag)) return zvksStsFlagErr;
  if (order > kLargestOrder) return zvksStsOrderErr;
  const Sizes s = sizesOf(order);
  // On the mid and block paths order 28 stops here, as 8n alone is 2^31. Nothing is written to the
  // outputs on failure.
  if (!fitsInt(s.spec) || !fitsInt(s.init) || !fitsInt(s.work)) return zvksStsOrderErr;
  *specSize = int(s.spec);
  *initSize = int(s.init);
  *workSize = int(s.work);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftInitComplex_32fc)(ZvksFftSpecComplex_32fc** specOut, int order, int flag,
                                                               int hint, uint8_t* specBuffer, uint8_t* initBuffer) {
  if (specOut == nullptr) return zvksStsNullPointerErr;
  if (order < 0 || order > kLargestOrder) return zvksStsOrderErr;
  if (specBuffer == nullptr) return zvksStsNullPointerErr;
  auto* spec = reinterpret_cast<ZvksFftSpecComplex_32fc*>(alignUp(specBuffer, 32));
  // Clearing first leaves the id, both scale switches, the table pointers and workBytes at zero,
  // so each later step sets only what its flag and path need.
  ZVKS_VARIANT(zvksZero_8u)(reinterpret_cast<uint8_t*>(spec), sizeof(ZvksFftSpecComplex_32fc));
  spec->hint = hint;
  spec->order = order;
  const int64_t n = int64_t{1} << order;
  switch (flag) {
    case zvksFftNoDiv:
      break;
    case zvksFftDivBySqrtN:
      spec->factor = reciprocalSqrt(float(n));
      // Both directions share one factor; for n = 1024 it is about 1/32 each way, which makes
      // 1/1024 over a round trip.
      spec->scaleForward = spec->scaleInverse = 1;
      break;
    case zvksFftDivFwdByN:
    case zvksFftDivInvByN:
      // Only the named direction is switched on; the other one ignores the stored factor.
      spec->factor = 1.0f / float(n);
      (flag == zvksFftDivFwdByN ? spec->scaleForward : spec->scaleInverse) = 1;
      break;
    default:
      return zvksStsFlagErr;  // the zeroed record holds id 0
  }
  spec->id = zvksSpecIdFftComplex_32fc;
  const Path path = pathOf(order);
  // Small orders need no tables: the kernels are chosen at run time, and workBytes stays 0.
  if (path == Path::small) {
    *specOut = spec;
    return zvksStsOk;
  }
  const float* sine = zvksFftSinTable1024_32f;
  int sineOrder = kStaticSineOrder;
  if (order > kStaticSineOrder) {
    // Up to order 10 the init buffer is not looked at and may be null.
    if (initBuffer == nullptr) {
      spec->id = 0;  // a spec without its tables must not pass for a built one
      return zvksStsNullPointerErr;
    }
    float* built = reinterpret_cast<float*>(alignUp(initBuffer, 32));
    ZVKS_VARIANT(ownzvksFftInitSinTable_32f)(order, built);
    sine = built;
    sineOrder = order;
  }
  uint8_t* const behindHeader = reinterpret_cast<uint8_t*>(spec + 1);
  auto* bitRev = reinterpret_cast<int32_t*>(behindHeader);
  spec->bitRevTable = bitRev;
  if (path == Path::mid || path == Path::block) {
    // The twiddles start where the bit reversal table ends, so the table must be built first to
    // learn their address.
    uint8_t* t = buildBitRevTable(order, bitRev);
    spec->twiddles = reinterpret_cast<const float*>(t);
    buildComplexTwiddles(order, sine, sineOrder, t);
    spec->workBytes = int32_t(a32(8 * n));
  } else if (path == Path::sub8) {
    ownzvksFftInitPlanMT_32fc(spec, order, sine, sineOrder, behindHeader);
  } else {
    ZVKS_VARIANT(ownzvksFftInitPlanLarge_32fc)(spec, order, sine, sineOrder, behindHeader);
  }
  *specOut = spec;
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftFwdComplex_32fc)(const Zvks32fc* src, Zvks32fc* dst,
                                                              const ZvksFftSpecComplex_32fc* spec,
                                                              uint8_t* workBuffer) {
  if (spec == nullptr) return zvksStsNullPointerErr;
  if (spec->id != zvksSpecIdFftComplex_32fc) return zvksStsContextErr;
  if (src == nullptr || dst == nullptr) return zvksStsNullPointerErr;
  const int order = spec->order;
  const int64_t n = int64_t{1} << order;
  const Path path = pathOf(order);
  // The scaled kernels apply the factor themselves, so scaleIfAsked is not called here.
  if (path == Path::small) {
    const SmallKernels k = smallKernels();
    const auto* in = reinterpret_cast<const float*>(src);
    auto* out = reinterpret_cast<float*>(dst);
    if (spec->scaleForward)
      k.scaled[order](in, out, spec->factor);
    else
      k.plain[order](in, out);
    return zvksStsOk;
  }
  std::optional<WorkBuffer> buffer;
  // The optional keeps the buffer alive until the function returns, and stays empty when the spec
  // asks for no work space.
  if (spec->workBytes > 0) {
    buffer.emplace(workBuffer, spec->workBytes);
    if (buffer->data() == nullptr) return zvksStsNoMemoryErr;
  }
  uint8_t* work = buffer ? buffer->data() : nullptr;
  switch (path) {
    case Path::mid:
      ZVKS_VARIANT(ownzvks_cFftFwd_32fc)
      (src, dst, uint64_t(n), spec->twiddles, spec->bitRevTable, reinterpret_cast<float*>(work));
      scaleIfAsked(spec, dst, n);
      break;
    case Path::block:
      // The block kernel works in dst alone, so the input is first brought there in bit-reversed
      // order. Only equal pointers select the in-place reversal; partly overlapping buffers would
      // take the out-of-place one.
      if (src == dst)
        ZVKS_VARIANT(ownzvksFftBitRevInplace_32fc)(dst, n, spec->bitRevTable);
      else
        ZVKS_VARIANT(ownzvksFftBitRev_32fc)(src, dst, n, spec->bitRevTable);
      ZVKS_VARIANT(ownzvks_cFftFwdBlock_32fc)(dst, uint64_t(n), spec->twiddles, reinterpret_cast<float*>(work), 1);
      scaleIfAsked(spec, dst, n);
      break;
    case Path::sub8:
      // This driver and the large one receive the whole spec, factor and switches included; no
      // scaling follows here.
      ZVKS_VARIANT(zvks_cFftFwd_MT_32fc)(spec, src, dst, order, work);
      break;
    default:
      ZVKS_VARIANT(ownzvks_cFftFwdLarge_32fc)(spec, src, dst, order, work);
      break;
  }
  return zvksStsOk;
}
