/*
 * Checks how single channel and channel pair elements are counted and written, using streams
 * without spectral data so that the sizes can be worked out by hand. Count mode yields only a
 * number of bits, while write mode also puts them into a buffer and fills the ranges that a CRC
 * has to cover. The tests then compare the returned count, the writer's position, the ranges and
 * the fields read back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "aaczenc.h"
#include "bit_reader.h"
#include "element_writers.h"
#include "state.h"

using aaczenc::AaczencChannelStream;
using aaczenc::AaczencElementCoding;
using aaczenc_test::BitReader;

namespace {

// Zeroing the whole stream gives every band codebook 0, and callers then set just the fields they
// need. The caller owns the result and must keep it alive while an element list holds its raw
// pointer.
std::unique_ptr<AaczencChannelStream> silentStream(int windowSequence, int maxSfb, int groups = 1) {
  auto s = std::make_unique<AaczencChannelStream>();
  std::memset(s.get(), 0, sizeof(*s));
  s->objectType = aaczencObjectLc;
  s->windowSequence = windowSequence;
  s->windowShape = 1;
  s->maxSfb = maxSfb;
  s->windowGroupCount = groups;
  s->globalGain = 100;
  // Long windows address the 48000 Hz bands; short ones any offsets (silent bands code nothing).
  static const int32_t kZeros[aaczenc::kMaxGroupedBands + 1] = {};
  // The stream keeps only a pointer to the offsets, which is why kZeros is static: it has to
  // outlive this call.
  s->bandOffsets = windowSequence == aaczenc::kEightShort ? kZeros : aaczenc::kSampleRateTable[3].longOffsets;
  return s;
}

TEST(ElementWriters, FixedFieldCounts) {
  auto longStream = silentStream(aaczenc::kOnlyLong, 49);
  AaczencChannelStream* list[1] = {longStream.get()};
  AaczencBitWriter w{};
  // The 26 bits are 4 of tag, 8 of global gain, 11 of ics_info and 3 closing flags.
  EXPECT_EQ(aaczencWriteSce(list, 0, &w, aaczencCount, nullptr), 26);
  auto shortStream = silentStream(aaczenc::kEightShort, 14, 8);
  list[0] = shortStream.get();
  // Eight short windows take 15 bits of ics_info instead of 11, hence 30.
  EXPECT_EQ(aaczencWriteSce(list, 0, &w, aaczencCount, nullptr), 30);
  auto a = silentStream(aaczenc::kOnlyLong, 49), b = silentStream(aaczenc::kOnlyLong, 49);
  AaczencElementCoding cpe{1, 0, nullptr, {a.get(), b.get()}};
  // The shared parts come once: 4 of tag, 1 for the common window, 11 of ics_info and 2 for the
  // mid/side mask. Each channel adds 8 + 3, so 18 + 22 = 40.
  EXPECT_EQ(aaczencWriteCpe(&cpe, 0, &w, aaczencCount, nullptr), 40);
  // LTP in the second channel only: one present bit and its ltp_data join the shared ics_info.
  a->objectType = b->objectType = aaczencObjectLtp;
  a->predictorDataPresent = 1;
  b->ltpDataPresent = 1;
  EXPECT_EQ(aaczencWriteCpe(&cpe, 0, &w, aaczencCount, nullptr), 40 + 1 + 1 + (40 + 14));
}

// A silent SCE written: every field where the syntax puts it, one codebook-0 section with its length escapes.
TEST(ElementWriters, SilentLongSceLayoutAndCrcRange) {
  // The lengths lie on both sides of the 5-bit escape value 31: 30 is one field, 31 is written as
  // 31 then 0, and 49 as 31 then 18.
  for (int maxSfb : {30, 31, 49}) {
    auto s = silentStream(aaczenc::kOnlyLong, maxSfb);
    AaczencChannelStream* list[1] = {s.get()};
    alignas(4) uint8_t buffer[64] = {};
    AaczencBitWriter w;
    aaczencInitBitWriter(&w, buffer);
    AaczencCrcRange range{};
    const int fixed = aaczencWriteSce(list, 5, &w, aaczencWrite, &range);
    aaczencFlushBits(&w);
    // The return value leaves out the section data: with maxSfb 30 the whole element takes 26 + 4
    // + 5 = 35 bits.
    EXPECT_EQ(fixed, 26);
    BitReader r(buffer);
    EXPECT_EQ(r.read(4), 5u);
    EXPECT_EQ(r.read(8), 100u);  // global_gain kept: no coded band
    EXPECT_EQ(r.read(1), 0u);
    EXPECT_EQ(r.read(2), 0u);
    EXPECT_EQ(r.read(1), 1u);
    EXPECT_EQ(r.read(6), uint32_t(maxSfb));
    EXPECT_EQ(r.read(1), 0u);
    EXPECT_EQ(r.read(4), 0u);  // sect_cb
    int length = 0, fields = 0;
    // A field of 31 means that another follows, so the loop ends at the first smaller one, which
    // may be 0.
    for (uint32_t v = 31; v == 31; ++fields) length += int(v = r.read(5));
    EXPECT_EQ(length, maxSfb);
    EXPECT_EQ(fields, maxSfb >= 31 ? 2 : 1);
    EXPECT_EQ(r.read(3), 0u);
    EXPECT_EQ(aaczencBitCount(&w), r.position());
    EXPECT_EQ(range.word, reinterpret_cast<uint32_t*>(buffer));
    EXPECT_EQ(range.freeBits, 32);
    EXPECT_EQ(range.bits, int(r.position()));
    // Zeros pad the range to 192 bits, so the 35-bit element needs 157 of them.
    EXPECT_EQ(range.zeroBits, 192 - range.bits);
  }
}

TEST(ElementWriters, ScalefactorDifferencesAndGlobalGain) {
  auto s = silentStream(aaczenc::kOnlyLong, 4);
  // Band 0 has codebook 0 and is skipped, so its scalefactor of 0 must not enter the differences.
  const uint16_t books[4] = {0, 1, 1, 11};
  const int16_t sf[4] = {0, 120, 118, 123};
  for (int i = 0; i < 4; ++i) s->bandCodebook[i] = books[i], s->scalefactor[i] = sf[i];
  // Differences 0 (from the global gain, the first coded band), -2 and +5: indices 60, 58 and 65.
  const int expected = aaczenc::kScalefactorCodes[60].length + aaczenc::kScalefactorCodes[58].length +
                       aaczenc::kScalefactorCodes[65].length;
  // The global gain is still 100 here, yet the expected sum starts with difference 0: counting
  // takes the first coded band as its reference.
  EXPECT_EQ(aaczencWriteScaleFactorData(s.get(), nullptr, aaczencCount), expected);
  alignas(4) uint8_t buffer[16] = {};
  AaczencBitWriter w;
  aaczencInitBitWriter(&w, buffer);
  // Writing starts from the global gain, so it has to equal the first coded scalefactor, 120, for
  // the length to match the count.
  s->globalGain = 120;
  aaczencWriteScaleFactorData(s.get(), &w, aaczencWrite);
  EXPECT_EQ(aaczencBitCount(&w), uint32_t(expected));
}

TEST(ElementWriters, ShortSectionEscapeAndCpeRanges) {
  auto a = silentStream(aaczenc::kEightShort, 7, 2), b = silentStream(aaczenc::kEightShort, 7, 2);
  a->groupingBits[0] = 1;
  AaczencElementCoding cpe{1, 0, nullptr, {a.get(), b.get()}};
  alignas(4) uint8_t buffer[64] = {};
  AaczencBitWriter w;
  // Starting two bytes into the word makes the first range begin with 16 free bits.
  aaczencInitBitWriter(&w, buffer + 2);
  AaczencCrcRange ranges[2]{};
  aaczencWriteCpe(&cpe, 1, &w, aaczencWrite, ranges);
  aaczencFlushBits(&w);
  // Per group one codebook-0 section of 7 bands: 4 bits of book, 7 then 0 in 3-bit fields.
  const int channel = 8 + 2 * (4 + 3 + 3) + 3;
  // Each channel has 8 + 20 + 3 = 31 bits, so the pair has 22 + 62 = 84.
  const int element = 4 + 1 + 15 + 2 + 2 * channel;
  EXPECT_EQ(int(aaczencBitCount(&w)), element);
  EXPECT_EQ(a->sectionCount[0], 1);
  EXPECT_EQ(a->sectionLength[1], 7);
  EXPECT_EQ(ranges[0].freeBits, 16);
  EXPECT_EQ(ranges[0].bits, element);
  EXPECT_EQ(ranges[0].zeroBits, 192 - element);
  // The second range covers the second channel alone and is padded to 128 bits: 31 of data and 97
  // zeros.
  EXPECT_EQ(ranges[1].bits, channel);
  EXPECT_EQ(ranges[1].zeroBits, 128 - channel);
  // The second channel is the last thing written, so it starts at bit 84 - 31 = 53, where its
  // global gain must appear.
  BitReader r(buffer + 2, size_t(element - channel));
  EXPECT_EQ(r.read(8), 100u);
}

}  // namespace
