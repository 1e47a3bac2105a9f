/*
 * Drives the bit writer through init, put, align and flush, then checks both the memory and the
 * writer's own fields. The writer collects bits in a cache for one 32-bit word, so each test
 * flushes before it looks at a partly filled word. BitReader, which shares no code with the
 * writer, reads the fields back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "aaczenc.h"
#include "bit_reader.h"

using aaczenc_test::BitReader;

namespace {

// Random fields written at every byte offset of a word read back exactly, and the bytes around them stay.
TEST(BitWriter, FieldsReadBackAtEveryStartOffsetWithSurroundingBytesKept) {
  std::mt19937 gen(7);
  for (size_t offset = 0; offset < 8; ++offset) {
    alignas(4) uint8_t buffer[96];
    std::memset(buffer, 0xA5, sizeof buffer);
    std::vector<std::pair<uint32_t, int>> fields;
    AaczencBitWriter w;
    aaczencInitBitWriter(&w, buffer + offset);
    // Bytes that precede the start inside its aligned word count as used: offset 1 leaves 24 free
    // bits, offset 3 leaves 8, offset 4 leaves 32 again.
    EXPECT_EQ(w.startFreeBits, 32 - 8 * int((reinterpret_cast<uintptr_t>(buffer + offset)) & 3));
    int total = 0;
    while (total < 400) {
      const int n = 1 + int(gen() % 32);
      const uint32_t v = gen();
      // Shifting a 32-bit value by 32 is undefined, so a full-width field skips the mask.
      fields.push_back({n == 32 ? v : v & ((1u << n) - 1), n});
      aaczencPutBits(&w, v, n);  // wider values are cut to n bits
      total += n;
    }
    aaczencFlushBits(&w);
    EXPECT_EQ(aaczencBitCount(&w), uint32_t(total));
    BitReader r(buffer + offset);
    for (auto [v, n] : fields) ASSERT_EQ(r.read(n), v) << "offset " << offset;
    for (size_t i = 0; i < offset; ++i) EXPECT_EQ(buffer[i], 0xA5);
    // The bits behind the position keep what memory held.
    const size_t end = offset * 8 + size_t(total);
    if (end % 8) {
      // With end % 8 equal to 3 the mask is 0x1F, so the low five bits of the byte must still be
      // those of 0xA5, namely 0x05.
      EXPECT_EQ(buffer[end / 8] & ((1u << (8 - end % 8)) - 1), 0xA5u & ((1u << (8 - end % 8)) - 1));
    }
    for (size_t i = (end + 7) / 8; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0xA5);
  }
}

TEST(BitWriter, FillingTheFreeBitsStoresTheWordAndEmptiesTheCache) {
  alignas(4) uint8_t buffer[8] = {0x11, 0, 0, 0, 0, 0, 0, 0};
  AaczencBitWriter w;
  aaczencInitBitWriter(&w, buffer + 1);
  EXPECT_EQ(w.freeBits, 24);
  // Exactly 24 bits fit, so the word must reach memory without a flush.
  aaczencPutBits(&w, 0xABCDEF, 24);
  EXPECT_EQ(w.freeBits, 32);
  EXPECT_EQ(w.cacheWord, 0u);
  EXPECT_EQ(w.currentWord, reinterpret_cast<uint32_t*>(buffer) + 1);
  EXPECT_EQ(buffer[0], 0x11);
  EXPECT_EQ(buffer[1], 0xAB);
  EXPECT_EQ(buffer[3], 0xEF);
}

TEST(BitWriter, FlushAfterThreeBitsKeepsTheRestOfTheWord) {
  alignas(4) uint8_t buffer[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  AaczencBitWriter w;
  aaczencInitBitWriter(&w, buffer);
  aaczencPutBits(&w, 0b010, 3);
  aaczencFlushBits(&w);
  // The bits 010 followed by the five kept ones give 01011111, which is 0x5F.
  EXPECT_EQ(buffer[0], 0x5F);
  EXPECT_EQ(buffer[1], 0xFF);
  EXPECT_EQ(buffer[3], 0xFF);
  aaczencPutBits(&w, 0, 5);  // writing goes on after a flush
  aaczencFlushBits(&w);
  EXPECT_EQ(buffer[0], 0x40);
}

TEST(BitWriter, ByteAlignMovesOnlyInsideAByte) {
  for (int written : {0, 8, 16, 24, 1, 7, 9, 31}) {
    alignas(4) uint8_t buffer[8] = {};
    AaczencBitWriter w;
    aaczencInitBitWriter(&w, buffer);
    for (int i = 0; i < written; ++i) aaczencPutBits(&w, 1, 1);
    aaczencByteAlign(&w);
    EXPECT_EQ(aaczencBitCount(&w), uint32_t((written + 7) / 8 * 8)) << written;
    // Of the listed counts only 31 gets here: aligning to 32 completes the word, which must leave
    // an empty cache and a full count of free bits.
    if (written % 32 > 24) {
      EXPECT_EQ(w.freeBits, 32);
      EXPECT_EQ(w.cacheWord, 0u);
    }
  }
}

}  // namespace
