// vlc_coding.cpp: code every key through a code-table spec, or count the bits it would take (compiled once per
// level).
#include "aac/bit_sink.h"
#include "aac/dispatch_rows.h"
#include "aac/vlc_spec.h"

namespace ZVKS_NS {
namespace {

// The one walk over the keys: the writer and the counter see the same codes.
template <typename Sink>
inline void walkKeys(const int16_t* keys, int count, const VlcTables& tables, Sink& sink) {
  for (int i = 0; i < count; ++i) {
    const int32_t index = load<int16_t>(keys + i) + tables.keyOffset;
    sink.put(tables.codes[index], tables.lengths[index]);
  }
}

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
  BitCounter counter;
  walkKeys(pSrc, len, VlcTables(pSpec), counter);
  store<int>(pCount, static_cast<int>(counter.bits()));
  return zvksStsOk;
}
