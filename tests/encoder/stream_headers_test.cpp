/*
 * Checks the bits of the program config element and of the ADTS and ADIF headers, and how the
 * getters answer null pointers. The config tests put a channel map into a MapState, let
 * aaczencGetProgramConfig turn it into elements, write those with aaczencWriteProgramConfig, then
 * read the bits back or compare raw bytes. The two header tests need no state and fill the header
 * structs directly. A bit writer is first set on its buffer, at any byte offset, and its bit count
 * starts from that byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "aaczenc.h"
#include "bit_reader.h"
#include "element_writers.h"
#include "state.h"

using aaczenc::AaczencElementInfo;
using aaczenc_test::BitReader;

namespace {

// A fixed part with just the fields that the program config reads.
struct MapState {
  // Zero-filled, so whatever the constructor leaves unset reads as zero.
  std::vector<uint8_t> block = std::vector<uint8_t>(sizeof(AaczencState) + 64);
  std::vector<AaczencElementInfo> info;
  AaczencState* state() { return reinterpret_cast<AaczencState*>(block.data()); }
  // One entry per channel: a pair takes two neighbouring kCpe entries, and the loop relies on the
  // second being there.
  explicit MapState(std::vector<int> types, int objectType = 2, int rateIndex = 3) {
    AaczencState* s = aaczenc::fixedPart(state());
    info.resize(types.size());
    int tags[4] = {};
    for (size_t c = 0; c < types.size(); ++c) {
      info[c].elementType = types[c];
      // Tags count up separately for each element type, which must be below 4 to index the array.
      // In the six-channel map below the two pairs get 0 and 1, while the single channel and the
      // LFE both get 0.
      info[c].instanceTag = tags[types[c]]++;
      if (types[c] == aaczenc::kCpe) info[++c].elementType = aaczenc::kCpe;
    }
    s->channels = int32_t(types.size());
    // A bare pointer into info, so info must have its final size by now. A copied MapState would
    // still point at the array of the one it was copied from.
    s->elementInfo = info.data();
    s->objectType = objectType;
    s->sampleRateIndex = rateIndex;
  }
};

// The 39 bits are 31 for the tag, object type, rate index and six counts, 3 for the mixdown flags
// and 5 for the single front element.
TEST(ProgramConfig, StereoIsOneFrontPairIn39Bits) {
  MapState m({aaczenc::kCpe, aaczenc::kCpe});
  AaczencProgramConfig pce;
  ASSERT_EQ(aaczencGetProgramConfig(&pce, 0, m.state()), aaczencOk);
  // The element holds one less than the state's object type: 2 gives 1 here, and 4 gives 3 in the
  // next test.
  EXPECT_EQ(pce.objectType, 1u);
  EXPECT_EQ(pce.numFrontChannelElements, 1u);
  EXPECT_EQ(pce.frontElementIsCpe[0], 1u);
  alignas(4) uint8_t buffer[16] = {};
  AaczencBitWriter w;
  aaczencInitBitWriter(&w, buffer);
  aaczencWriteProgramConfig(&pce, &w);
  // 39 bits, aligned to 40, then the 8-bit comment count.
  EXPECT_EQ(aaczencBitCount(&w), 48u);
  BitReader r(buffer);
  EXPECT_EQ(r.read(4), 0u);  // tag
  EXPECT_EQ(r.read(2), 1u);  // LC
  EXPECT_EQ(r.read(4), 3u);  // 48000 Hz
  EXPECT_EQ(r.read(4), 1u);
  // The side, back, LFE, data and coupling counts, read as one 17-bit value because all of them
  // must be zero.
  EXPECT_EQ(r.read(4 + 4 + 2 + 3 + 4), 0u);
  EXPECT_EQ(r.read(3), 0u);  // no mixdowns
  EXPECT_EQ(r.read(1), 1u);  // is_cpe
  EXPECT_EQ(r.read(4), 0u);
}

TEST(ProgramConfig, SixChannelsAndOverflows) {
  using namespace aaczenc;
  // Six channels make four elements: the single channel and both pairs go to the front list, the
  // LFE to its own. The second pair is front element 2 and carries tag 1.
  MapState six({kSce, kCpe, kCpe, kCpe, kCpe, kLfe}, 4);
  AaczencProgramConfig pce;
  ASSERT_EQ(aaczencGetProgramConfig(&pce, 0, six.state()), aaczencOk);
  EXPECT_EQ(pce.objectType, 3u);
  EXPECT_EQ(pce.numFrontChannelElements, 3u);
  EXPECT_EQ(pce.numLfeChannelElements, 1u);
  EXPECT_EQ(pce.frontElementIsCpe[0], 0u);
  EXPECT_EQ(pce.frontElementTagSelect[2], 1u);

  MapState lfes(std::vector<int>(17, kLfe));
  EXPECT_EQ(aaczencGetProgramConfig(&pce, 0, lfes.state()), aaczencBadParameter);
  // 48 single channels are still accepted, with 16 of them in the back list; one more is refused.
  MapState sces48(std::vector<int>(48, kSce));
  EXPECT_EQ(aaczencGetProgramConfig(&pce, 0, sces48.state()), aaczencOk);
  EXPECT_EQ(pce.numBackChannelElements, 16u);
  MapState sces49(std::vector<int>(49, kSce));
  EXPECT_EQ(aaczencGetProgramConfig(&pce, 0, sces49.state()), aaczencBadParameter);
}

// The alignment before the comment field is zeros, also where it completes a word (the stereo element 3 bytes
// into a word, the 5.1 one 1 byte in).
TEST(ProgramConfig, AlignsWithZerosWhateverTheBufferHeld) {
  using namespace aaczenc;
  for (const std::vector<int>& map :
       {std::vector<int>{kCpe, kCpe}, std::vector<int>{kSce, kCpe, kCpe, kCpe, kCpe, kLfe}}) {
    MapState m(map);
    AaczencProgramConfig pce;
    ASSERT_EQ(aaczencGetProgramConfig(&pce, 0, m.state()), aaczencOk);
    // The fields before the alignment, by the element's syntax: tag 4, object type 2, rate index 4, the counts
    // 4 4 4 2 3 4, the three mixdown flags with what each present one adds, 5 bits for each front, side, back and
    // coupling element and 4 for each LFE and data element.
    const uint32_t fields = 4 + 2 + 4 + 4 + 4 + 4 + 2 + 3 + 4 + 3 + 4 * pce.monoMixdownPresent +
                            4 * pce.stereoMixdownPresent + 3 * pce.matrixMixdownIdxPresent +
                            5 * (pce.numFrontChannelElements + pce.numSideChannelElements + pce.numBackChannelElements +
                                 pce.numValidCcElements) +
                            4 * (pce.numLfeChannelElements + pce.numAssocDataElements);
    // The outer remainder turns 8 into 0 for fields that already end on a byte. Stereo has 39 bits
    // and needs 1 more; the six-channel map has 34 + 3 * 5 + 4 = 53 and needs 3.
    const int alignment = static_cast<int>((8 - fields % 8) % 8);
    ASSERT_GT(alignment, 0) << map.size() << " channels";
    // With the buffers aligned to 4, these offsets cover each byte position in a 32-bit word.
    for (size_t offset = 0; offset < 4; ++offset) {
      alignas(4) uint8_t zeros[32], ones[32];
      std::memset(zeros, 0x00, sizeof zeros);
      // A bit the writer skips keeps its old value, 1 here and 0 in the other buffer, so the
      // comparison below exposes it.
      std::memset(ones, 0xFF, sizeof ones);
      AaczencBitWriter a, b;
      aaczencInitBitWriter(&a, zeros + offset);
      aaczencInitBitWriter(&b, ones + offset);
      aaczencWriteProgramConfig(&pce, &a);
      aaczencWriteProgramConfig(&pce, &b);
      const uint32_t bytes = aaczencBitCount(&a) / 8;
      EXPECT_EQ(std::memcmp(zeros + offset, ones + offset, bytes), 0) << map.size() << " channels at " << offset;
      // The byte just past the element must keep its fill, so the writer may not spill over its
      // end.
      EXPECT_EQ(ones[offset + bytes], 0xFF);
      // Then the 8-bit comment count and the comment's bytes.
      EXPECT_EQ(aaczencBitCount(&a), fields + alignment + 8 + 8 * pce.commentFieldBytes);
      for (const uint8_t* buffer : {zeros, ones}) {
        BitReader r(buffer, 8 * offset + fields);
        EXPECT_EQ(r.read(alignment), 0u) << map.size() << " channels at " << offset << ": the alignment bits";
      }
    }
  }
}

TEST(Getters, NullPointersAreRefused) {
  MapState m({aaczenc::kSce});
  // Values that no successful call here would give, so the checks after the refused calls show
  // that the outputs were left alone.
  int32_t index = -1;
  uint32_t count = 7;
  const AaczencCrcRange* ranges = nullptr;
  AaczencProgramConfig pce;
  EXPECT_EQ(aaczencGetSampleRateIndex(nullptr, m.state()), aaczencNullPointer);
  EXPECT_EQ(aaczencGetSampleRateIndex(&index, nullptr), aaczencNullPointer);
  EXPECT_EQ(aaczencGetFrameCount(nullptr, m.state()), aaczencNullPointer);
  EXPECT_EQ(aaczencGetFrameCount(&count, nullptr), aaczencNullPointer);
  EXPECT_EQ(aaczencGetCrcRanges(nullptr, m.state()), aaczencNullPointer);
  EXPECT_EQ(aaczencGetCrcRanges(&ranges, nullptr), aaczencNullPointer);
  EXPECT_EQ(aaczencGetProgramConfig(nullptr, 0, m.state()), aaczencNullPointer);
  EXPECT_EQ(aaczencGetProgramConfig(&pce, 0, nullptr), aaczencNullPointer);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(aaczencGetSampleRateIndex(&index, m.state()), aaczencOk);
  EXPECT_EQ(index, 3);
}

TEST(AdtsHeader, FieldsAndSyncBytes) {
  for (uint32_t id : {0u, 1u}) {
    alignas(4) uint8_t buffer[12];
    // The fill marks the bytes around the header: its 7 bytes go to buffer[1] to buffer[7], and
    // both neighbours must stay 0xEE.
    std::memset(buffer, 0xEE, sizeof buffer);
    AaczencAdtsFixedHeader f{id, 0, 0, 1, 3, 0, 2, 0, 0};
    AaczencAdtsVariableHeader v{0, 0, 371, 0x7FF, 0};
    AaczencBitWriter w;
    aaczencInitBitWriter(&w, buffer + 1);
    aaczencWriteAdtsHeader(&f, &v, &w);
    EXPECT_EQ(aaczencBitCount(&w), 56u);
    EXPECT_EQ(buffer[0], 0xEE);
    EXPECT_EQ(buffer[1], 0xFF);
    // The low four sync bits, then the ID bit, two layer bits and the protection bit. Only the ID
    // differs between the two runs, which adds 0x08.
    EXPECT_EQ(buffer[2], id ? 0xF8 : 0xF0);
    EXPECT_EQ(buffer[8], 0xEE);
    // Starts after the two bytes checked above; the reads below take the remaining 40 of the 56
    // bits.
    BitReader r(buffer + 1, 16);
    EXPECT_EQ(r.read(2), 1u);  // profile
    EXPECT_EQ(r.read(4), 3u);  // sampling_frequency_index
    EXPECT_EQ(r.read(1), 0u);
    EXPECT_EQ(r.read(3), 2u);  // channel_configuration
    EXPECT_EQ(r.read(4), 0u);
    EXPECT_EQ(r.read(13), 371u);
    // All eleven bits are set, so a field written one bit off would also disturb the zeros read
    // next.
    EXPECT_EQ(r.read(11), 0x7FFu);
    EXPECT_EQ(r.read(2), 0u);
  }
}

TEST(AdifHeader, StreamTypeOneHasNoFullness) {
  auto h = std::make_unique<AaczencAdifHeader>();
  // The zeros also give the number of config elements, which the header stores less one: 0 stands
  // for the one element filled in below.
  std::memset(h.get(), 0, sizeof(*h));
  h->adifId = 0x41444946;
  h->bitstreamType = 1;
  h->bitrate = 128000;
  h->programConfig[0].numFrontChannelElements = 1;
  h->programConfig[0].frontElementIsCpe[0] = 1;
  alignas(4) uint8_t buffer[32] = {};
  AaczencBitWriter w;
  aaczencInitBitWriter(&w, buffer);
  aaczencWriteAdifHeader(h.get(), &w);
  BitReader r(buffer);
  EXPECT_EQ(r.read(32), 0x41444946u);
  EXPECT_EQ(r.read(3), 0u);
  EXPECT_EQ(r.read(1), 1u);
  EXPECT_EQ(r.read(23), 128000u);
  EXPECT_EQ(r.read(4), 0u);
  // 32 + 3 + 1 + 23 + 4 bits. A stream of type 0 would have a 20-bit fullness field here.
  EXPECT_EQ(r.position(), 63u);  // the program config element follows at once
  EXPECT_EQ(r.read(4 + 2 + 4), 0u);
  EXPECT_EQ(r.read(4), 1u);
  // 63 + 39 bits, aligned, plus the comment count.
  EXPECT_EQ(aaczencBitCount(&w), 112u);
}

}  // namespace
