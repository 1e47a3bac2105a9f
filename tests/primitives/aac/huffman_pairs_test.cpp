// The escape pair coder and its counter: what a bit-by-bit reader finds, from every start position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "aac/dispatch_rows.h"
#include "bit_reader.h"
#include "escape_codebook.h"
#include "stream_fixture.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::BitReader;
using zvks_test::Stream;

// Couples a spec built from the signed escape book with a separate bit reader over the same
// entries: tests encode through spec() and read the result back through readPair(), so the coder
// is not checked by itself. Members initialise in declaration order, so entries_ must stay ahead
// of decoder_, which is constructed from it.
class EscapeBook {
 public:
  EscapeBook() : entries_(zvks_test::signedEscapeBook()), decoder_(entries_) {
    // The size query has to come first, since init writes into a buffer of that many bytes.
    // gtest's ASSERT macros return from the function and cannot stand in a constructor, so a
    // failure here is recorded and construction goes on.
    int size = 0;
    EXPECT_EQ(base_zvksVlcGetSize_32s(entries_.data(), int(entries_.size()), &size), zvksStsOk);
    buffer_.assign(size_t(size), 0);
    EXPECT_EQ(base_zvksVlcInit_32s(entries_.data(), int(entries_.size()), spec()), zvksStsOk);
  }
  // The pointer aims into buffer_, so it holds only while the book lives and buffer_ keeps its
  // storage.
  ZvksVlcSpec_32s* spec() { return reinterpret_cast<ZvksVlcSpec_32s*>(buffer_.data()); }

  // Reads one pair as a decoder does: the pair's code, then an escape sequence for each value marked 16.
  std::optional<std::pair<int, int>> readPair(BitReader& reader) const {
    const auto key = decoder_.next(reader);
    if (!key) return std::nullopt;
    // Adding 16 * 64 keeps the dividend positive and 32 centres y, so the truncating division
    // yields x + 16. For (16, -3) the key is 1037: (1037 - 16 + 1024 + 32) / 64 = 32, so x = 16
    // and y = 1037 - 16 - 1024 = -3.
    const int x = (*key - 16 + 16 * 64 + 32) / 64 - 16;  // key = 64 x + y + 16, y in -16..16
    const int y = *key - 16 - 64 * x;
    // This read needs its own statement: function arguments have no fixed evaluation order, and
    // both reads move the same reader.
    const int first = readEscape(reader, x);  // x's escape comes first
    return std::make_pair(first, readEscape(reader, y));
  }

 private:
  // An escape is n ones, a zero, then the n + 4 bits below an implied top bit. 300 = 256 + 44
  // reads as 1111, 0, 00101100. The sign is not in the escape; it comes from the marker.
  static int readEscape(BitReader& reader, int marked) {
    if (std::abs(marked) != 16) return marked;
    int ones = 0;
    while (reader.bit() == 1) ++ones;
    const int magnitude = int(reader.bits(ones + 4)) | (1 << (ones + 4));
    return marked < 0 ? -magnitude : magnitude;
  }

  std::vector<ZvksVlcEntry_32s> entries_;
  zvks_test::PrefixDecoder decoder_;
  std::vector<uint8_t> buffer_;
};

// Mixes four ranges so that plain pairs, escapes and extremes meet in one list. The seed alone
// fixes the list, so a failure repeats.
std::vector<int16_t> quantisedValues(size_t count, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<int16_t> values(count);
  for (auto& v : values) {
    switch (gen() % 4) {
      case 0:
        // The cast to int comes before the subtraction, because 0 - 16 would wrap in the
        // generator's unsigned type.
        v = int16_t(int(gen() % 33) - 16);
        break;  // the plain range, the markers included
      case 1:
        v = int16_t(int(gen() % 16383) - 8191);
        break;  // every escape length
      case 2:
        // Values at the bound: 8191 to 8189, or -8191. Their escape is the longest in range, 8
        // ones, a zero and 12 bits, 21 in all.
        v = int16_t(gen() % 2 ? 8191 - int(gen() % 3) : -8191);
        break;
      default:
        v = int16_t(int(gen() % 5) - 2);
        break;
    }
  }
  return values;
}

TEST(HuffmanPairs, ReaderRecoversTheValuesFromEveryStartPosition) {
  EscapeBook book;
  const auto encoders = ZVKS_VARIANTS(zvksHuffEncodePairs_16s);
  const auto counters = ZVKS_VARIANTS(zvksHuffCountEscape_16s);
  // The odd lengths 3 and 129 end in a value without a partner, which must be neither coded nor
  // counted.
  for (int len : {2, 3, 4, 10, 129, 600}) {
    std::vector<int16_t> values = quantisedValues(size_t(len), uint32_t(len));
    if (len == 10) values = {0, 0, 20, -3, -300, 17, 8191, -8191, 16, 16};
    // Index v picks the encoder and the counter together, and the encoder's runnable flag decides
    // for both.
    for (size_t v = 0; v < encoders.size(); ++v) {
      if (!encoders[v].runnable) continue;
      SCOPED_TRACE(encoders[v].level);
      for (const auto start : zvks_test::everyStartPosition(8)) {
        SCOPED_TRACE(testing::Message() << "len " << len << " byte " << start.byte << " bit " << start.bitOffset);
        Stream stream(32 + 8 * size_t(len), uint32_t(len + start.byte * 8 + start.bitOffset));
        uint8_t* position = stream.data() + start.byte;
        int offset = start.bitOffset;
        ASSERT_EQ(encoders[v].fn(values.data(), len, &position, &offset, book.spec()), zvksStsOk);
        // Both ends are absolute bit positions. The encoder moved position and offset in place, so
        // the start has to be computed from the loop's own values.
        const size_t from = start.byte * 8 + size_t(start.bitOffset);
        const size_t to = size_t(position - stream.data()) * 8 + size_t(offset);
        int bits = -1;
        ASSERT_EQ(counters[v].fn(values.data(), len, &bits, book.spec()), zvksStsOk);
        ASSERT_EQ(size_t(bits), to - from);
        BitReader reader(stream.data(), from);
        for (int i = 0; i + 1 < len; i += 2)
          ASSERT_EQ(book.readPair(reader), std::make_pair(int(values[i]), int(values[i + 1])));
        ASSERT_EQ(reader.position(), to);
        stream.expectUnchangedOutside(from, to);
      }
    }
  }
}

TEST(HuffmanPairs, PinnedEscapes) {
  EscapeBook book;
  struct Case {
    int16_t x, y;
    std::vector<int> escapes;  // the escape sequences' bits after the pair's code, in order
  };
  // 20 = 16 + 4 gives 0 then 0100, and -3 adds nothing after the pair's code. 16 is escaped too,
  // as 0 then 0000, since the marker alone does not tell it from a larger magnitude.
  const Case cases[] = {
      {20, -3, {0, 0, 1, 0, 0}},
      {-300, 17, {1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1}},
      {8191, -8191, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                     1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {16, 16, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  const auto entries = zvks_test::signedEscapeBook();
  for (const Case& c : cases) {
    // Clamping turns escaped values into their markers: (20, -3) looks up 64 * 16 - 3 + 16 = 1037,
    // and (-300, 17) looks up -992.
    const int key = 64 * std::clamp<int>(c.x, -16, 16) + std::clamp<int>(c.y, -16, 16) + 16;
    const ZvksVlcEntry_32s* pair = nullptr;
    for (const auto& e : entries)
      if (e.key == key) pair = &e;
    ASSERT_NE(pair, nullptr);
    alignas(4) uint8_t bytes[16] = {};
    uint8_t* position = bytes;
    int offset = 0;
    const int16_t values[] = {c.x, c.y};
    ASSERT_EQ(zvksHuffEncodePairs_16s(values, 2, &position, &offset, book.spec()), zvksStsOk);
    BitReader reader(bytes, 0);
    EXPECT_EQ(reader.bits(pair->length), pair->codeword);
    for (int bit : c.escapes) EXPECT_EQ(int(reader.bit()), bit);
    EXPECT_EQ(size_t(position - bytes) * 8 + size_t(offset), reader.position());
  }
}

TEST(HuffmanPairs, MagnitudesBeyondTheEscapeRangeStayInBounds) {
  // Nothing tests the caller's bound of 8191; larger magnitudes must still read no table out of bounds and count
  // what they write.
  EscapeBook book;
  // -32768 has magnitude 2^15, one more than int16_t holds; its escape is 11 ones, a zero and 15
  // zero bits.
  const int16_t values[] = {-32768, 32767, 8192, -16384};
  alignas(4) uint8_t bytes[32] = {};
  uint8_t* position = bytes;
  int offset = 3;
  ASSERT_EQ(zvksHuffEncodePairs_16s(values, 4, &position, &offset, book.spec()), zvksStsOk);
  int bits = 0;
  ASSERT_EQ(zvksHuffCountEscape_16s(values, 4, &bits, book.spec()), zvksStsOk);
  EXPECT_EQ(size_t(position - bytes) * 8 + size_t(offset), size_t(bits) + 3);
  BitReader reader(bytes, 3);
  EXPECT_EQ(book.readPair(reader), std::make_pair(-32768, 32767));
  EXPECT_EQ(book.readPair(reader), std::make_pair(8192, -16384));
}

TEST(HuffmanPairs, FewerThanTwoValuesCodeNothing) {
  EscapeBook book;
  const int16_t value = 5;
  // Negative lengths count as empty input, not as an error. The position, offset and target byte
  // stay as they were, while the counter still overwrites its result with 0.
  for (int len : {1, 0, -4}) {
    alignas(4) uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t* position = bytes + 2;
    int offset = 6;
    EXPECT_EQ(zvksHuffEncodePairs_16s(&value, len, &position, &offset, book.spec()), zvksStsOk);
    EXPECT_EQ(position, bytes + 2);
    EXPECT_EQ(offset, 6);
    EXPECT_EQ(bytes[2], 3);
    int bits = 99;
    EXPECT_EQ(zvksHuffCountEscape_16s(&value, len, &bits, book.spec()), zvksStsOk);
    EXPECT_EQ(bits, 0);
  }
}

TEST(HuffmanPairs, ChecksInOrder) {
  EscapeBook book;
  std::vector<uint8_t> notASpec(64, 0);
  auto* wrong = reinterpret_cast<const ZvksVlcSpec_32s*>(notASpec.data());
  const int16_t values[] = {1, 2};
  alignas(4) uint8_t bytes[8] = {};
  for (size_t v = 0; v < 5; ++v) {
    const auto encode = ZVKS_VARIANTS(zvksHuffEncodePairs_16s)[v];
    const auto count = ZVKS_VARIANTS(zvksHuffCountEscape_16s)[v];
    if (!encode.runnable) continue;
    uint8_t* position = bytes;
    int offset = 8;
    // Calls with several faults at once pin the order of the checks: null pointers, then the bit
    // offset, then the spec. Here the offset of 8 and the wrong spec are both outranked by the
    // null source.
    EXPECT_EQ(encode.fn(nullptr, 2, &position, &offset, wrong), zvksStsNullPointerErr);
    EXPECT_EQ(encode.fn(values, 2, nullptr, &offset, book.spec()), zvksStsNullPointerErr);
    EXPECT_EQ(encode.fn(values, 2, &position, nullptr, book.spec()), zvksStsNullPointerErr);
    EXPECT_EQ(encode.fn(values, 2, &position, &offset, nullptr), zvksStsNullPointerErr);
    // Valid offsets are 0 to 7, so 8 fails before the wrong spec is noticed.
    EXPECT_EQ(encode.fn(values, 2, &position, &offset, wrong), zvksStsBitOffsetErr);
    offset = -1;
    EXPECT_EQ(encode.fn(values, 2, &position, &offset, book.spec()), zvksStsBitOffsetErr);
    offset = 0;
    EXPECT_EQ(encode.fn(values, 2, &position, &offset, wrong), zvksStsContextErr);
    EXPECT_EQ(position, bytes);
    for (uint8_t b : bytes) EXPECT_EQ(b, 0);
    int bits = 5;
    EXPECT_EQ(count.fn(nullptr, 2, &bits, book.spec()), zvksStsNullPointerErr);
    EXPECT_EQ(count.fn(values, 2, nullptr, book.spec()), zvksStsNullPointerErr);
    EXPECT_EQ(count.fn(values, 2, &bits, nullptr), zvksStsNullPointerErr);
    EXPECT_EQ(count.fn(values, 2, &bits, wrong), zvksStsContextErr);
    // A failed count must leave the caller's result alone.
    EXPECT_EQ(bits, 5);
  }
}

}  // namespace
