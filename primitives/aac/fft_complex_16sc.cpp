// fft_complex_16sc.cpp: the complex FFT of 16-bit pairs beneath the 16-bit MDCT (compiled once per level).
//
// Orders 1 to 3 with hint 0 or 1 run a Q14 integer radix-4 transform; every other order converts to floats and
// runs the single-precision complex FFT of its spec, rounding back with ties to even.
#include <algorithm>

#include "aac/mdct16_spec.h"
#include "common/memory.h"
#include "common/work_buffer.h"
#include "core/allocator.h"
#include "core/zero_copy_fill.h"
#include "fft32/integer_spec.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft32/real_16s.h"

namespace ZVKS_NS {
namespace {

// Sizes, builds, runs and frees the spec of a forward complex FFT on 16-bit pairs. The size query
// and the init both ask integerPath which transform applies, so they must get the same order, flag
// and hint, or the buffers will not fit. Init records the choice in the spec, and the transform
// follows it. The spec's id marks it as usable: the transform and the free refuse any other id,
// and a failed build or a free clears it.
constexpr int kMaxOrder = 30;
constexpr int kLargestIntegerOrder = 3;
constexpr int64_t kOrderZeroSpecBytes = 104;
constexpr int64_t kSpecHeaderRoom = 128;
// Aligning a buffer up to 32 bytes can skip as many as 31 of them; this room makes up for the
// loss.
constexpr int64_t kAlignRoom = 32;
constexpr int kRoundHalfEven = 1;
constexpr int kPrescaleBits = 15;

// Rounds up to a multiple of 32: 12 becomes 32, while 64 stays 64.
constexpr int64_t a32(int64_t bytes) { return (bytes + 31) & ~int64_t{31}; }

bool integerPath(int order, int hint) { return (hint == 0 || hint == 1) && order <= kLargestIntegerOrder; }

// The shift of the integer path's final conversion, held where every result is already known (0 or saturated).
int conversionShift(int64_t shift) { return int(std::clamp<int64_t>(shift, -32, 63)); }
// The float path's scale, held where every result is already 0 or saturated.
int floatScale(int scale) { return std::clamp(scale, -120, 120); }

// w must hold 2n 32-bit values. The input is read into w before dst is written, so src and dst may
// be the same buffer.
void integerTransform(const Zvks16sc* src, Zvks16sc* dst, const ZvksFftSpecComplex_16sc* spec, int scaleFactor,
                      int32_t* w) {
  const int n = 1 << spec->order;
  // Scales the input up for precision while leaving headroom for growth over n points: order 3
  // gives 12 bits, and 2^15 * 2^12 * 8 = 2^30 still fits 32 bits. The final conversion adds the
  // same count to its shift to take it out again.
  const int prescale = std::max(0, kPrescaleBits - spec->order);
  ZVKS_VARIANT(ownzvksFftPrescale_16s32s)(reinterpret_cast<const int16_t*>(src), w, 2 * n, prescale);
  auto* z = reinterpret_cast<Zvks32sc*>(w);
  ZVKS_VARIANT(ownzvksFftRadix4_32sc)(z, n, 1, spec->twiddles);
  // Scaling by 1/sqrt(n) at an odd order needs half a power of two, which no shift can give:
  // 1/sqrt(8) is 2^-1 * 2^-0.5, and this multiplication supplies the second factor.
  if (spec->halfShiftOddBit) ZVKS_VARIANT(ownzvksFftMulInvSqrt2_32s)(w, 2 * n);
  ZVKS_VARIANT(ownzvksFftBitRevSwap_32sc)(z, n, spec->swapList);
  ZVKS_VARIANT(ownzvksFftConvert_32s16s_Sfs)
  (w, reinterpret_cast<int16_t*>(dst), 2 * n, conversionShift(int64_t{spec->forwardShift} + scaleFactor + prescale));
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftGetSizeComplex_16sc)(int order, int flag, int hint, int* specSize,
                                                                  int* initSize, int* workSize) {
  if (order < 0 || order > kMaxOrder) return zvksStsOrderErr;
  if (specSize == nullptr || initSize == nullptr || workSize == nullptr) return zvksStsNullPointerErr;
  if (!isNormalisationFlag(flag)) return zvksStsFlagErr;
  if (order == 0) {
    *specSize = int(kOrderZeroSpecBytes);
    *initSize = 0;
    *workSize = 0;
    return zvksStsOk;
  }
  // 64-bit arithmetic keeps the sums below exact: at order 28 the pairs alone take 8n = 2^31
  // bytes, which the INT32_MAX test then refuses although the order passed the first check.
  const int64_t n = int64_t{1} << order;
  int64_t spec, init, work;
  if (integerPath(order, hint)) {
    // Room for the twiddles and the swap list. Order 3 has n = 8, so spec is 64 + 32 = 96, init 32
    // and work 64; with the extra room the results are 224, 64 and 96 bytes.
    spec = a32(8 * n) + a32(4 * (n / 4) + 4);
    init = a32(2 * (n / 4) + 2);
    work = 8 * n;
  } else {
    int s, i, w;
    if (const ZvksStatus status = ZVKS_VARIANT(ownzvksFftGetSizeComplex_32fc)(order, flag, 0, &s, &i, &w);
        status != zvksStsOk)
      return status;
    spec = s;
    init = i;
    // The 8n bytes hold the input as float pairs; the float transform's own work area follows
    // them.
    work = int64_t{w} + 8 * n;
  }
  spec += kSpecHeaderRoom;
  init += kAlignRoom;
  work += kAlignRoom;
  // The outputs are stored after this last test, so a failing call leaves them untouched.
  if (spec > INT32_MAX || init > INT32_MAX || work > INT32_MAX) return zvksStsOrderErr;
  *specSize = int(spec);
  *initSize = int(init);
  *workSize = int(work);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftInitComplex_16sc)(ZvksFftSpecComplex_16sc** specOut, int order, int flag,
                                                               int hint, uint8_t* specBuffer, uint8_t* initBuffer) {
  if (specOut == nullptr) return zvksStsNullPointerErr;
  if (order < 0 || order > kMaxOrder) return zvksStsOrderErr;
  if (specBuffer == nullptr) return zvksStsNullPointerErr;
  ZvksFftSpecComplex_16sc* spec = nullptr;
  if (const ZvksStatus s = openIntegerSpec<ZvksFftSpecComplex_16sc, &ZvksFftSpecComplex_16sc::halfShiftOddBit>(
          specBuffer, zvksSpecIdFftComplex_16sc, order, flag, hint, &spec);
      s != zvksStsOk)
    return s;
  if (order == 0) {
    *specOut = spec;
    return zvksStsOk;
  }
  if (initBuffer == nullptr) {
    spec->id = 0;  // a spec without its tables must not pass for a built one
    return zvksStsNullPointerErr;
  }
  uint8_t* scratch = alignUp(initBuffer, 32);
  const int64_t n = int64_t{1} << order;
  if (integerPath(order, hint)) {
    auto* sine = reinterpret_cast<int16_t*>(scratch);
    ZVKS_VARIANT(ownzvksFftInitSinTable_16s)(order, sine);
    // The tables lie in the same buffer, right behind the spec, and the spec points to them by
    // address. Its bytes therefore cannot be moved or copied elsewhere and still stand alone.
    auto* list = reinterpret_cast<int32_t*>(spec + 1);
    spec->swapList = list;
    // The swap list must be built first, because its builder returns the place where the twiddles
    // begin.
    uint8_t* twiddles = buildSwapList(order, list);
    spec->twiddles = reinterpret_cast<const int16_t*>(twiddles);
    buildTwiddles16s(order, sine, order, reinterpret_cast<int16_t*>(twiddles));
    spec->workBytes = int32_t(8 * n);
    *specOut = spec;
    return zvksStsOk;
  }
  spec->useFloatPath = 1;
  ZvksStatus status = ZVKS_VARIANT(ownzvksFftInitComplex_32fc)(&spec->floatSpec, order, flag, 0,
                                                               reinterpret_cast<uint8_t*>(spec + 1), scratch);
  int floatWork = 0;
  if (status == zvksStsOk) status = ownzvksFftGetBufSizeComplex_32fc(spec->floatSpec, &floatWork);
  if (status == zvksStsOk && int64_t{floatWork} + 8 * n > INT32_MAX) status = zvksStsOrderErr;
  if (status != zvksStsOk) {
    spec->id = 0;
    return status;
  }
  spec->workBytes = int32_t(int64_t{floatWork} + 8 * n);
  *specOut = spec;
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftFreeComplex_16sc)(ZvksFftSpecComplex_16sc* spec) {
  if (spec == nullptr) return zvksStsNullPointerErr;
  if (spec->id != zvksSpecIdFftComplex_16sc) return zvksStsContextErr;
  // The id is cleared before the memory may go. A spec in the caller's own buffer is just
  // invalidated, and the buffer stays with the caller.
  spec->id = 0;
  if (spec->libraryAllocated == 1) ZVKS_VARIANT(zvksFree)(spec);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFftFwdComplex_16sc_Sfs)(const Zvks16sc* src, Zvks16sc* dst,
                                                                  const ZvksFftSpecComplex_16sc* spec, int scaleFactor,
                                                                  uint8_t* workBuffer) {
  if (spec == nullptr) return zvksStsNullPointerErr;
  if (spec->id != zvksSpecIdFftComplex_16sc) return zvksStsContextErr;
  if (src == nullptr || dst == nullptr) return zvksStsNullPointerErr;
  // A one-point transform is its input, so the pair is only scaled and no work buffer is needed.
  if (spec->order == 0) {
    const int32_t pair[2] = {load<int16_t>(reinterpret_cast<const int16_t*>(src)),
                             load<int16_t>(reinterpret_cast<const int16_t*>(src) + 1)};
    ZVKS_VARIANT(ownzvksFftConvert_32s16s_Sfs)(pair, reinterpret_cast<int16_t*>(dst), 2, conversionShift(scaleFactor));
    return zvksStsOk;
  }
  WorkBuffer work(workBuffer, spec->workBytes);
  if (work.data() == nullptr) return zvksStsNoMemoryErr;
  if (!spec->useFloatPath) {
    integerTransform(src, dst, spec, scaleFactor, work.as<int32_t>());
    return zvksStsOk;
  }
  const int n = 1 << spec->order;
  float* floats = work.as<float>();
  ZVKS_VARIANT(ownzvksFftConvert_16s32f)(reinterpret_cast<const int16_t*>(src), floats, 2 * n);
  auto* data = reinterpret_cast<Zvks32fc*>(floats);
  // Runs in place on the floats, with its work area 8n bytes in, at 8192 for n = 1024. A failure
  // returns before dst is written.
  if (const ZvksStatus s =
          ZVKS_VARIANT(ownzvksFftFwdComplex_32fc)(data, data, spec->floatSpec, work.data() + 8 * size_t(n));
      s != zvksStsOk)
    return s;
  ZVKS_VARIANT(ownzvksFftConvert_32f16s_Sfs)
  (floats, reinterpret_cast<int16_t*>(dst), 2 * n, kRoundHalfEven, floatScale(scaleFactor));
  return zvksStsOk;
}
