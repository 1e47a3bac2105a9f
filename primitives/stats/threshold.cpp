// threshold.cpp: the in-place threshold of a 16-bit vector.
#include <emmintrin.h>

#include <cstdint>

#include "common/checks.h"
#include "stats/stats.h"
#include "stats/transform.h"

namespace ZVKS_NS {
namespace {

constexpr int kRelationBelow = 0;  // raise what lies below the level
constexpr int kRelationAbove = 4;  // lower what lies above it

// Both forms of the rule must give the same result for every value, so that an element's result
// does not depend on which one handles it. With level 100, raising turns 40 into 100 and keeps
// 250; lowering does the reverse.
template <bool Raise>
struct Threshold16s {
  static constexpr int width = 8;
  int16_t level;
  void block(const int16_t* src, int16_t* dst) const {
    // All eight elements are read before any is written, so src may equal dst, and the unaligned
    // load and store need no 16-byte boundary.
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i l = _mm_set1_epi16(level);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), Raise ? _mm_max_epi16(x, l) : _mm_min_epi16(x, l));
  }
  int16_t element(int16_t x) const { return Raise ? (x < level ? level : x) : (x > level ? level : x); }
};

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksThresholdInplace_16s_Kernel)(int level, const int16_t* pSrc, int16_t* pDst, int len,
                                                                 int flag) {
  const auto level16 = static_cast<int16_t>(level);
  // Only 0 raises; any other flag lowers.
  if (flag == 0) {
    transform(pSrc, pDst, len, Threshold16s<true>{level16});
  } else {
    transform(pSrc, pDst, len, Threshold16s<false>{level16});
  }
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksThresholdInplace_16s)(int16_t* pSrcDst, int len, int16_t level,
                                                                int relation) {
  // The order of the checks decides which status a call with several bad arguments gets, and a
  // rejected call writes nothing.
  if (const ZvksStatus s = checkPointers(pSrcDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  if (relation != kRelationBelow && relation != kRelationAbove) return zvksStsRelationErr;
  // The relation codes 0 and 4 become the kernel's flags 0 and 1.
  ZVKS_VARIANT(ownzvksThresholdInplace_16s_Kernel)(level, pSrcDst, pSrcDst, len, relation == kRelationBelow ? 0 : 1);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksThresholdInplace_16s)(int16_t* pSrcDst, int len, int16_t level) {
  return ZVKS_VARIANT(ownzvksThresholdInplace_16s)(pSrcDst, len, level, kRelationBelow);
}
