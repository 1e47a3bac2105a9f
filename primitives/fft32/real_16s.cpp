// real_16s.cpp: this level's bodies of the public forward real FFT of 16-bit data.
//
// Orders 1 to 3 with hint 0 or 1 take the Q14 integer path; every other order from 1 takes the float path over
// the inner float spec built in the same block; order 0 is the sample itself.
#include <optional>

#include "common/memory.h"
#include "common/work_buffer.h"
#include "core/allocator.h"
#include "core/zero_copy_fill.h"
#include "fft32/fused_float_path.h"
#include "fft32/integer_spec.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft32/real_16s.h"
#include "fft32/spec.h"

namespace ZVKS_NS {
namespace {

// Sizes, builds, runs and frees the forward real FFT of 16-bit samples. The size query and the
// init choose between the integer and the float path by the same test, and the init records the
// choice in the spec for the transform to follow. Tables and the inner float spec lie behind the
// header in one block, so a single free releases it all. The id is set while a spec is usable and
// cleared on failure or free, which is how later calls recognise a bad spec.
constexpr int kMaxPublicOrder = 30;
// From order 29 the float path's sizes no longer fit a signed 32-bit count.
constexpr int kFirstOverflowingOrder = 29;
constexpr int kOrderZeroSpecBytes = 104;
constexpr int kSpecHeaderRoom = 128;
// Caller buffers may start anywhere; aligning up to 32 bytes can skip up to 31 of them.
constexpr int kAlignRoom = 32;

// Rounds up to a multiple of 32: 36 gives 64, and 64 stays 64.
constexpr int r32(int64_t bytes) { return static_cast<int>((bytes + 31) & ~int64_t{31}); }

// The size query and the init must both use this test, or the tables built would not match the
// bytes reported. Order 0 is handled before either asks.
bool integerPath(int order, int hint) { return (hint == 0 || hint == 1) && order <= 3; }

void convert32s16s(const int32_t* src, int16_t* dst, int n, int shift);

// The spectrum of the N samples by the Q14 integer path, into dst (N + 2 values).
void integerTransform(const int16_t* src, int16_t* dst, const ZvksFftSpecReal_16s* spec, int scaleFactor, int32_t* w) {
  const int order = spec->order;
  const int n = 1 << order, h = n / 2;
  // The prescale uses the headroom of 32 bits: order 3 gives 13, so eight samples of -32768 sum to
  // -2^31, which still fits. The final shift takes the same amount out again.
  const int prescale = (15 - order > 0 ? 15 - order : 0) + 1;
  // Slot 2 shares the base prescale.
  if constexpr (kLevel == zvks::Level::u8)
    base_ownzvksFftPrescale_16s32s(src, w, n, prescale);
  else
    ZVKS_VARIANT(ownzvksFftPrescale_16s32s)(src, w, n, prescale);
  // Even samples become real parts and odd samples imaginary parts of h complex points.
  auto* z = reinterpret_cast<Zvks32sc*>(w);
  // With order 1 there is one complex point, which is its own transform and has nothing to split.
  if (h > 1) {
    ZVKS_VARIANT(ownzvksFftRadix4_32sc)(z, h, 1, spec->twiddles);
    // The radix-4 pass leaves its result in bit-reversed order, and the split needs natural order
    // because it combines elements k and h - k.
    ZVKS_VARIANT(ownzvksFftBitRevSwap_32sc)(z, h, spec->swapList);
    if constexpr (kLevel == zvks::Level::base || kLevel == zvks::Level::n8)
      ZVKS_VARIANT(ownzvksFftFwdRealSplit_32s)(z, h, 1, spec->splitTwiddles);
    else
      ownzvksFftFwdRealSplit_32s(z, h, 1, spec->splitTwiddles);
  }
  // Element 0 holds the sums of the even and of the odd samples, so its sum is X[0] and its
  // difference X[N/2]. Samples 3 and 5 of order 1 give 8 and -2. Unsigned arithmetic makes an
  // overflow wrap instead of being undefined.
  const int32_t a = w[0], b = w[1];
  w[0] = static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  w[1] = static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  // A shift can only scale by powers of two, so a remaining factor of 1/sqrt(2) is applied here,
  // while the values still carry the prescale bits.
  if (spec->oddOrderHalfStep) ZVKS_VARIANT(ownzvksFftMulInvSqrt2_32s)(w, n);
  const int shift = spec->forwardShift + scaleFactor + prescale;
  convert32s16s(w, dst, n, shift);
  // X[N/2] must be copied to its final place before element 1, its temporary home, becomes the
  // zero imaginary part of X[0].
  store<int16_t>(dst + n, load<int16_t>(dst + 1));
  store<int16_t>(dst + n + 1, 0);
  store<int16_t>(dst + 1, 0);
}

void convert32s16s(const int32_t* src, int16_t* dst, int n, int shift) {
  if constexpr (kLevel == zvks::Level::base || kLevel == zvks::Level::n8 || kLevel == zvks::Level::e9)
    ZVKS_VARIANT(ownzvksFftConvert_32s16s_Sfs)(src, dst, n, shift);
  else
    ownzvksFftConvert_32s16s_Sfs(src, dst, n, shift);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksFftGetSizeReal_16s)(int order, int flag, int hint, int* specSize, int* initSize,
                                                           int* workSize) {
  if (order < 0 || order > kMaxPublicOrder) return zvksStsOrderErr;
  if (specSize == nullptr || initSize == nullptr || workSize == nullptr) return zvksStsNullPointerErr;
  if (!isNormalisationFlag(flag)) return zvksStsFlagErr;
  if (order == 0) {
    *specSize = kOrderZeroSpecBytes;
    *initSize = 0;
    *workSize = 0;
    return zvksStsOk;
  }
  const int64_t n = int64_t{1} << order;
  int spec, init, work;
  if (integerPath(order, hint)) {
    // Order 3 gives 32 + 32 + 64 = 128 bytes for the complex twiddles, the swap list and the split
    // twiddles. The init lays the swap list first, which leaves the sum unchanged.
    spec = r32(4 * n) + r32(4 * (n / 8) + 4) + r32(8 * n);
    init = r32(2 * (n / 4) + 2);
    work = static_cast<int>(4 * n + 8);
  } else {
    // Orders 29 and 30 pass the range check above and fail only here, after the pointer and flag
    // checks, because the integer path never serves them.
    if (order >= kFirstOverflowingOrder) return zvksStsOrderErr;
    if (const ZvksStatus s = ZVKS_VARIANT(ownzvksFftGetSizeReal_32f)(order, flag, 0, &spec, &init, &work);
        s != zvksStsOk)
      return s;
    // Room for the N + 2 floats that stand in front of the inner transform's own work area.
    work += static_cast<int>(4 * n + 8);
  }
  *specSize = spec + kSpecHeaderRoom;
  *initSize = init + kAlignRoom;
  *workSize = work + kAlignRoom;
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksFftInitReal_16s)(ZvksFftSpecReal_16s** specOut, int order, int flag, int hint,
                                                        uint8_t* specBuffer, uint8_t* initBuffer) {
  if (specOut == nullptr) return zvksStsNullPointerErr;
  if (order < 0 || order > kMaxPublicOrder) return zvksStsOrderErr;
  if (specBuffer == nullptr) return zvksStsNullPointerErr;
  ZvksFftSpecReal_16s* spec = nullptr;
  if (const ZvksStatus s = openIntegerSpec<ZvksFftSpecReal_16s, &ZvksFftSpecReal_16s::oddOrderHalfStep>(
          specBuffer, zvksSpecIdFftReal_16s, order, flag, hint, &spec);
      s != zvksStsOk)
    return s;
  if (order == 0) {
    *specOut = spec;
    return zvksStsOk;
  }
  // A spec that cannot be completed must not pass for a built one.
  if (initBuffer == nullptr) {
    spec->id = 0;
    return zvksStsNullPointerErr;
  }
  uint8_t* scratch = alignUp(initBuffer, 32);
  const int64_t n = int64_t{1} << order;
  if (integerPath(order, hint)) {
    auto* sine = reinterpret_cast<int16_t*>(scratch);
    ZVKS_VARIANT(ownzvksFftInitSinTable_16s)(order, sine);
    auto* list = reinterpret_cast<int32_t*>(spec + 1);
    spec->swapList = list;
    // The tables follow each other behind the header, and each builder returns the start of the
    // next. List and complex twiddles have order - 1 because the complex transform has N/2 points.
    // The sine table stays in the init buffer and serves only while building.
    uint8_t* t1 = buildSwapList(order - 1, list);
    spec->twiddles = reinterpret_cast<const int16_t*>(t1);
    uint8_t* t2 = buildTwiddles16s(order - 1, sine, order, reinterpret_cast<int16_t*>(t1));
    spec->splitTwiddles = reinterpret_cast<const int16_t*>(t2);
    buildTwiddles16s(order, sine, order, reinterpret_cast<int16_t*>(t2));
    spec->workBytes = static_cast<int32_t>(4 * n + 8);
    *specOut = spec;
    return zvksStsOk;
  }
  // The transform reads this field and not the hint, so the path is settled here.
  spec->useFloatPath = 1;
  ZvksStatus s = order >= kFirstOverflowingOrder
                     ? zvksStsOrderErr
                     : ZVKS_VARIANT(ownzvksFftInitReal_32f)(&spec->innerSpec, order, flag, 0,
                                                            reinterpret_cast<uint8_t*>(spec + 1), scratch);
  if (s == zvksStsOk) s = ownzvksFftGetBufSizeReal_32f(spec->innerSpec, &spec->workBytes);
  if (s != zvksStsOk) {
    spec->id = 0;
    return s;
  }
  // The query has just stored the inner work size; the N + 2 floats come on top. Order 4 needs no
  // inner work and ends at 72 bytes.
  spec->workBytes += static_cast<int32_t>(4 * n + 8);
  *specOut = spec;
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksFftFwdReal_16s_Sfs)(const int16_t* src, int16_t* dst,
                                                           const ZvksFftSpecReal_16s* spec, int scaleFactor,
                                                           uint8_t* workBuffer) {
  if (spec == nullptr) return zvksStsNullPointerErr;
  if (spec->id != zvksSpecIdFftReal_16s) return zvksStsContextErr;
  if (src == nullptr || dst == nullptr) return zvksStsNullPointerErr;
  if (spec->order == 0) {
    // The sample is read before dst is written, so both may be the same address.
    const int32_t x = load<int16_t>(src);
    int16_t out;
    convert32s16s(&x, &out, 1, scaleFactor);
    store<int16_t>(dst, out);
    store<int16_t>(dst + 1, 0);
    return zvksStsOk;
  }
  WorkBuffer work(workBuffer, spec->workBytes);
  if (work.data() == nullptr) return zvksStsNoMemoryErr;
  if (!spec->useFloatPath) {
    integerTransform(src, dst, spec, scaleFactor, work.as<int32_t>());
    return zvksStsOk;
  }
  const int64_t n = int64_t{1} << spec->order;
  float* w = work.as<float>();
  // When a factor comes back, one fused pass does the whole job; otherwise the three separate
  // steps below run.
  if (const std::optional<float> factor = fusedNarrowingFactor(src, spec->innerSpec, scaleFactor)) {
    fusedFloatPath(src, dst, spec->innerSpec, scaleFactor, *factor, w);
    return zvksStsOk;
  }
  ZVKS_VARIANT(ownzvksFftConvert_16s32f)(src, w, static_cast<int>(n));
  // The transform runs in place on the first N + 2 floats, with its work area right behind them:
  // for order 5 the floats fill bytes 0 to 135 and the work area starts at 136.
  if (const ZvksStatus s = ZVKS_VARIANT(ownzvksFftFwdReal_32f)(w, w, spec->innerSpec, work.data() + 4 * n + 8);
      s != zvksStsOk)
    return s;
  ZVKS_VARIANT(ownzvksFftConvert_32f16s_Sfs)(w, dst, static_cast<int>(n + 2), 1, scaleFactor);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksFftFreeReal_16s)(ZvksFftSpecReal_16s* spec) {
  if (spec == nullptr) return zvksStsNullPointerErr;
  if (spec->id != zvksSpecIdFftReal_16s) return zvksStsContextErr;
  // The id has to be cleared before the block is released. In a block owned by the caller it also
  // makes a second free return a context error.
  spec->id = 0;
  if (spec->libraryAllocated == 1) ZVKS_VARIANT(zvksFree)(spec);
  return zvksStsOk;
}
