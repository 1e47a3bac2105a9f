// vlc_spec.cpp: size query and builder of the code-table spec (compiled once per level).
#include "aac/vlc_spec.h"

#include <climits>

#include "aac/dispatch_rows.h"
#include "common/checks.h"

namespace ZVKS_NS {
namespace {

struct KeyRange {
  int32_t min;
  int32_t max;
  int32_t tableBits;  // significant bits of max - min + 1
  bool fits;          // max - min + 1 is a positive 32-bit number: the tables can be indexed
};

// The caller's table may lie at any address.
ZvksVlcEntry_32s entryAt(const ZvksVlcEntry_32s* table, int i) {
  return load<ZvksVlcEntry_32s>(reinterpret_cast<const uint8_t*>(table) + sizeof(ZvksVlcEntry_32s) * size_t(i));
}

KeyRange keyRangeOf(const ZvksVlcEntry_32s* table, int count) {
  const int32_t first = entryAt(table, 0).key;
  KeyRange range{first, first, 0, false};
  for (int i = 1; i < count; ++i) {
    const int32_t key = entryAt(table, i).key;
    if (key >= range.max) range.max = key;
    if (key < range.min) range.min = key;
  }
  // The span modulo 2^32, read as signed.
  int32_t span = static_cast<int32_t>(static_cast<uint32_t>(range.max) - static_cast<uint32_t>(range.min) + 1u);
  range.fits = span > 0;
  while (span > 0) {
    span >>= 1;
    ++range.tableBits;
  }
  return range;
}

constexpr uint32_t kHeaderBytes = 32;

ZvksStatus checkTable(const ZvksVlcEntry_32s* table, const void* out, int count) {
  if (table == nullptr || out == nullptr) return zvksStsNullPointerErr;
  return count < 1 ? zvksStsVlcErr : zvksStsOk;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksVlcGetSize_32s)(const ZvksVlcEntry_32s* pTable, int count, int* pSize) {
  if (const ZvksStatus s = checkTable(pTable, pSize, count); s != zvksStsOk) return s;
  const KeyRange range = keyRangeOf(pTable, count);
  if (!range.fits) return zvksStsVlcErr;
  // Alignment room, header, 2^n lengths and max - min + 1 codes; a size beyond 32 bits is no size.
  const int64_t entries = (int64_t{range.max} - range.min) + (int64_t{1} << range.tableBits);
  const int64_t bytes = 4 * entries + int64_t{kVlcSpecAlignment} + kHeaderBytes + 4;
  if (bytes > INT32_MAX) return zvksStsVlcErr;
  store<int>(pSize, static_cast<int>(bytes));
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksVlcInit_32s)(const ZvksVlcEntry_32s* pTable, int count, ZvksVlcSpec_32s* pSpec) {
  if (const ZvksStatus s = checkTable(pTable, pSpec, count); s != zvksStsOk) return s;
  const KeyRange range = keyRangeOf(pTable, count);
  if (!range.fits) return zvksStsVlcErr;  // its tables would reach beyond any buffer
  VlcSpecHeader* header = vlcSpecHeader(pSpec);
  uint32_t* lengths = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(header) + kHeaderBytes);
  uint32_t* codes = lengths + (size_t{1} << range.tableBits);
  // Backwards, so that of two entries with one key the earlier one wins.
  for (int i = count - 1; i >= 0; --i) {
    const ZvksVlcEntry_32s entry = entryAt(pTable, i);
    const uint32_t index = static_cast<uint32_t>(entry.key) - static_cast<uint32_t>(range.min);
    const uint32_t kept = static_cast<uint32_t>(entry.length) & 31u;
    lengths[index] = static_cast<uint32_t>(entry.length);
    codes[index] = entry.codeword & ((uint32_t{1} << kept) - 1u);
  }
  header->lengthTable = lengths;
  header->keyOffset = static_cast<int32_t>(0u - static_cast<uint32_t>(range.min));
  header->tableBits = range.tableBits;
  header->reserved = 0;
  header->specId = kVlcSpecId;
  return zvksStsOk;
}
