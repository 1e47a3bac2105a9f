// The checked zero, copy and fill bodies of every level, and their public entries at every slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/zero_copy_fill.h"
#include "fake_cpu.h"
#include "support/guarded.h"
#include "support/level_scope.h"
#include "support/random.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::Guarded;

// The bytes that `count` elements of `value` occupy, element by element: the reference shares no code with the
// kernels' wide stores.
template <typename T>
std::vector<T> repeated(T value, size_t count) {
  // Parentheses pick the count-and-value constructor; with these integer types, braces would mean
  // an initializer list and take count as an element.
  return std::vector<T>(count, value);
}

// Each call gets a new guarded destination, so one variant's output cannot cover for elements that
// the next one fails to write. The guards are checked apart from the values because they catch a
// kernel whose elements are right but whose last wide store runs past them.
TEST(ZeroCopyFill, EveryLevelWritesExactlyItsElementsAtEveryLengthAndOffset) {
  for (int len : zvks_test::sweepLengths()) {
    for (size_t offset : zvks_test::sweepOffsets()) {
      SCOPED_TRACE(testing::Message() << "len " << len << " offset " << offset);
      const auto src16 = zvks_test::boundaryValues<int16_t>(len, 16 + len);
      const auto src32 = zvks_test::boundaryValues<int32_t>(len, 32 + len);
      for (const auto& v : ZVKS_VARIANTS(zvksZero_8u)) {
        if (!v.runnable) continue;
        Guarded<uint8_t> d(len, offset);
        ASSERT_EQ(v.fn(d.data(), len), zvksStsOk) << v.level;
        EXPECT_EQ(d.values(), repeated<uint8_t>(0, len)) << v.level;
        EXPECT_TRUE(d.guardsIntact()) << v.level;
      }
      for (const auto& v : ZVKS_VARIANTS(zvksZero_16s)) {
        if (!v.runnable) continue;
        Guarded<int16_t> d(len, offset);
        ASSERT_EQ(v.fn(d.data(), len), zvksStsOk) << v.level;
        EXPECT_EQ(d.values(), repeated<int16_t>(0, len)) << v.level;
        EXPECT_TRUE(d.guardsIntact()) << v.level;
      }
      for (const auto& v : ZVKS_VARIANTS(zvksZero_32s)) {
        if (!v.runnable) continue;
        Guarded<int32_t> d(len, offset);
        ASSERT_EQ(v.fn(d.data(), len), zvksStsOk) << v.level;
        EXPECT_EQ(d.values(), repeated<int32_t>(0, len)) << v.level;
        EXPECT_TRUE(d.guardsIntact()) << v.level;
      }
      // Held to the same results as zvksZero_32s, status included, at the same lengths and
      // offsets.
      for (const auto& v : ZVKS_VARIANTS(ownzvksFftZero_32s)) {
        if (!v.runnable) continue;
        Guarded<int32_t> d(len, offset);
        ASSERT_EQ(v.fn(d.data(), len), zvksStsOk) << v.level;
        EXPECT_EQ(d.values(), repeated<int32_t>(0, len)) << v.level;
        EXPECT_TRUE(d.guardsIntact()) << v.level;
      }
      for (const auto& v : ZVKS_VARIANTS(zvksCopy_16s)) {
        if (!v.runnable) continue;
        // The source offset never equals the destination's: before the remainder is taken they
        // differ by offset * 6 + 3, which is odd and so no multiple of 32. Offset 0 reads from 3
        // and offset 1 from 10, which tries copies whose two sides are not aligned alike.
        const Guarded<int16_t> s(src16, (offset * 7 + 3) % 32);
        Guarded<int16_t> d(len, offset);
        ASSERT_EQ(v.fn(s.data(), d.data(), len), zvksStsOk) << v.level;
        EXPECT_EQ(d.values(), src16) << v.level;
        EXPECT_TRUE(d.guardsIntact()) << v.level;
      }
      for (const auto& v : ZVKS_VARIANTS(zvksCopy_32s)) {
        if (!v.runnable) continue;
        const Guarded<int32_t> s(src32, (offset * 5 + 1) % 32);
        Guarded<int32_t> d(len, offset);
        ASSERT_EQ(v.fn(s.data(), d.data(), len), zvksStsOk) << v.level;
        EXPECT_EQ(d.values(), src32) << v.level;
        EXPECT_TRUE(d.guardsIntact()) << v.level;
      }
      for (const auto& v : ZVKS_VARIANTS(zvksFill_16s)) {
        if (!v.runnable) continue;
        // With -1 both bytes are alike, so 0x1234 is the value that shows swapped or repeated
        // bytes, and INT16_MIN sets the top bit alone.
        for (int16_t value : {int16_t{-1}, int16_t{0x1234}, int16_t{INT16_MIN}}) {
          Guarded<int16_t> d(len, offset);
          ASSERT_EQ(v.fn(value, d.data(), len), zvksStsOk) << v.level;
          EXPECT_EQ(d.values(), repeated(value, len)) << v.level;
          EXPECT_TRUE(d.guardsIntact()) << v.level;
        }
      }
      for (const auto& v : ZVKS_VARIANTS(zvksFill_32s)) {
        if (!v.runnable) continue;
        // The halves 0x1234 and 0x5678 differ, so a store that repeats only 16 bits of the value
        // is caught.
        for (int32_t value : {int32_t{-1}, int32_t{0x12345678}, int32_t{INT32_MIN}}) {
          Guarded<int32_t> d(len, offset);
          ASSERT_EQ(v.fn(value, d.data(), len), zvksStsOk) << v.level;
          EXPECT_EQ(d.values(), repeated(value, len)) << v.level;
          EXPECT_TRUE(d.guardsIntact()) << v.level;
        }
      }
    }
  }
}

// Pointers are tested before counts, the source before the destination, and a failing check writes nothing.
TEST(ZeroCopyFill, FailedChecksWriteNothing) {
  // The lengths below 1 pair a bad count with a null pointer to prove which check comes first; 5
  // shows that a null pointer is refused with a good count too.
  for (int len : {0, -1, INT32_MIN, 5}) {
    SCOPED_TRACE(len);
    const ZvksStatus lengthStatus = len < 1 ? zvksStsLengthErr : zvksStsOk;
    for (const auto& v : ZVKS_VARIANTS(zvksZero_8u)) {
      if (!v.runnable) continue;
      EXPECT_EQ(v.fn(nullptr, len), zvksStsNullPointerErr);
    }
    for (const auto& v : ZVKS_VARIANTS(zvksCopy_16s)) {
      if (!v.runnable) continue;
      // Eight elements leave room for the longest length, 5, so a write that should not happen
      // lands inside d, where untouched() sees it.
      Guarded<int16_t> s(8), d(8);
      EXPECT_EQ(v.fn(nullptr, d.data(), len), zvksStsNullPointerErr);
      EXPECT_EQ(v.fn(s.data(), nullptr, len), zvksStsNullPointerErr);
      EXPECT_TRUE(d.untouched());
      if (len < 1) {
        EXPECT_EQ(v.fn(s.data(), d.data(), len), lengthStatus);
        EXPECT_TRUE(d.untouched());
      }
    }
    // The checks below expect a length error from a good pointer, which len 5 would not give.
    if (len >= 1) continue;
    for (const auto& v : ZVKS_VARIANTS(zvksZero_16s)) {
      if (!v.runnable) continue;
      Guarded<int16_t> d(8);
      EXPECT_EQ(v.fn(nullptr, len), zvksStsNullPointerErr);
      EXPECT_EQ(v.fn(d.data(), len), zvksStsLengthErr);
      EXPECT_TRUE(d.untouched());
    }
    for (const auto& v : ZVKS_VARIANTS(zvksFill_32s)) {
      if (!v.runnable) continue;
      Guarded<int32_t> d(8);
      EXPECT_EQ(v.fn(7, nullptr, len), zvksStsNullPointerErr);
      EXPECT_EQ(v.fn(7, d.data(), len), zvksStsLengthErr);
      EXPECT_TRUE(d.untouched());
    }
  }
}

// The public entries reach their row's variant at every slot that this processor runs.
TEST(ZeroCopyFill, PublicEntriesWorkAtEverySlot) {
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    // A named object, so that the level holds until the iteration ends; a temporary would be gone
    // before the first entry is called.
    zvks_test::LevelScope level(slot.index);
    SCOPED_TRACE(slot.index);
    // 37 elements are 148 bytes here and 74 bytes in the 16-bit vectors, neither a multiple of 16,
    // so wide stores leave a remainder to be handled.
    const std::vector<int32_t> src = zvks_test::boundaryValues<int32_t>(37, 9);
    const std::vector<int16_t> src16 = zvks_test::boundaryValues<int16_t>(37, 10);
    Guarded<uint8_t> bytes(37, 3);
    Guarded<int32_t> words(37, 2);
    Guarded<int16_t> halves(37, 1);
    EXPECT_EQ(zvksZero_8u(bytes.data(), 37), zvksStsOk);
    EXPECT_EQ(bytes.values(), repeated<uint8_t>(0, 37));
    EXPECT_EQ(zvksCopy_32s(Guarded<int32_t>(src, 1).data(), words.data(), 37), zvksStsOk);
    EXPECT_EQ(words.values(), src);
    // The buffer still holds the copied data, so zeroing has something to change, and the fill
    // below in turn starts from zeros. Reordering these calls would weaken the checks.
    EXPECT_EQ(zvksZero_32s(words.data(), 37), zvksStsOk);
    EXPECT_EQ(words.values(), repeated<int32_t>(0, 37));
    EXPECT_EQ(zvksFill_32s(-77, words.data(), 37), zvksStsOk);
    EXPECT_EQ(words.values(), repeated<int32_t>(-77, 37));
    EXPECT_EQ(zvksCopy_16s(Guarded<int16_t>(src16, 5).data(), halves.data(), 37), zvksStsOk);
    EXPECT_EQ(halves.values(), src16);
    EXPECT_EQ(zvksFill_16s(-2, halves.data(), 37), zvksStsOk);
    EXPECT_EQ(halves.values(), repeated<int16_t>(-2, 37));
    // The buffers serve all the calls above, so one look at the guards covers the whole sequence.
    EXPECT_TRUE(bytes.guardsIntact() && words.guardsIntact() && halves.guardsIntact());
    EXPECT_EQ(zvksZero_8u(nullptr, 0), zvksStsNullPointerErr);
  }
}

// A copy onto itself is legal and leaves the data as it was.
TEST(ZeroCopyFill, CopyOntoItselfKeepsTheData) {
  for (int len : {1, 17, 1000, 70000}) {
    const auto values = zvks_test::boundaryValues<int32_t>(len, 3);
    for (const auto& v : ZVKS_VARIANTS(zvksCopy_32s)) {
      if (!v.runnable) continue;
      Guarded<int32_t> d(values, 4);
      ASSERT_EQ(v.fn(d.data(), d.data(), len), zvksStsOk);
      EXPECT_EQ(d.values(), values) << v.level << " " << len;
    }
  }
}

// Vectors of more than 2 MiB, on a processor whose probe and cache query both find a 1 MiB cache: every level
// streams where its rules say so (the slot-5 bodies through their streaming kernels), with the same results.
TEST(ZeroCopyFill, LargeVectorsStreamWithTheSameResults) {
  // The processor is declared before the scope that takes it and so is destroyed after it. Both
  // scopes stay in place for all the calls below.
  const zvks_test::FakeCpu cpu = zvks_test::FakeCpu("GenuineZorva", 2).leaf2(0, 0x44, 0, 0);
  zvks_test::ProbeScope probe(cpu);
  zvks_test::CacheMemoScope memo(zvksStsOk, 1 << 20);
  // That is 1048699 elements: 2097398 bytes at 16 bits, 246 more than 2 MiB, and 4194796 bytes at
  // 32 bits. The extra 123 elements keep the length off a block boundary.
  constexpr int len = 0x100000 + 123;  // 2 MiB and more of 16-bit elements
  const auto src16 = zvks_test::boundaryValues<int16_t>(len, 1);
  const auto src32 = zvks_test::boundaryValues<int32_t>(len, 2);
  for (size_t offset : {size_t{0}, size_t{2}, size_t{6}}) {
    SCOPED_TRACE(offset);
    // Source and destination offsets differ in every round: 4 against 0, 2 and 6 for 16 bits, and
    // offset + 1 against offset for 32 bits.
    const Guarded<int16_t> s16(src16, 4);
    const Guarded<int32_t> s32(src32, offset + 1);
    for (const auto& v : ZVKS_VARIANTS(zvksZero_16s)) {
      if (!v.runnable) continue;
      // Starts from data instead of a fresh buffer, so an element that the kernel skips keeps its
      // old value and shows wherever that is not zero.
      Guarded<int16_t> d(src16, offset);
      ASSERT_EQ(v.fn(d.data(), len), zvksStsOk);
      EXPECT_TRUE(d.values() == repeated<int16_t>(0, len) && d.guardsIntact()) << v.level;
    }
    for (const auto& v : ZVKS_VARIANTS(zvksZero_8u)) {
      if (!v.runnable) continue;
      // Bytes need three times the count: len alone is little more than 1 MiB, while 3 * len is
      // 3146097 bytes and passes 2 MiB.
      Guarded<uint8_t> d(3 * len, offset);
      ASSERT_EQ(v.fn(d.data(), 3 * len), zvksStsOk);
      EXPECT_TRUE(d.values() == repeated<uint8_t>(0, 3 * len) && d.guardsIntact()) << v.level;
    }
    for (const auto& v : ZVKS_VARIANTS(zvksCopy_16s)) {
      if (!v.runnable) continue;
      Guarded<int16_t> d(len, offset);
      ASSERT_EQ(v.fn(s16.data(), d.data(), len), zvksStsOk);
      EXPECT_TRUE(d.values() == src16 && d.guardsIntact()) << v.level;
    }
    for (const auto& v : ZVKS_VARIANTS(zvksCopy_32s)) {
      if (!v.runnable) continue;
      Guarded<int32_t> d(len, offset);
      ASSERT_EQ(v.fn(s32.data(), d.data(), len), zvksStsOk);
      EXPECT_TRUE(d.values() == src32 && d.guardsIntact()) << v.level;
    }
    for (const auto& v : ZVKS_VARIANTS(zvksFill_16s)) {
      if (!v.runnable) continue;
      Guarded<int16_t> d(len, offset);
      ASSERT_EQ(v.fn(0x0102, d.data(), len), zvksStsOk);
      EXPECT_TRUE(d.values() == repeated<int16_t>(0x0102, len) && d.guardsIntact()) << v.level;
    }
    for (const auto& v : ZVKS_VARIANTS(zvksFill_32s)) {
      if (!v.runnable) continue;
      Guarded<int32_t> d(len, offset);
      // As bits this value is 0xFEFDFCFC, whose two halves differ, so a fill that repeats one half
      // fails the comparison.
      ASSERT_EQ(v.fn(-0x01020304, d.data(), len), zvksStsOk);
      EXPECT_TRUE(d.values() == repeated<int32_t>(-0x01020304, len) && d.guardsIntact()) << v.level;
    }
  }
}

}  // namespace
