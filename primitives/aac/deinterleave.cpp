// deinterleave.cpp: interleaved PCM frames into one plane per channel (compiled once per level).
#include <emmintrin.h>

#include "aac/dispatch_rows.h"
#include "common/memory.h"

namespace ZVKS_NS {
namespace {

// Splits interleaved 16-bit samples into one plane per channel. zvksDeinterleave_16s checks the
// arguments, then hands two channels to the SSE2 kernel and any other count to a scalar loop. The
// kernel checks neither pointers nor length, so whoever calls it directly must have done so.
constexpr size_t kVectorAlignment = 16;
// Eight frames are 16 samples: a step reads two 16-byte vectors and fills one in each plane.
// Pointers therefore advance by multiples of 16 bytes, and one alignment test before the loop
// holds for all steps.
constexpr uint32_t kFramesPerStep = 8;

inline __m128i loadVector(const int16_t* p, bool aligned) {
  return aligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(p))
                 : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void storeVector(int16_t* p, __m128i v, bool aligned) {
  if (aligned)
    _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
  else
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// Even samples to the left plane, odd ones to the right, eight frames per step.
extern "C" void ZVKS_VARIANT(ownzvksDeinterleave_16s_Stereo)(const int16_t* pSrc, int16_t* pLeft, int16_t* pRight,
                                                             uint32_t len) {
  const bool aligned =
      isAligned(pSrc, kVectorAlignment) && isAligned(pLeft, kVectorAlignment) && isAligned(pRight, kVectorAlignment);
  uint32_t i = 0;
  // The entry passes at most 2^31 - 1 frames, so neither i + 8 nor 2 * i wraps in 32 bits. With
  // len = 19 two steps run and frames 16 to 18 go to the scalar loop.
  for (; i + kFramesPerStep <= len; i += kFramesPerStep) {
    const __m128i a = loadVector(pSrc + 2 * i, aligned);
    const __m128i b = loadVector(pSrc + 2 * i + 8, aligned);
    // Sign-extended halves of each 32-bit frame pack back to 16 bits exactly.
    const __m128i left =
        _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    // The odd sample is the upper half of its lane, so one arithmetic shift extracts it with its
    // sign. Left 1 and right -2 form 0xFFFE0001, which shifts to -2.
    const __m128i right = _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
    storeVector(pLeft + i, left, aligned);
    storeVector(pRight + i, right, aligned);
  }
  for (; i < len; ++i) {
    store<int16_t>(pLeft + i, load<int16_t>(pSrc + 2 * i));
    store<int16_t>(pRight + i, load<int16_t>(pSrc + 2 * i + 1));
  }
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksDeinterleave_16s)(const int16_t* pSrc, int channels, int len, int16_t** ppDst) {
  if (ppDst == nullptr || pSrc == nullptr) return zvksStsNullPointerErr;
  if (channels < 1) return zvksStsChannelCountErr;
  if (len < 1) return zvksStsLengthErr;
  ZvksStatus status = isAligned(pSrc, kVectorAlignment) ? zvksStsOk : zvksStsMisalignedWarn;
  for (int c = 0; c < channels; ++c) {
    const int16_t* plane = load<int16_t*>(ppDst + c);
    // All planes are checked before the first copy, so a null one leaves every plane unwritten.
    if (plane == nullptr) return zvksStsNullPointerErr;
    if (!isAligned(plane, kVectorAlignment)) status = zvksStsMisalignedWarn;
  }
  if (channels == 2) {
    ZVKS_VARIANT(ownzvksDeinterleave_16s_Stereo)(pSrc, load<int16_t*>(ppDst), load<int16_t*>(ppDst + 1), uint32_t(len));
    return status;
  }
  for (int c = 0; c < channels; ++c) {
    int16_t* plane = load<int16_t*>(ppDst + c);
    // The index is formed in size_t because frames times channels can exceed an int.
    for (int i = 0; i < len; ++i) store<int16_t>(plane + i, load<int16_t>(pSrc + size_t(i) * size_t(channels) + c));
  }
  return status;
}
