// The byte kernels of every level: exact bytes at every length and alignment, on the block paths and, through
// fabricated processors and cache answers, on the streaming paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/memory_kernels.h"
#include "fake_cpu.h"
#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"

namespace {

using zvks_test::CacheMemoScope;
using zvks_test::FakeCpu;
using zvks_test::Guarded;
using zvks_test::ProbeScope;

// The bytes of count elements of value, laid one after another.
template <typename T>
std::vector<uint8_t> repeatedBytes(const T& value, size_t count) {
  std::vector<uint8_t> bytes(count * sizeof(T));
  for (size_t i = 0; i < count; ++i) std::memcpy(bytes.data() + i * sizeof(T), &value, sizeof(T));
  return bytes;
}

std::vector<uint8_t> randomBytes(size_t n, uint32_t seed) { return zvks_test::boundaryValues<uint8_t>(n, seed); }

// Writes through `write` into n bytes at `offset` and compares with `expected` and the guards.
template <typename Write>
void expectBytes(const std::vector<uint8_t>& expected, size_t offset, Write write) {
  Guarded<uint8_t> d(expected.size(), offset);
  write(d.data());
  EXPECT_TRUE(d.values() == expected);
  EXPECT_TRUE(d.guardsIntact());
}

enum class Kernels { all, streamingOnly };

// Every zero, fill and copy kernel of every level (or only the _nt ones) over n bytes, destination at `offset`.
void checkKernels(size_t n, size_t offset, Kernels which = Kernels::all) {
  const bool all = which == Kernels::all;
  SCOPED_TRACE(testing::Message() << "n " << n << " offset " << offset);
  const std::vector<uint8_t> zeros(n, 0);
  const int16_t v16 = -2;
  const int32_t v32 = 0x11223344;
  const int64_t v64 = 0x0102030405060708;
  const Zvks64fc v64fc = {1.5, -3.25};
  const uint8_t v8 = 0x5A;
  const auto src = randomBytes(n, static_cast<uint32_t>(n + offset));
  for (const auto& v : ZVKS_VARIANTS(ownzvksZero_8u)) {
    if (!v.runnable || !all) continue;
    SCOPED_TRACE(v.level);
    expectBytes(zeros, offset, [&](uint8_t* d) { EXPECT_EQ(v.fn(d, n), d); });
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksZero_8u_nt)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    expectBytes(zeros, offset, [&](uint8_t* d) { EXPECT_EQ(v.fn(d, n), d); });
  }
  for (size_t srcOffset : {offset, (offset * 3 + 5) % 32}) {
    const Guarded<uint8_t> s(src, srcOffset);
    for (const auto& v : ZVKS_VARIANTS(ownzvksCopy_8u)) {
      if (!v.runnable || !all) continue;
      SCOPED_TRACE(testing::Message() << v.level << " source offset " << srcOffset);
      expectBytes(src, offset, [&](uint8_t* d) { EXPECT_EQ(v.fn(s.data(), d, n), d); });
    }
    for (const auto& v : ZVKS_VARIANTS(ownzvksCopy_8u_nt)) {
      if (!v.runnable) continue;
      SCOPED_TRACE(testing::Message() << v.level << " source offset " << srcOffset);
      expectBytes(src, offset, [&](uint8_t* d) { EXPECT_EQ(v.fn(s.data(), d, n), d); });
    }
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksFill_8u)) {
    if (!v.runnable || !all) continue;
    expectBytes(repeatedBytes(v8, n), offset, [&](uint8_t* d) { v.fn(v8, d, n); });
  }
  // The fills take element counts: the bytes are a whole number of elements.
  const auto fill = [&](const auto& variants, const auto& value, auto call) {
    using T = std::decay_t<decltype(value)>;
    const size_t count = n / sizeof(T);
    if (count == 0) return;
    for (const auto& v : variants) {
      if (!v.runnable) continue;
      SCOPED_TRACE(testing::Message() << v.level << " element bytes " << sizeof(T));
      expectBytes(repeatedBytes(value, count), offset, [&](uint8_t* d) { call(v.fn, d, count); });
    }
  };
  const auto byValue16 = [&](auto fn, uint8_t* d, size_t c) { fn(v16, reinterpret_cast<int16_t*>(d), c); };
  const auto byValue32 = [&](auto fn, uint8_t* d, size_t c) { fn(v32, reinterpret_cast<int32_t*>(d), c); };
  fill(ZVKS_VARIANTS(ownzvksFill_16s_nt), v16, byValue16);
  fill(ZVKS_VARIANTS(ownzvksFill_32s_nt), v32, byValue32);
  if (!all) return;
  fill(ZVKS_VARIANTS(ownzvksFill_16s), v16, byValue16);
  fill(ZVKS_VARIANTS(ownzvksFill_32s), v32, byValue32);
  fill(ZVKS_VARIANTS(ownzvksFillByRef_16s), v16,
       [&](auto fn, uint8_t* d, size_t c) { fn(&v16, reinterpret_cast<int16_t*>(d), c); });
  fill(ZVKS_VARIANTS(ownzvksFillByRef_32s), v32,
       [&](auto fn, uint8_t* d, size_t c) { fn(&v32, reinterpret_cast<int32_t*>(d), c); });
  fill(ZVKS_VARIANTS(ownzvksFillByRef_64s), v64,
       [&](auto fn, uint8_t* d, size_t c) { fn(&v64, reinterpret_cast<int64_t*>(d), c); });
  fill(ZVKS_VARIANTS(ownzvksFillByRef_64fc), v64fc,
       [&](auto fn, uint8_t* d, size_t c) { fn(&v64fc, reinterpret_cast<Zvks64fc*>(d), c); });
}

// Byte counts that cross every short path, block size and the AVX level's backwards threshold.
std::vector<size_t> kernelLengths() {
  std::vector<size_t> lengths;
  for (int n : zvks_test::sweepLengths()) lengths.push_back(static_cast<size_t>(n));
  for (size_t n : {size_t{3000}, size_t{16383}, size_t{16384}, size_t{16385}, size_t{32767}, size_t{32768},
                   size_t{32769}, size_t{65536 + 13}})
    lengths.push_back(n);
  return lengths;
}

TEST(MemoryKernels, BlockPathsWriteExactlyTheirBytes) {
  for (size_t n : kernelLengths())
    for (size_t offset : zvks_test::sweepOffsets()) checkKernels(n, offset);
}

// Large enough for every SSE2-level kernel to probe (copy from 1 MiB, fills above 1 MiB).
constexpr size_t kProbedBytes = 0x100000 + 0x1234 + 37;
// Above the 2 MiB from which the streaming kernels of the AVX level stream.
constexpr size_t kStreamedBytes = 0x200000 + 0x1234 + 37;
const std::vector<size_t> kLargeOffsets = {0, 1, 2, 8, 12};

// A processor of the maker with a 512 KiB cache in leaf 2: every SSE2-level kernel streams these sizes.
TEST(MemoryKernels, StreamingPathsOfTheProbeWriteTheSameBytes) {
  const FakeCpu oneCore = FakeCpu("GenuineZorva", 2).leaf2(0, 0x43, 0, 0);
  // Two cores share the cache: the base copy streams from a quarter of it.
  const FakeCpu twoCores = FakeCpu("GenuineZorva", 4).leaf2(0, 0x2C43, 0, 0).leaf4Cache(0, 3, 8, 1, 64, 1024, 1);
  for (const FakeCpu* cpu : {&oneCore, &twoCores}) {
    ProbeScope probe(*cpu);
    for (size_t offset : kLargeOffsets) checkKernels(kProbedBytes, offset);
    EXPECT_GT(cpu->cpuidCalls(), 0);
  }
}

// Another vendor, or no cache of 512 KiB or more in leaf 2: the probe finds nothing and the blocks are written.
TEST(MemoryKernels, ProcessorsWithoutAProbedCacheGetTheBlockPaths) {
  const FakeCpu otherVendor = FakeCpu("SomeOtherCpu", 2).leaf2(0, 0x43, 0, 0);
  const FakeCpu smallCaches = FakeCpu("GenuineZorva", 2).leaf2(0, 0x3D3C, 0x80000043, 0);
  const FakeCpu twoRounds = FakeCpu("GenuineZorva", 2).set(2, {0x4302, 0x43, 0, 0});
  for (const FakeCpu* cpu : {&otherVendor, &smallCaches, &twoRounds}) {
    ProbeScope probe(*cpu);
    checkKernels(kProbedBytes, 4);
    EXPECT_GT(cpu->cpuidCalls(), 0);
  }
}

// The streaming kernels of every level stream when the library's cache query reports a smaller cache.
TEST(MemoryKernels, StreamingKernelsWriteTheSameBytesAsThePlainOnes) {
  const FakeCpu noProbe("SomeOtherCpu");
  ProbeScope probe(noProbe);
  for (int32_t cacheBytes : {1 << 20, 0}) {
    SCOPED_TRACE(cacheBytes);
    CacheMemoScope memo(cacheBytes > 0 ? zvksStsOk : zvksStsCacheNotFoundWarn, cacheBytes);
    for (size_t offset : kLargeOffsets) checkKernels(kStreamedBytes, offset, Kernels::streamingOnly);
  }
}

// A copy onto itself, on every path, leaves the data as it was.
TEST(MemoryKernels, CopyOntoItselfKeepsTheBytes) {
  const FakeCpu cpu = FakeCpu("GenuineZorva", 2).leaf2(0, 0x43, 0, 0);
  ProbeScope probe(cpu);
  CacheMemoScope memo(zvksStsOk, 1 << 20);
  for (size_t n : {size_t{1}, size_t{63}, size_t{300}, size_t{40000}, kStreamedBytes}) {
    const auto bytes = randomBytes(n, 77);
    for (const auto& v : ZVKS_VARIANTS(ownzvksCopy_8u_nt)) {
      if (!v.runnable) continue;
      Guarded<uint8_t> d(bytes, 3);
      v.fn(d.data(), d.data(), n);
      EXPECT_TRUE(d.values() == bytes) << v.level << " " << n;
    }
  }
}

}  // namespace
