// vlc_spec.h: the layout of a code-table spec, shared by its builder and every coder that reads it.
//
// The spec lies at the caller's buffer rounded up to 32 bytes: a 32-byte header, then a length table of 2^tableBits
// entries indexed by key + keyOffset, then a code table of (largest key - smallest key + 1) entries indexed alike.
#pragma once

#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"
#include "zvks.h"

namespace ZVKS_NS {

inline constexpr uint32_t kVlcSpecId = 0x434d415f;
inline constexpr size_t kVlcSpecAlignment = 32;

struct VlcSpecHeader {
  uint32_t* lengthTable;  // absolute: the spec is valid only where it was built
  int32_t keyOffset;      // minus the smallest key
  int32_t tableBits;      // significant bits of the key range
  int32_t reserved;
  uint32_t specId;
  uint8_t notWritten[8];
};
static_assert(sizeof(VlcSpecHeader) == 32 && offsetof(VlcSpecHeader, specId) == 20);

inline VlcSpecHeader* vlcSpecHeader(ZvksVlcSpec_32s* buffer) {
  return reinterpret_cast<VlcSpecHeader*>(alignUp(reinterpret_cast<uint8_t*>(buffer), kVlcSpecAlignment));
}
inline const VlcSpecHeader* vlcSpecHeader(const ZvksVlcSpec_32s* buffer) {
  return vlcSpecHeader(const_cast<ZvksVlcSpec_32s*>(buffer));
}

inline bool isBuiltVlcSpec(const ZvksVlcSpec_32s* buffer) { return vlcSpecHeader(buffer)->specId == kVlcSpecId; }

// What a coder needs of a built spec: the code of key k is codes[k + keyOffset], its length lengths[k + keyOffset].
struct VlcTables {
  const uint32_t* lengths;
  const uint32_t* codes;
  int32_t keyOffset;

  explicit VlcTables(const ZvksVlcSpec_32s* buffer) {
    const VlcSpecHeader* header = vlcSpecHeader(buffer);
    lengths = header->lengthTable;
    codes = header->lengthTable + (size_t{1} << header->tableBits);
    keyOffset = header->keyOffset;
  }
  uint32_t length(int32_t key) const { return lengths[key + keyOffset]; }
  uint32_t code(int32_t key) const { return codes[key + keyOffset]; }
};

}  // namespace ZVKS_NS
