// huffman_pairs.cpp: pairs of quantised values through the escape codebook, written or counted (compiled once per
// level).
//
// A pair's key is 64 c(x) + c(y) + 16, c clamping to -16..16; the spec's codewords end in the sign bits. A value
// of magnitude a >= 16 is coded as 16 and followed by its escape sequence: N ones, a zero and the low N + 4 bits
// of a, where N + 5 is the bit width of a. The width is computed, not looked up, so that no magnitude reaches
// outside a table; up to 8191 the sequence is the standard's.
#include <algorithm>
#include <cstdlib>

#include "aac/bit_sink.h"
#include "aac/dispatch_rows.h"
#include "aac/vlc_spec.h"

namespace ZVKS_NS {
namespace {

constexpr int32_t kEscapeMarker = 16;
constexpr int32_t kPairKeyStride = 64;

inline int32_t pairKey(int32_t x, int32_t y) {
  return kPairKeyStride * std::clamp(x, -kEscapeMarker, kEscapeMarker) + std::clamp(y, -kEscapeMarker, kEscapeMarker) +
         kEscapeMarker;
}

// The bits of the escape sequence of a magnitude: 3 + 2 (bit width of a / 16), none below 16.
inline uint32_t escapeBits(uint32_t magnitude) {
  const uint32_t sixteenths = magnitude >> 4;
  const uint32_t width = 32u - uint32_t(__builtin_clz(sixteenths | 1u));
  return (2u * width + 3u) & (0u - uint32_t(sixteenths != 0));
}

// N ones, a zero, the low N + 4 bits of the magnitude (N + 5 its bit width), for a magnitude of 16 or more.
inline uint32_t escapeCode(uint32_t magnitude) {
  const uint32_t prefixOnes = (31u - uint32_t(__builtin_clz(magnitude))) - 4u;
  const uint32_t mantissaBits = prefixOnes + 4u;
  return (((1u << prefixOnes) - 1u) << (mantissaBits + 1u)) | (magnitude & ((1u << mantissaBits) - 1u));
}

template <typename Sink>
inline void putEscape(Sink& sink, uint32_t magnitude) {
  // Escapes are rare in the spectra that choose this book: a predicted branch beats branch-free arithmetic.
  if (magnitude >= kEscapeMarker) sink.put(escapeCode(magnitude), escapeBits(magnitude));
}

// The one walk over the pairs: the writer and the counter see the same codes.
template <typename Sink>
inline void walkPairs(const int16_t* values, int len, const VlcTables& tables, Sink& sink) {
  const int pairs = len / 2;  // an odd last value is not coded; len < 2 codes nothing
  for (int i = 0; i < pairs; ++i) {
    const int32_t x = load<int16_t>(values + 2 * i);
    const int32_t y = load<int16_t>(values + 2 * i + 1);
    const int32_t index = pairKey(x, y) + tables.keyOffset;
    sink.put(tables.codes[index], tables.lengths[index]);
    putEscape(sink, static_cast<uint32_t>(std::abs(x)));
    putEscape(sink, static_cast<uint32_t>(std::abs(y)));
  }
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksHuffEncodePairs_16s)(const int16_t* pSrc, int len, uint8_t** ppBitStream,
                                                            int* pBitOffset, const ZvksVlcSpec_32s* pSpec) {
  if (pSrc == nullptr || ppBitStream == nullptr || pBitOffset == nullptr || pSpec == nullptr)
    return zvksStsNullPointerErr;
  const int bitOffset = load<int>(pBitOffset);
  if (bitOffset < 0 || bitOffset > 7) return zvksStsBitOffsetErr;
  if (!isBuiltVlcSpec(pSpec)) return zvksStsContextErr;
  if (len < 2) return zvksStsOk;  // the position stays as it is
  BitWriter<StreamEdges::exactBytes> writer(load<uint8_t*>(ppBitStream), bitOffset);
  walkPairs(pSrc, len, VlcTables(pSpec), writer);
  writer.finish(ppBitStream, pBitOffset);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksHuffCountEscape_16s)(const int16_t* pSrc, int len, int* pCount,
                                                            const ZvksVlcSpec_32s* pSpec) {
  if (pSrc == nullptr || pCount == nullptr || pSpec == nullptr) return zvksStsNullPointerErr;
  if (!isBuiltVlcSpec(pSpec)) return zvksStsContextErr;
  BitCounter counter;
  walkPairs(pSrc, len, VlcTables(pSpec), counter);
  store<int>(pCount, static_cast<int>(counter.bits()));
  return zvksStsOk;
}
