// The key coder and its counter: what a bit-by-bit reader finds, from every start position.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "aac/dispatch_rows.h"
#include "bit_reader.h"
#include "escape_codebook.h"
#include "stream_fixture.h"
#include "support/level_scope.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::BitReader;
using zvks_test::Stream;

// A built spec together with the entries it came from, which the tests use to decode keys and add
// up code lengths. The spec's header holds the absolute address of its length table inside buffer,
// so a copied BuiltSpec would still point into the buffer of its source; build one and use it in
// place.
struct BuiltSpec {
  explicit BuiltSpec(const std::vector<ZvksVlcEntry_32s>& table) : entries(table) {
    int size = 0;
    // EXPECT, because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor. The base_ functions are called directly, so each encoder and counter variant
    // reads a spec built the same way.
    EXPECT_EQ(base_zvksVlcGetSize_32s(table.data(), int(table.size()), &size), zvksStsOk);
    buffer.assign(size_t(size), 0);
    EXPECT_EQ(base_zvksVlcInit_32s(table.data(), int(table.size()), spec()), zvksStsOk);
  }
  // The pointer is three bytes into the buffer, though the buffer is no larger than the reported
  // size. That size has 32 spare bytes for rounding the start up to a multiple of 32: kTinyCode
  // takes 32 for the header, 16 for lengths, 12 for codes and 32 spare, 92 in all. Both overloads
  // must use the same offset, or the coder would look for the header in the wrong place.
  const ZvksVlcSpec_32s* spec() const { return reinterpret_cast<const ZvksVlcSpec_32s*>(buffer.data() + 3); }
  ZvksVlcSpec_32s* spec() { return reinterpret_cast<ZvksVlcSpec_32s*>(buffer.data() + 3); }
  std::vector<ZvksVlcEntry_32s> entries;
  std::vector<uint8_t> buffer;
};

// Codes 1, 01 and 001 for keys 0, 1 and 2.
const std::vector<ZvksVlcEntry_32s> kTinyCode = {{0, 1, 1}, {1, 1, 2}, {2, 1, 3}};

// A key packs two values of -16..16 as 64 * first + second + 16, so keys run from -1024 to 1056;
// the pair (1, 1) is 81 and (-1, -1) is -49. The sequence for a given seed depends on the standard
// library, so tests work out their expectations from the keys and do not pin them.
std::vector<int16_t> randomPairKeys(size_t count, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> value(-16, 16);
  std::vector<int16_t> keys(count);
  for (auto& k : keys) k = int16_t(64 * value(gen) + value(gen) + 16);
  return keys;
}

// A round trip: encode at each start position, compare the bits used with every runnable counter,
// read the keys back one bit at a time, then look for changes outside the written range. The book
// has to be prefix-free for the decoder to recover the keys without separators.
TEST(VlcCoding, ReaderRecoversTheKeysFromEveryStartPosition) {
  const BuiltSpec book(zvks_test::signedEscapeBook());
  const zvks_test::PrefixDecoder decoder(book.entries);
  for (const auto& encode : ZVKS_VARIANTS(zvksVlcEncode_16s)) {
    const auto counts = ZVKS_VARIANTS(zvksVlcCount_16s);
    if (!encode.runnable) continue;
    SCOPED_TRACE(encode.level);
    for (int len : {1, 2, 3, 7, 64, 301}) {
      const std::vector<int16_t> keys = randomPairKeys(size_t(len), uint32_t(len));
      // The starts lie in the third word, bytes 8 to 11, so two whole words in front of it can
      // show a stray write.
      for (const auto start : zvks_test::everyStartPosition(8)) {
        SCOPED_TRACE(testing::Message() << "len " << len << " byte " << start.byte << " bit " << start.bitOffset);
        Stream stream(16 + 4 * size_t(len), uint32_t(start.byte * 8 + start.bitOffset));
        uint8_t* position = stream.data() + start.byte;
        int offset = start.bitOffset;
        ASSERT_EQ(encode.fn(keys.data(), len, &position, &offset, book.spec()), zvksStsOk);
        const size_t from = start.byte * 8 + size_t(start.bitOffset);
        // The encoder has moved position and offset to the first free bit, so this is the end in
        // bits from the buffer start. A start at byte 9, bit 5 is bit 77; after 6 bits of code the
        // end is 83, that is byte 10, bit 3.
        const size_t to = size_t(position - stream.data()) * 8 + size_t(offset);
        for (const auto& count : counts) {
          if (!count.runnable) continue;
          int bits = -1;
          ASSERT_EQ(count.fn(keys.data(), len, &bits, book.spec()), zvksStsOk);
          ASSERT_EQ(size_t(bits), to - from) << count.level;
        }
        BitReader reader(stream.data(), from);
        for (int16_t key : keys) ASSERT_EQ(decoder.next(reader), key);
        // Decoding all keys is not enough: the reported end must also be the bit right after the
        // last code, or a following write would leave a gap or overlap.
        ASSERT_EQ(reader.position(), to);
        // Whole words are stored: bits after the end carry no meaning inside the last word, nothing after it.
        stream.expectUnchangedOutside(from, ((to + 31) / 32) * 32);
      }
    }
  }
}

TEST(VlcCoding, PinnedPositions) {
  const BuiltSpec tiny(kTinyCode);
  // The alignment makes bytes 0 to 3 one word, which the cases on a word boundary below depend on.
  alignas(4) uint8_t bytes[12];
  {
    std::fill(std::begin(bytes), std::end(bytes), 0xFF);
    const int16_t keys[] = {2, 0, 1};
    uint8_t* position = bytes;
    int offset = 5;
    ASSERT_EQ(zvksVlcEncode_16s(keys, 3, &position, &offset, tiny.spec()), zvksStsOk);
    EXPECT_EQ(bytes[0], 0xF9);  // 11111 kept, then 001
    // The codes 1 and 01 follow as 101. Just these three bits are compared, as the rest of the
    // word has no defined value after the end.
    EXPECT_EQ(bytes[1] >> 5, 0b101);
    EXPECT_EQ(position, bytes + 1);
    EXPECT_EQ(offset, 3);
    int count = 0;
    ASSERT_EQ(zvksVlcCount_16s(keys, 3, &count, tiny.spec()), zvksStsOk);
    EXPECT_EQ(count, 6);
  }
  {
    std::fill(std::begin(bytes), std::end(bytes), 0xFF);
    const int16_t key = 2;
    // The last bit of the first word: the code 001 puts its first 0 there, giving 0xFE, and its 01
    // at the top of the next word.
    uint8_t* position = bytes + 3;
    int offset = 7;
    ASSERT_EQ(zvksVlcEncode_16s(&key, 1, &position, &offset, tiny.spec()), zvksStsOk);
    EXPECT_EQ(bytes[3], 0xFE);
    EXPECT_EQ(bytes[4] >> 6, 0b01);
    EXPECT_EQ(position, bytes + 4);
    EXPECT_EQ(offset, 2);
  }
  {
    // Codes that end on a word boundary leave the position at the next word, offset 0, and nothing behind.
    std::fill(std::begin(bytes), std::end(bytes), 0xFF);
    // Four codes of 3 bits and ten of 2 make exactly 32 bits: 001001001001 followed by 01 ten
    // times, which is 24 95 55 55 in hex.
    const int16_t keys[] = {2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    uint8_t* position = bytes;
    int offset = 0;
    ASSERT_EQ(zvksVlcEncode_16s(keys, 14, &position, &offset, tiny.spec()), zvksStsOk);
    EXPECT_EQ(bytes[0], 0x24);
    EXPECT_EQ(bytes[1], 0x95);
    EXPECT_EQ(bytes[2], 0x55);
    EXPECT_EQ(bytes[3], 0x55);
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(position, bytes + 4);
    EXPECT_EQ(offset, 0);
  }
}

TEST(VlcCoding, ChecksInOrderAndWritesNothingOnFailure) {
  const BuiltSpec tiny(kTinyCode);
  // Zero bytes hold no valid spec id, and the 200 bytes leave room to round the address up and
  // read a header.
  std::vector<uint8_t> notASpec(200, 0);
  const auto* wrongSpec = reinterpret_cast<const ZvksVlcSpec_32s*>(notASpec.data());
  const int16_t keys[] = {0, 1};
  alignas(4) uint8_t bytes[8] = {};
  // One call and its status. The third case has a null position along with length 0, offset 9 and
  // a null spec, so it passes only if pointers are checked before the values.
  struct Case {
    const int16_t* src;
    int len;
    bool nullPosition;
    bool nullOffset;
    int offset;
    const ZvksVlcSpec_32s* spec;
    ZvksStatus expected;
  };
  const Case cases[] = {
      {nullptr, 2, false, false, 0, tiny.spec(), zvksStsNullPointerErr},
      {keys, 2, true, false, 0, tiny.spec(), zvksStsNullPointerErr},
      {keys, 0, true, false, 9, nullptr, zvksStsNullPointerErr},
      {keys, 2, false, true, 0, tiny.spec(), zvksStsNullPointerErr},
      {keys, 0, false, false, 0, tiny.spec(), zvksStsVlcErr},
      {keys, -1, false, false, 0, tiny.spec(), zvksStsVlcErr},
      {keys, 2, false, false, 8, tiny.spec(), zvksStsVlcErr},
      {keys, 2, false, false, -1, tiny.spec(), zvksStsVlcErr},
      {keys, 2, false, false, 0, wrongSpec, zvksStsVlcErr},
  };
  for (const auto& encode : ZVKS_VARIANTS(zvksVlcEncode_16s)) {
    if (!encode.runnable) continue;
    for (const Case& c : cases) {
      uint8_t* position = bytes + 1;
      int offset = c.offset;
      EXPECT_EQ(encode.fn(c.src, c.len, c.nullPosition ? nullptr : &position, c.nullOffset ? nullptr : &offset, c.spec),
                c.expected);
      EXPECT_EQ(position, bytes + 1);
      EXPECT_EQ(offset, c.offset);
      // The codes of both keys contain a 1 bit, so storing either one would show in the zeroed
      // bytes.
      for (uint8_t b : bytes) EXPECT_EQ(b, 0);
    }
  }
  for (const auto& count : ZVKS_VARIANTS(zvksVlcCount_16s)) {
    if (!count.runnable) continue;
    int bits = 77;
    EXPECT_EQ(count.fn(nullptr, 2, &bits, tiny.spec()), zvksStsNullPointerErr);
    EXPECT_EQ(count.fn(keys, 2, nullptr, tiny.spec()), zvksStsNullPointerErr);
    EXPECT_EQ(count.fn(keys, 0, &bits, nullptr), zvksStsNullPointerErr);
    EXPECT_EQ(count.fn(keys, 0, &bits, tiny.spec()), zvksStsVlcErr);
    EXPECT_EQ(count.fn(keys, 2, &bits, wrongSpec), zvksStsVlcErr);
    EXPECT_EQ(bits, 77);
  }
}

TEST(VlcCoding, EveryDispatchSlotCountsAlike) {
  const BuiltSpec book(zvks_test::signedEscapeBook());
  const std::vector<int16_t> keys = randomPairKeys(500, 7);
  int expected = 0;
  // The expected count is added up from the entries without using a spec. Each match is added, so
  // the book must name a key only once.
  for (int16_t k : keys)
    for (const auto& e : book.entries)
      if (e.key == k) expected += e.length;
  for (const auto slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    int bits = 0;
    ASSERT_EQ(zvksVlcCount_16s(keys.data(), int(keys.size()), &bits, book.spec()), zvksStsOk);
    EXPECT_EQ(bits, expected) << slot.index;
  }
}

}  // namespace
