/*
 * Checks an allocator that asks for more than the caller wants, aligns inside the raw block and
 * later finds that raw block from the aligned pointer alone. The fixture swaps the process-wide
 * memory table for recording functions, so a test can place the raw block, make allocation fail
 * and read back what was requested or released. The recorder's state is static and shared by the
 * fixture's tests, while the last test runs without the fixture, on the restored table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/allocator.h"
#include "support/variants.h"

namespace {

// A memory table that hands out blocks at chosen misalignments from one arena and records every call.
struct RecordingMemory {
  static inline std::vector<uint8_t> arena = std::vector<uint8_t>(1 << 16);
  static inline size_t nextOffset = 0;
  static inline int allocations = 0;
  static inline uint64_t lastRequest = 0;
  static inline void* lastReleased = nullptr;
  static inline bool fail = false;

  static void* allocate(uint64_t bytes) {
    ++allocations;
    lastRequest = bytes;
    // Nothing is carved off the arena: repeated calls give the same address until a test moves
    // nextOffset.
    return fail ? nullptr : arena.data() + nextOffset;
  }
  static void release(void* p) { lastReleased = p; }
};

class AllocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = zvksMemoryTable;
    zvksMemoryTable.allocate = RecordingMemory::allocate;
    zvksMemoryTable.release = RecordingMemory::release;
    // The recorder outlives each test, so without this reset a failure switched on in one test
    // would reach the next.
    RecordingMemory::allocations = 0;
    RecordingMemory::fail = false;
  }
  void TearDown() override { zvksMemoryTable = saved_; }
  ZvksMemoryFunctions saved_{};
};

TEST_F(AllocatorTest, SizesBelowOneAllocateNothing) {
  for (int size : {0, -5, INT32_MIN}) EXPECT_EQ(ownzvksAlignedMalloc(size), nullptr);
  for (const auto& v : ZVKS_VARIANTS(zvksMalloc_8u)) EXPECT_EQ(v.fn(0), nullptr) << v.level;
  EXPECT_EQ(RecordingMemory::allocations, 0);
}

TEST_F(AllocatorTest, BlockIsAlignedInsideTheRawBlockAndRemembersIt) {
  // Whatever the raw block's alignment, the result is a multiple of 32, 8 to 39 bytes in, and size bytes fit.
  const auto arenaBase = reinterpret_cast<uintptr_t>(RecordingMemory::arena.data());
  for (size_t misalign = 0; misalign < 64; ++misalign) {
    // The first term rounds the arena up to a multiple of 64, so the raw address modulo 64 is
    // exactly misalign.
    RecordingMemory::nextOffset = (64 - arenaBase % 64) % 64 + misalign;
    const int size = 100;
    auto* p = static_cast<uint8_t*>(ownzvksAlignedMalloc(size));
    auto* raw = RecordingMemory::arena.data() + RecordingMemory::nextOffset;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(RecordingMemory::lastRequest, static_cast<uint64_t>(size) + 40);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    // The window from 8 to 39 is 32 wide and holds one aligned address: misalign 0 gives 32, 24
    // gives 8 and 25 gives 39.
    EXPECT_GE(p - raw, 8);
    EXPECT_LE(p - raw, 39);
    EXPECT_LE(p + size, raw + size + 40);
    ownzvksAlignedFree(p);
    EXPECT_EQ(RecordingMemory::lastReleased, raw);
  }
}

TEST_F(AllocatorTest, FailedAllocationGivesNull) {
  RecordingMemory::fail = true;
  EXPECT_EQ(ownzvksAlignedMalloc(16), nullptr);
  for (const auto& v : ZVKS_VARIANTS(zvksMalloc_8u)) EXPECT_EQ(v.fn(16), nullptr) << v.level;
}

TEST_F(AllocatorTest, ReleasingNullDoesNothing) {
  // The address of the vector object itself serves as a marker that any release call would
  // overwrite.
  RecordingMemory::lastReleased = &RecordingMemory::arena;
  ownzvksAlignedFree(nullptr);
  for (const auto& v : ZVKS_VARIANTS(zvksFree)) v.fn(nullptr);
  zvksFree(nullptr);
  EXPECT_EQ(RecordingMemory::lastReleased, static_cast<void*>(&RecordingMemory::arena));
}

TEST(AllocatorRealMemory, EveryLevelAllocatesAndReleasesThroughTheCLibrary) {
  for (const auto& v : ZVKS_VARIANTS(zvksMalloc_8u)) {
    auto* p = static_cast<uint8_t*>(v.fn(4096));
    ASSERT_NE(p, nullptr) << v.level;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    p[0] = 1;
    p[4095] = 2;
    zvksFree(p);  // through the public entry
  }
}

}  // namespace
