// The code-table spec: its layout, its size and its checks.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "aac/dispatch_rows.h"
#include "escape_codebook.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

constexpr uint32_t kSpecId = 0x434d415f;

// The start of a built spec as these tests expect it. With 8-byte pointers it takes 24 bytes, and
// the tables begin at byte 32. An entry's index in both tables is its key plus keyOffset, so the
// smallest key has index 0.
struct Header {
  uint32_t* lengthTable;
  int32_t keyOffset;
  int32_t tableBits;
  int32_t reserved;
  uint32_t specId;
};

// A spec buffer prefilled with a pattern, so that unwritten entries show.
struct SpecBuffer {
  // The 128 extra bytes cover the rounding in start() and the offset, and leave a patterned tail
  // behind the spec.
  explicit SpecBuffer(size_t bytes, size_t offset = 0) : storage(bytes + 128, 0xC3), offset(offset) {}
  ZvksVlcSpec_32s* spec() { return reinterpret_cast<ZvksVlcSpec_32s*>(start()); }
  // A multiple of 32 plus offset, wherever the vector was allocated. The outer % 32 turns a
  // padding of 32 into 0 when the storage is already aligned. Offset 1 is the most demanding one,
  // needing 31 bytes of padding before the spec.
  uint8_t* start() { return storage.data() + (32 - reinterpret_cast<uintptr_t>(storage.data()) % 32) % 32 + offset; }
  // Repeats the rounding that init applies to the pointer it is given; the two must agree for the
  // header and table reads below to be right.
  uint8_t* specStart() {
    const auto a = reinterpret_cast<uintptr_t>(start());
    return start() + (32 - a % 32) % 32;
  }
  Header header() {
    Header h;
    std::memcpy(&h, specStart(), sizeof h);
    return h;
  }
  uint32_t length(int index) { return load(32 + 4 * index); }
  // The codes follow a length table of 2^tableBits entries, which may be longer than the key span.
  // With tableBits 2, code 2 is at 32 + 4 * (2 + 4) = byte 56. It needs a successful init first,
  // since tableBits is read from the header.
  uint32_t code(int index) { return load(32 + 4 * (index + (1 << header().tableBits))); }
  uint32_t load(size_t at) {
    uint32_t v;
    std::memcpy(&v, specStart() + at, 4);
    return v;
  }
  std::vector<uint8_t> storage;
  size_t offset;
};

// The sizes follow 64 + 4 * 2^tableBits + 4 * span, where span is the largest key minus the
// smallest plus 1 and 2^tableBits is the first power of two above it. Keys 3 to 5 give 64 + 16 +
// 12 = 92; keys -1024 to 1056 have a span of 2081 and give 64 + 16384 + 8324 = 24772. The code
// table is not padded to a power of two.
TEST(VlcSpec, LayoutFollowsTheKeyRange) {
  for (const auto& getSize : ZVKS_VARIANTS(zvksVlcGetSize_32s)) {
    if (!getSize.runnable) continue;
    SCOPED_TRACE(getSize.level);
    struct Case {
      std::vector<ZvksVlcEntry_32s> table;
      int size;
      int32_t keyOffset;
      int32_t tableBits;
    };
    std::vector<ZvksVlcEntry_32s> keys0to7;
    keys0to7.reserve(8);
    for (int k = 0; k < 8; ++k) keys0to7.push_back({k, uint32_t(k), 3});
    const Case cases[] = {
        {{{7, 1, 1}}, 76, -7, 1},
        {{{3, 1, 2}, {5, 2, 3}, {3, 3, 4}}, 92, -3, 2},
        {keys0to7, 160, 0, 4},                             // a span of 8, a power of two, takes 4 bits
        {{{0, 1, 1}, {120, 1, 1}}, 1060, 0, 7},            // the scalefactor book's keys
        {{{-1024, 1, 1}, {1056, 1, 1}}, 24772, 1024, 12},  // the escape book's keys
        {{{1462, 1, 1}, {-878, 1, 1}}, 25812, 878, 12},    // the keys of books 3 and 4
    };
    for (const Case& c : cases) {
      int size = -1;
      ASSERT_EQ(getSize.fn(c.table.data(), int(c.table.size()), &size), zvksStsOk);
      EXPECT_EQ(size, c.size);
      // Offset 1 uses up 31 of the spare bytes included in the size, so the spec sits as late in
      // the buffer as it can.
      SpecBuffer buffer(size_t(size), 1);
      ASSERT_EQ(base_zvksVlcInit_32s(c.table.data(), int(c.table.size()), buffer.spec()), zvksStsOk);
      const Header h = buffer.header();
      EXPECT_EQ(h.keyOffset, c.keyOffset);
      EXPECT_EQ(h.tableBits, c.tableBits);
      EXPECT_EQ(h.reserved, 0);
      EXPECT_EQ(h.specId, kSpecId);
      EXPECT_EQ(reinterpret_cast<uint8_t*>(h.lengthTable), buffer.specStart() + 32);
    }
  }
}

TEST(VlcSpec, EarlierEntryWinsAndUnnamedKeysKeepTheBuffer) {
  // Keys 3 to 6 span 4, so tableBits is 3 and the codes start at entry 8. Key 3 appears twice with
  // different codes, key 4 is absent, and the codeword of key 6 has more bits set than its length
  // of 5.
  const std::vector<ZvksVlcEntry_32s> table = {{3, 1, 2}, {5, 2, 3}, {3, 3, 4}, {6, 0xFFFFFFFF, 5}};
  for (const auto& init : ZVKS_VARIANTS(zvksVlcInit_32s)) {
    if (!init.runnable) continue;
    SCOPED_TRACE(init.level);
    SpecBuffer buffer(200, 1);  // at 32k + 1: the spec starts at 32k + 32
    ASSERT_EQ(init.fn(table.data(), int(table.size()), buffer.spec()), zvksStsOk);
    EXPECT_EQ(buffer.specStart(), buffer.start() + 31);
    EXPECT_EQ(buffer.length(0), 2u);
    EXPECT_EQ(buffer.code(0), 1u);
    EXPECT_EQ(buffer.length(1), 0xC3C3C3C3u);  // key 4: no entry
    EXPECT_EQ(buffer.code(1), 0xC3C3C3C3u);
    EXPECT_EQ(buffer.length(2), 3u);
    EXPECT_EQ(buffer.code(2), 2u);
    EXPECT_EQ(buffer.code(3), 31u);  // the codeword cut to its length
    // The padding between the pointer passed in and the aligned spec must keep the fill pattern.
    for (int i = 0; i < 31; ++i) EXPECT_EQ(buffer.storage[i + (buffer.start() - buffer.storage.data())], 0xC3);
    EXPECT_EQ(buffer.load(24), 0xC3C3C3C3u);  // the header's last 8 bytes are not written
    EXPECT_EQ(buffer.load(28), 0xC3C3C3C3u);
  }
}

TEST(VlcSpec, ChecksPointersThenCount) {
  const ZvksVlcEntry_32s entry{1, 1, 1};
  for (const auto& getSize : ZVKS_VARIANTS(zvksVlcGetSize_32s)) {
    if (!getSize.runnable) continue;
    int size = 1234;
    EXPECT_EQ(getSize.fn(nullptr, 0, &size), zvksStsNullPointerErr);
    EXPECT_EQ(getSize.fn(&entry, 1, nullptr), zvksStsNullPointerErr);
    EXPECT_EQ(getSize.fn(&entry, 0, &size), zvksStsVlcErr);
    EXPECT_EQ(getSize.fn(&entry, -3, &size), zvksStsVlcErr);
    const ZvksVlcEntry_32s wide[] = {{INT32_MIN, 1, 1}, {INT32_MAX, 1, 1}};  // a key span beyond 32 bits
    EXPECT_EQ(getSize.fn(wide, 2, &size), zvksStsVlcErr);
    // One check after all the failing calls is enough, as a write by any of them would have
    // replaced 1234.
    EXPECT_EQ(size, 1234);
  }
  for (const auto& init : ZVKS_VARIANTS(zvksVlcInit_32s)) {
    if (!init.runnable) continue;
    SpecBuffer buffer(100);
    EXPECT_EQ(init.fn(nullptr, 0, buffer.spec()), zvksStsNullPointerErr);
    EXPECT_EQ(init.fn(&entry, 1, nullptr), zvksStsNullPointerErr);
    EXPECT_EQ(init.fn(&entry, 0, buffer.spec()), zvksStsVlcErr);
    const ZvksVlcEntry_32s wide[] = {{INT32_MIN, 1, 1}, {INT32_MAX, 1, 1}};
    EXPECT_EQ(init.fn(wide, 2, buffer.spec()), zvksStsVlcErr);
    for (uint8_t b : buffer.storage) ASSERT_EQ(b, 0xC3);
  }
}

TEST(VlcSpec, PublicEntriesBuildTheEscapeBook) {
  const auto book = zvks_test::signedEscapeBook();
  int size = 0;
  ASSERT_EQ(zvksVlcGetSize_32s(book.data(), int(book.size()), &size), zvksStsOk);
  EXPECT_EQ(size, 24772);
  SpecBuffer buffer{size_t(size)};
  ASSERT_EQ(zvksVlcInit_32s(book.data(), int(book.size()), buffer.spec()), zvksStsOk);
  // The pair (0, 0) has key 16, and keyOffset 1024 moves it to index 1040. In the same way (1, 1)
  // has key 81 and index 1105, and (-1, -1) has key -49 and index 975.
  EXPECT_EQ(buffer.length(16 + 1024), 4u);  // (0, 0)
  EXPECT_EQ(buffer.code(16 + 1024), 0u);
  EXPECT_EQ(buffer.length(1024 + 64 + 16 + 1), 6u);       // (1, 1): 0001 then two sign bits 00
  EXPECT_EQ(buffer.code(1024 - 64 + 16 - 1), 0b000111u);  // (-1, -1)
}

}  // namespace
