// sqrt_16.cpp: integer square roots into 16-bit values, and the byte look-up (compiled once per level).
#include <emmintrin.h>

#include <cstdint>

#include "common/memory.h"
#include "divide/head_block_tail.h"
#include "sqrt/element_types.h"
#include "sqrt/rounded_root.h"

namespace ZVKS_NS {
namespace {

constexpr int kBlock = 8;
// Above 8 every unsigned root rounds to 0 (sqrt(65535) * 2^-9 is below one half); below -15 every nonzero one
// saturates (sqrt(1) * 2^16 = 65536).
constexpr int kUnsignedZeroFrom = 9;
constexpr int kUnsignedSaturatedBelow = -15;
// Signed elements above 0xFFFF >> (-2s - 15) saturate at s from -9 down; the bound keeps x * 4^-s below 2^31.
constexpr int kBoundedFromScale = -9;
// Below this the 32-bit powers leave the range of the shared root; every positive root saturates there.
constexpr int64_t kSaturatingPower = 0x3fff0000;  // 32767^2 - 1, whose root rounds to 32767

// The eight rounded roots of a block at scale factors -14 to 8; bit k of the result for a negative element k.
int rootBlock(const int16_t* pSrc, int16_t* pDst, int scaleFactor, int16_t bound) {
  alignas(16) int32_t x[kBlock];
  int signs = 0;
  for (int k = 0; k < kBlock; ++k) {
    int16_t v = load<int16_t>(pSrc + k);
    if (v > bound) v = bound;
    signs |= (v < 0) << k;
    x[k] = v < 0 ? 0 : v;
  }
  __m128i roots;
  if (scaleFactor < kRootMinScale) {
    // Every positive root is at least 2^15.
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi32(INT16_MAX);
    const __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(x));
    const __m128i x1 = _mm_load_si128(reinterpret_cast<const __m128i*>(x + 4));
    roots =
        _mm_packs_epi32(_mm_and_si128(_mm_cmpgt_epi32(x0, zero), top), _mm_and_si128(_mm_cmpgt_epi32(x1, zero), top));
  } else {
    const RoundedRoot root(scaleFactor);
    roots = root(_mm_load_si128(reinterpret_cast<const __m128i*>(x)),
                 _mm_load_si128(reinterpret_cast<const __m128i*>(x + 4)));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst), roots);
  return signs;
}

int16_t signedBound(int scaleFactor) {
  return scaleFactor > kBoundedFromScale ? INT16_MAX : static_cast<int16_t>(0xffff >> (-2 * scaleFactor - 15));
}

ZvksSqrt16sBlock blockRoutine(int scaleFactor) {
  if (scaleFactor == 0) return ZVKS_VARIANT(ownzvksSqrt_16s_Sfs0);
  if (scaleFactor == 1) return ZVKS_VARIANT(ownzvksSqrt_16s_Sfs1);
  if (scaleFactor > 1) return ZVKS_VARIANT(ownzvksSqrt_16s_SfsPos);
  if (scaleFactor >= -3) return ZVKS_VARIANT(ownzvksSqrt_16s_SfsNeg);
  if (scaleFactor >= -8) return ZVKS_VARIANT(ownzvksSqrt_16s_SfsNegLarge);
  return ZVKS_VARIANT(ownzvksSqrt_16s_SfsNegSat);
}

// The result word from the negative lanes: at -3 and above the signs folded into the two halves of a 32-bit word
// (even lanes in bit 15, odd lanes in bit 31), below it the sign-byte mask (bit 2k + 1 for lane k).
int negativeResult(int lanes, int scaleFactor) {
  int result = 0;
  for (int k = 0; k < kBlock; ++k) {
    if ((lanes >> k & 1) == 0) continue;
    if (scaleFactor >= -3)
      result |= static_cast<int>(k % 2 == 0 ? 0x00008000u : 0x80000000u);
    else
      result |= 2 << (2 * k);
  }
  return result;
}

uint16_t unsignedRoot(uint16_t x, int scaleFactor) {
  if (x == 0 || scaleFactor >= kUnsignedZeroFrom) return 0;
  if (scaleFactor < kUnsignedSaturatedBelow) return UINT16_MAX;
  const uint64_t r = WideRoundedRoot::of(x, scaleFactor);
  return r > UINT16_MAX ? UINT16_MAX : static_cast<uint16_t>(r);
}

void unsignedRoots(const uint16_t* pSrc, uint16_t* pDst, int len, int scaleFactor) {
  for (int i = 0; i < len; ++i) store<uint16_t>(pDst + i, unsignedRoot(load<uint16_t>(pSrc + i), scaleFactor));
}

void lookup(const uint8_t* pSrc, uint8_t* pDst, int len, const uint8_t* pTable) {
  for (int i = 0; i < len; ++i) pDst[i] = pTable[pSrc[i]];
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" int ZVKS_VARIANT(ownzvksSqrt_16s_Sfs)(const int16_t* pSrc, int16_t* pDst, int len, int scaleFactor) {
  const ZvksSqrt16sBlock block = blockRoutine(scaleFactor);
  int lanes = 0;
  const int head = headTo16Bytes(pDst, len);
  int i = 0;
  if (head > 0) {
    lanes |= ZVKS_VARIANT(ownzvksSqrt_16s_Partial)(pSrc, pDst, head, scaleFactor, block);
    i = head;
  }
  for (; len - i >= kBlock; i += kBlock) lanes |= block(pSrc + i, pDst + i, scaleFactor);
  if (i < len) lanes |= ZVKS_VARIANT(ownzvksSqrt_16s_Partial)(pSrc + i, pDst + i, len - i, scaleFactor, block);
  return negativeResult(lanes, scaleFactor);
}

extern "C" int ZVKS_VARIANT(ownzvksSqrt_16s_Partial)(const int16_t* pSrc, int16_t* pDst, int count, int scaleFactor,
                                                     ZvksSqrt16sBlock block) {
  int16_t in[kBlock], out[kBlock];
  for (int k = 0; k < kBlock; ++k) in[k] = load<int16_t>(pSrc + (k < count ? k : 0));
  const int lanes = block(in, out, scaleFactor);
  for (int k = 0; k < count; ++k) store<int16_t>(pDst + k, out[k]);
  return lanes & ((1 << count) - 1);  // the copies add no sign of their own
}

extern "C" int ZVKS_VARIANT(ownzvksSqrt_16s_Sfs0)(const int16_t* pSrc, int16_t* pDst, int scaleFactor) {
  return rootBlock(pSrc, pDst, scaleFactor, INT16_MAX);
}
extern "C" int ZVKS_VARIANT(ownzvksSqrt_16s_Sfs1)(const int16_t* pSrc, int16_t* pDst, int scaleFactor) {
  return rootBlock(pSrc, pDst, scaleFactor, INT16_MAX);
}
extern "C" int ZVKS_VARIANT(ownzvksSqrt_16s_SfsPos)(const int16_t* pSrc, int16_t* pDst, int scaleFactor) {
  return rootBlock(pSrc, pDst, scaleFactor, INT16_MAX);
}
// At -3 too the root is settled exactly: the shared root refines its estimate at every scale factor.
extern "C" int ZVKS_VARIANT(ownzvksSqrt_16s_SfsNeg)(const int16_t* pSrc, int16_t* pDst, int scaleFactor) {
  return rootBlock(pSrc, pDst, scaleFactor, INT16_MAX);
}
extern "C" int ZVKS_VARIANT(ownzvksSqrt_16s_SfsNegLarge)(const int16_t* pSrc, int16_t* pDst, int scaleFactor) {
  return rootBlock(pSrc, pDst, scaleFactor, INT16_MAX);
}
extern "C" int ZVKS_VARIANT(ownzvksSqrt_16s_SfsNegSat)(const int16_t* pSrc, int16_t* pDst, int scaleFactor) {
  return rootBlock(pSrc, pDst, scaleFactor, signedBound(scaleFactor));
}

extern "C" void ZVKS_VARIANT(ownzvksSqrt_16u_Sfs)(const uint16_t* pSrc, uint16_t* pDst, int len, int scaleFactor) {
  unsignedRoots(pSrc, pDst, len, scaleFactor);
}
extern "C" void ZVKS_VARIANT(ownzvksSqrt_16u)(const uint16_t* pSrc, uint16_t* pDst, int len, int scaleFactor) {
  unsignedRoots(pSrc, pDst, len, scaleFactor);
}

extern "C" void ZVKS_VARIANT(ownzvksLookup_8u)(const uint8_t* pSrc, uint8_t* pDst, int len, const uint8_t* pTable) {
  lookup(pSrc, pDst, len, pTable);
}
extern "C" void ZVKS_VARIANT(ownzvksTableLookup_8u)(const uint8_t* pSrc, uint8_t* pDst, int len,
                                                    const uint8_t* pTable) {
  lookup(pSrc, pDst, len, pTable);
}

// At 0 and below elements are clamped to 32767^2 - 1 first, which changes no result; above 0 the full 64-bit value
// is rounded.
extern "C" int ZVKS_VARIANT(ownzvksSqrt_64s16s)(const int64_t* pSrc, int16_t* pDst, int len, int scaleFactor) {
  int negative = 0;
  for (int i = 0; i < len; ++i) {
    const int64_t x = load<int64_t>(pSrc + i);
    negative |= x < 0;
    int16_t r = 0;
    if (x > 0) {
      if (scaleFactor < kRootMinScale) {
        r = INT16_MAX;
      } else {
        const uint64_t v = static_cast<uint64_t>(scaleFactor <= 0 && x > kSaturatingPower ? kSaturatingPower : x);
        const uint64_t root = WideRoundedRoot::of(v, scaleFactor);
        r = root > INT16_MAX ? INT16_MAX : static_cast<int16_t>(root);
      }
    }
    store<int16_t>(pDst + i, r);
  }
  return negative;
}
