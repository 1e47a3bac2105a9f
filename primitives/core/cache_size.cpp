// cache_size.cpp: the cache-size query and its memo.
#include "core/cache_size.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

#include "core/cache_descriptors.h"
#include "core/cpu_features.h"

namespace ZVKS_NS {

// Answers how large the biggest data cache is, and remembers the answer for the whole process. A
// query picks one of two CPUID routes by the highest leaf: leaf 4 describes each cache by its
// geometry, while older processors give leaf-2 descriptor bytes that are looked up in a table
// built at compile time. The memo wraps that query in a double-checked lock over two process-wide
// integers, and a warning is kept just as a size is. The value 1 marks an undecided memo, so no
// query may return it as its status.
inline constexpr int32_t kNotYetAsked = 1;

namespace {

constexpr int kLeaf4SubLeaves = 32;
constexpr uint32_t kLeaf4InstructionCache = 2;

constexpr std::array<ZvksCacheDescriptor, kZvksCacheDescriptorRows + 1> buildCacheDescriptors() {
  std::array<ZvksCacheDescriptor, kZvksCacheDescriptorRows + 1> rows{};
  size_t n = 0;
  // The order matters, as lookups stop at the first match: the probe rows end at 512 KiB (code
  // 0x11 is 1 << 19) and the smaller ones start at 384 KiB.
  for (size_t i = 0; i < kCacheProbeRows; ++i)
    rows[n++] = {kCacheProbeTable[i].descriptor, cacheBytesOfCode(kCacheProbeTable[i].sizeCode)};
  // The smaller caches, which the kernels' probe does not look for.
  constexpr uint32_t KiB = 1024;
  constexpr ZvksCacheDescriptor smaller[] = {
      {0x3D, 384 * KiB}, {0x21, 256 * KiB}, {0x7A, 256 * KiB}, {0x82, 256 * KiB}, {0x3C, 256 * KiB}, {0x3F, 256 * KiB},
      {0x42, 256 * KiB}, {0x3A, 192 * KiB}, {0x79, 128 * KiB}, {0x39, 128 * KiB}, {0x3B, 128 * KiB}, {0x41, 128 * KiB}};
  for (const ZvksCacheDescriptor& row : smaller) rows[n++] = row;
  rows[n] = {0, 0};
  return rows;
}

constexpr auto kCacheDescriptors = buildCacheDescriptors();
// Fails to compile if 43 probe rows and 12 smaller ones no longer fill the 55 places before the
// zero row.
static_assert(kCacheDescriptors[kZvksCacheDescriptorRows - 1].descriptor == 0x41);

// The largest data or unified cache that leaf 4 describes; 0 when none.
uint32_t largestLeaf4Cache(const ZvksCpuidSource& cpu) {
  uint32_t largest = 0;
  // Type 0 ends the list; the bound stops the walk on a source that never reports it.
  for (int subLeaf = 0; subLeaf < kLeaf4SubLeaves; ++subLeaf) {
    const CpuidRegs r = cpuid(cpu, 4, subLeaf);
    const uint32_t type = bits(r.eax, 4, 0);
    if (type == 0) break;
    if (type == kLeaf4InstructionCache) continue;
    // Each field holds its count less one: 7, 0, 63 and 63 sets give 8 * 1 * 64 * 64 = 32768
    // bytes.
    const uint32_t ways = bits(r.ebx, 31, 22) + 1;
    const uint32_t partitions = bits(r.ebx, 21, 12) + 1;
    const uint32_t lineBytes = bits(r.ebx, 11, 0) + 1;
    const uint32_t sets = r.ecx + 1;
    largest = std::max(largest, ways * partitions * lineBytes * sets);
  }
  return largest;
}

std::mutex cacheMemoLock;

}  // namespace

int cacheSizeLeaf2(const ZvksCpuidSource& cpu, const ZvksCacheDescriptor* table) {
  const Leaf2Descriptors found = leaf2Descriptors(cpu);
  if (!found.reported) return -1;
  for (const ZvksCacheDescriptor* row = table; row->descriptor != 0; ++row)
    if (found.contains(row->descriptor & 0xFF)) return static_cast<int>(row->size);
  return -1;
}

ZvksStatus queryCacheSize(const ZvksCpuidSource& cpu, int32_t* pSize) {
  *pSize = 0;
  const uint32_t maxLeaf = maxCpuidLeaf(cpu);
  if (!ownzvksHasCpuid() || maxLeaf < 2 || !isMakerCpu(cpu)) return zvksStsCacheQueryUnsupportedWarn;
  // Leaf 4, where present, decides alone; finding nothing there does not fall back to leaf 2.
  if (maxLeaf < 4) {
    const int size = cacheSizeLeaf2(cpu, kCacheDescriptors.data());
    if (size < 0) return zvksStsCacheNotFoundWarn;
    *pSize = size;
    return zvksStsOk;
  }
  const uint32_t largest = largestLeaf4Cache(cpu);
  if (largest == 0) return zvksStsCacheNotFoundWarn;
  *pSize = static_cast<int32_t>(largest);
  return zvksStsOk;
}

// The memo is not keyed by source: whichever cpu is asked first decides for all later callers.
ZvksStatus memoisedCacheSize(const ZvksCpuidSource& cpu, int* pSize) {
  if (pSize == nullptr) return zvksStsNullPointerErr;
  std::atomic_ref<int32_t> status(zvksCacheStatus);
  std::atomic_ref<int32_t> size(zvksCacheSize);
  if (status.load(std::memory_order_acquire) == kNotYetAsked) {
    const std::lock_guard<std::mutex> decide(cacheMemoLock);
    // Another thread may have decided while this one waited for the lock.
    if (status.load(std::memory_order_relaxed) == kNotYetAsked) {
      int32_t found = 0;
      const ZvksStatus answer = queryCacheSize(cpu, &found);
      size.store(found, std::memory_order_relaxed);
      // Stored last, with release, so that a thread whose acquire load sees the status also sees
      // the size.
      status.store(answer, std::memory_order_release);
    }
  }
  *pSize = size.load(std::memory_order_relaxed);
  return status.load(std::memory_order_relaxed);
}

}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

int32_t zvksCacheStatus = kNotYetAsked;
int32_t zvksCacheSize = 0;

#define ZVKS_ROWS8_(b)                                                                                \
  kCacheDescriptors[b], kCacheDescriptors[b + 1], kCacheDescriptors[b + 2], kCacheDescriptors[b + 3], \
      kCacheDescriptors[b + 4], kCacheDescriptors[b + 5], kCacheDescriptors[b + 6], kCacheDescriptors[b + 7]
// The initialiser below copies the rows in seven groups of eight, zero row included.
static_assert(kZvksCacheDescriptorRows + 1 == 7 * 8);
const ZvksCacheDescriptor zvksCacheDescriptors[kZvksCacheDescriptorRows + 1] = {
    ZVKS_ROWS8_(0),  ZVKS_ROWS8_(8),  ZVKS_ROWS8_(16), ZVKS_ROWS8_(24),
    ZVKS_ROWS8_(32), ZVKS_ROWS8_(40), ZVKS_ROWS8_(48)};
#undef ZVKS_ROWS8_

ZvksStatus ownzvksGetCacheSize(int* pSize) { return memoisedCacheSize(zvksHardwareCpuid, pSize); }

int ownzvksGetCacheSizeLeaf2(const ZvksCacheDescriptor* table) { return cacheSizeLeaf2(zvksHardwareCpuid, table); }

}  // extern "C"
