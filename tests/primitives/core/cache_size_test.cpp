// The cache-size query over fabricated processors: leaf-2 descriptors, leaf-4 caches, other vendors, the memo.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/cache_size.h"
#include "fake_cpu.h"

namespace {

using zvks_test::CacheMemoScope;
using zvks_test::FakeCpu;
constexpr int32_t KiB = 1024, MiB = 1024 * 1024;

// eaxHigh holds the upper three bytes of EAX; FakeCpu::leaf2 shifts it up by 8 and puts the round
// count 1 in the low byte. An expected size of -1 means that no table row matched.
struct Leaf2Case {
  const char* what;
  uint32_t eaxHigh, ebx, ecx, edx;
  int expected;
};

TEST(CacheSizeLeaf2, FindsTheFirstTableRowThatLeaf2Names) {
  // Each register packs up to four one-byte descriptors. In the second case EAX becomes 0x4101,
  // whose 0x41 alone would mean 128 KiB, but 0xEC in ECX names the 24 MiB row and wins. In the
  // fourth, ECX also carries 0xEC, yet its bit 31 voids the whole register, which leaves 0x22 in
  // EDX and 512 KiB.
  const Leaf2Case cases[] = {
      {"one descriptor in EBX", 0, 0x00000049, 0, 0, 4 * MiB},
      {"the largest wins whatever the byte order", 0x0041, 0x7D000000, 0x000000EC, 0, 24 * MiB},
      {"descriptors in the upper bytes of EAX", 0x430000, 0, 0, 0, 512 * KiB},
      {"a register with bit 31 set holds none", 0, 0, 0x800000EC, 0x00000022, 512 * KiB},
      {"a small cache of the full table only", 0, 0, 0, 0x00003D2C, 384 * KiB},
      {"the smallest row", 0, 0x41, 0, 0, 128 * KiB},
      {"no descriptor known", 0, 0x2C30F0FF, 0, 0, -1},
      {"no descriptor at all", 0, 0, 0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FakeCpu cpu = FakeCpu().leaf2(c.eaxHigh, c.ebx, c.ecx, c.edx);
    EXPECT_EQ(zvks::once::cacheSizeLeaf2(cpu, zvksCacheDescriptors), c.expected);
  }
  // Leaf 2 that needs more than one round is not read.
  FakeCpu twoRounds;
  // Set directly because leaf2() fixes the low byte at 1. Here it is 2, and the 0x49 descriptors,
  // worth 4 MiB in a single round, must be ignored.
  twoRounds.set(2, {0x4902, 0x49, 0x49, 0x49});
  EXPECT_EQ(zvks::once::cacheSizeLeaf2(twoRounds, zvksCacheDescriptors), -1);
}

// The lookup takes the first row that leaf 2 names, so descending order is what makes that row the
// largest cache. Rows 0 to 54 hold caches and row 55 is all zeros. Equal neighbouring sizes are
// allowed.
TEST(CacheSizeLeaf2, DescriptorTableHoldsFiftyFiveCachesLargestFirst) {
  EXPECT_EQ(zvksCacheDescriptors[0].descriptor, 0xECu);
  EXPECT_EQ(zvksCacheDescriptors[0].size, 24u * MiB);
  EXPECT_EQ(zvksCacheDescriptors[42].descriptor, 0x43u);
  EXPECT_EQ(zvksCacheDescriptors[42].size, 512u * KiB);
  EXPECT_EQ(zvksCacheDescriptors[43].descriptor, 0x3Du);
  EXPECT_EQ(zvksCacheDescriptors[54].descriptor, 0x41u);
  EXPECT_EQ(zvksCacheDescriptors[55].descriptor, 0u);
  EXPECT_EQ(zvksCacheDescriptors[55].size, 0u);
  for (int i = 1; i < kZvksCacheDescriptorRows; ++i)
    EXPECT_LE(zvksCacheDescriptors[i].size, zvksCacheDescriptors[i - 1].size);
}

struct QueryCase {
  const char* what;
  FakeCpu cpu;
  ZvksStatus status;
  int size;
};

std::vector<QueryCase> queryCases() {
  std::vector<QueryCase> cases;
  auto add = [&](const char* what, const FakeCpu& cpu, ZvksStatus status, int size) {
    cases.push_back({what, cpu, status, size});
  };
  // Descriptor 0x49 would give 4 MiB on an accepted processor, so a size of 0 shows that the
  // vendor check comes first. The next case does the same for a highest leaf below 2.
  add("another vendor", FakeCpu("SomeOtherCpu", 16).leaf2(0, 0x49, 0, 0), zvksStsCacheQueryUnsupportedWarn, 0);
  add("highest leaf 1", FakeCpu("GenuineZorva", 1).leaf2(0, 0x49, 0, 0), zvksStsCacheQueryUnsupportedWarn, 0);
  add("leaf 2 below leaf 4", FakeCpu("GenuineZorva", 3).leaf2(0, 0x3A49, 0, 0), zvksStsOk, 4 * MiB);
  add("leaf 2 names nothing", FakeCpu("GenuineZorva", 2).leaf2(0, 0x2C, 0, 0), zvksStsCacheNotFoundWarn, 0);
  // 8-way 32 KiB data, 64 MiB of instruction cache that must be skipped, 16-way 1 MiB and 12-way 12 MiB unified.
  add("the largest data or unified cache of leaf 4",
      FakeCpu("GenuineZorva", 0x16)
          .leaf4Cache(0, 1, 8, 1, 64, 64)
          .leaf4Cache(1, 2, 16, 2, 64, 32768)
          .leaf4Cache(2, 3, 16, 1, 64, 1024)
          .leaf4Cache(3, 3, 12, 1, 64, 16384),
      zvksStsOk, 12 * MiB);
  // Sub-leaf 1 is not listed, so it answers zeros, and type 0 ends the walk. The 16 MiB cache at
  // sub-leaf 2 is never reached, which leaves 8 x 64 x 64 bytes, or 32 KiB.
  add("leaf 4 stops at the first empty entry",
      FakeCpu("GenuineZorva", 4).leaf4Cache(0, 1, 8, 1, 64, 64).leaf4Cache(2, 3, 16, 1, 64, 16384), zvksStsOk,
      32 * KiB);
  add("only instruction caches", FakeCpu("GenuineZorva", 4).leaf4Cache(0, 2, 8, 1, 64, 64), zvksStsCacheNotFoundWarn,
      0);
  // Once leaf 4 is available there is no fallback: it lists no cache here, and the 4 MiB
  // descriptor in leaf 2 does not count.
  add("leaf 4 ignores leaf 2", FakeCpu("GenuineZorva", 4).leaf2(0, 0x49, 0, 0), zvksStsCacheNotFoundWarn, 0);
  return cases;
}

TEST(CacheSize, FirstCallDecidesFromTheProcessor) {
  for (const auto& c : queryCases()) {
    SCOPED_TRACE(c.what);
    // A fresh scope for each case puts the memo back to status 1, not yet asked; otherwise every
    // case after the first would get the first answer.
    CacheMemoScope memo;
    // No case expects -99, so a query that ends in a warning must still write the size.
    int size = -99;
    EXPECT_EQ(zvks::once::memoisedCacheSize(c.cpu, &size), c.status);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(zvksCacheStatus, c.status);
    EXPECT_EQ(zvksCacheSize, c.size);
  }
}

TEST(CacheSize, LaterCallsReturnTheFirstAnswerWithoutCpuid) {
  CacheMemoScope memo;
  const FakeCpu cpu = FakeCpu("GenuineZorva", 4).leaf4Cache(0, 3, 16, 1, 64, 2048);
  int first = 0;
  ASSERT_EQ(zvks::once::memoisedCacheSize(cpu, &first), zvksStsOk);
  EXPECT_EQ(first, 2 * MiB);
  const int calls = cpu.cpuidCalls();
  // A fresh query on this vendor would give a warning and size 0, so the unchanged answer can only
  // come from the memo.
  const FakeCpu other("SomeOtherCpu");
  for (int i = 0; i < 3; ++i) {
    int again = 0;
    EXPECT_EQ(zvks::once::memoisedCacheSize(other, &again), zvksStsOk);
    EXPECT_EQ(again, first);
  }
  EXPECT_EQ(cpu.cpuidCalls(), calls);
  EXPECT_EQ(other.cpuidCalls(), 0);
}

TEST(CacheSize, NullPointerAsksNothing) {
  CacheMemoScope memo;
  const FakeCpu cpu;
  EXPECT_EQ(zvks::once::memoisedCacheSize(cpu, nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(cpu.cpuidCalls(), 0);
  // Status 1 still means not yet asked, so a null call does not use up the first query.
  EXPECT_EQ(zvksCacheStatus, 1);
  EXPECT_EQ(ownzvksGetCacheSize(nullptr), zvksStsNullPointerErr);
}

TEST(CacheSize, ThreadsThatAskAtOnceShareOneQuery) {
  CacheMemoScope memo;
  const FakeCpu cpu = FakeCpu("GenuineZorva", 4).leaf4Cache(0, 3, 16, 1, 64, 4096);
  int single = 0;
  {
    // This inner scope measures one query by itself. When it closes, the memo returns to the outer
    // scope's unasked state, so the threads below start without an answer.
    CacheMemoScope alone;
    ASSERT_EQ(zvks::once::memoisedCacheSize(cpu, &single), zvksStsOk);
  }
  const int callsOfOneQuery = cpu.cpuidCalls();
  constexpr int kThreads = 8;
  // Each thread writes only its own element, so the results need no lock; the -1 values show up a
  // thread that wrote nothing.
  std::vector<int> sizes(kThreads, -1);
  std::vector<ZvksStatus> statuses(kThreads, -1);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { statuses[t] = zvks::once::memoisedCacheSize(cpu, &sizes[t]); });
  for (auto& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(statuses[t], zvksStsOk);
    EXPECT_EQ(sizes[t], single);
  }
  // One share of the count is the measuring run above and the other is all eight threads together;
  // a second thread querying for itself would raise it.
  EXPECT_EQ(cpu.cpuidCalls(), 2 * callsOfOneQuery);
}

TEST(CacheSize, ThisProcessorAnswersOnceAndForGood) {
  CacheMemoScope memo;
  int first = -1, second = -1;
  const ZvksStatus status = ownzvksGetCacheSize(&first);
  EXPECT_EQ(ownzvksGetCacheSize(&second), status);
  EXPECT_EQ(second, first);
  // What a processor of the maker reports depends on the machine, so only the answer for other
  // vendors is fixed here.
  if (!zvks::once::isMakerCpu(zvksHardwareCpuid)) {
    EXPECT_EQ(status, zvksStsCacheQueryUnsupportedWarn);
    EXPECT_EQ(first, 0);
  }
}

}  // namespace
