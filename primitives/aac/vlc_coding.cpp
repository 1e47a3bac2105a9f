// vlc_coding.cpp: code every key through a code-table spec, or count the bits it would take (compiled once per
// level).
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include "aac/bit_sink.h"
#include "aac/dispatch_rows.h"
#include "aac/vlc_spec.h"

namespace ZVKS_NS {
namespace {

// The walk of the writer: the code of every key, in order.
template <typename Sink>
inline void walkKeys(const int16_t* keys, int count, const VlcTables& tables, Sink& sink) {
  for (int i = 0; i < count; ++i) {
    const int32_t index = load<int16_t>(keys + i) + tables.keyOffset;
    sink.put(tables.codes[index], tables.lengths[index]);
  }
}

// The length of key i's code. The empty statement between index and load keeps the look-ups scalar: without
// gather instructions the vector form that a compiler would make of a loop of them moves every index out of a
// vector register on its own, which costs more than it saves.
inline uint32_t lengthOf(const int16_t* keys, int i, const VlcTables& tables) {
  int32_t index = load<int16_t>(keys + i) + tables.keyOffset;
  asm("" : "+r"(index));
  return tables.lengths[index];
}

#if defined(__SSE4_1__)
// The sum of the keys' lengths modulo 2^32 (so the order of the additions does not matter): four keys sign-extended
// and offset at a time, their lengths loaded one by one into four running sums; the last keys one at a time.
inline uint32_t countKeys(const int16_t* keys, int count, const VlcTables& tables) {
  const __m128i offset = _mm_set1_epi32(tables.keyOffset);
  uint32_t sums[4] = {};
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i index =
        _mm_add_epi32(_mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(keys + i))), offset);
    sums[0] += tables.lengths[_mm_cvtsi128_si32(index)];
    sums[1] += tables.lengths[_mm_extract_epi32(index, 1)];
    sums[2] += tables.lengths[_mm_extract_epi32(index, 2)];
    sums[3] += tables.lengths[_mm_extract_epi32(index, 3)];
  }
  for (; i < count; ++i) sums[0] += lengthOf(keys, i, tables);
  return sums[0] + sums[1] + sums[2] + sums[3];
}
#else
// The sum of the keys' lengths modulo 2^32 (so the order of the additions does not matter), one key at a time into
// two running sums.
inline uint32_t countKeys(const int16_t* keys, int count, const VlcTables& tables) {
  uint32_t even = 0, odd = 0;
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    even += lengthOf(keys, i, tables);
    odd += lengthOf(keys, i + 1, tables);
  }
  if (i < count) even += lengthOf(keys, i, tables);
  return even + odd;
}
#endif

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksVlcEncode_16s)(const int16_t* pSrc, int len, uint8_t** ppBitStream,
                                                      int* pBitOffset, const ZvksVlcSpec_32s* pSpec) {
  if (pSrc == nullptr || pSpec == nullptr || ppBitStream == nullptr || pBitOffset == nullptr)
    return zvksStsNullPointerErr;
  const int bitOffset = load<int>(pBitOffset);
  if (len < 1 || bitOffset < 0 || bitOffset > 7 || !isBuiltVlcSpec(pSpec)) return zvksStsVlcErr;
  BitWriter<StreamEdges::wholeWords> writer(load<uint8_t*>(ppBitStream), bitOffset);
  walkKeys(pSrc, len, VlcTables(pSpec), writer);
  writer.finish(ppBitStream, pBitOffset);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksVlcCount_16s)(const int16_t* pSrc, int len, int* pCount,
                                                     const ZvksVlcSpec_32s* pSpec) {
  if (pSrc == nullptr || pCount == nullptr || pSpec == nullptr) return zvksStsNullPointerErr;
  if (len < 1 || !isBuiltVlcSpec(pSpec)) return zvksStsVlcErr;
  store<int>(pCount, static_cast<int>(countKeys(pSrc, len, VlcTables(pSpec))));
  return zvksStsOk;
}
