// cache_descriptors.h: the cache descriptor bytes of CPUID leaf 2, and the inline cache probe of the SSE2-level
// zero, copy and fill kernels.
//
// Every source that includes this header carries its own copy of the probe table in its level's namespace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/variant.h"
#include "core/cpuid.h"

extern "C" {
// One probe-table row: a leaf-2 descriptor byte and its cache size as a code, (code >> 4) << ((code & 15) + 18)
// bytes.
typedef struct {
  uint8_t descriptor;
  uint8_t sizeCode;
} ZvksCacheDescriptorCode;
}

namespace ZVKS_NS {

inline constexpr uint32_t cacheBytesOfCode(uint8_t sizeCode) {
  return static_cast<uint32_t>(sizeCode >> 4) << ((sizeCode & 15) + 18);
}

// The caches of 512 KiB and more, largest first, then the zero row that ends a walk.
inline constexpr size_t kCacheProbeRows = 43;
inline constexpr ZvksCacheDescriptorCode kCacheProbeTable[kCacheProbeRows + 1] = {
    {0xEC, 0xC3}, {0xEB, 0x93}, {0x4D, 0x16}, {0xEA, 0x34}, {0x4C, 0x34}, {0xE4, 0x15}, {0xDE, 0x15}, {0x4B, 0x15},
    {0x47, 0x15}, {0x4E, 0x33}, {0x4A, 0x33}, {0xE3, 0x14}, {0xDD, 0x14}, {0xD8, 0x14}, {0x49, 0x14}, {0x29, 0x14},
    {0x46, 0x14}, {0x48, 0x32}, {0xE2, 0x13}, {0xDC, 0x13}, {0xD7, 0x13}, {0xD2, 0x13}, {0x25, 0x13}, {0x7D, 0x13},
    {0x85, 0x13}, {0x45, 0x13}, {0xD6, 0x12}, {0xD1, 0x12}, {0x23, 0x12}, {0x87, 0x12}, {0x7C, 0x12}, {0x78, 0x12},
    {0x84, 0x12}, {0x44, 0x12}, {0xD0, 0x11}, {0x22, 0x11}, {0x7B, 0x11}, {0x80, 0x11}, {0x86, 0x11}, {0x3E, 0x11},
    {0x7F, 0x11}, {0x83, 0x11}, {0x43, 0x11}, {0x00, 0x00}};

// The descriptor bytes that CPUID leaf 2 reports, when it reports them in one round (low byte of EAX 1).
struct Leaf2Descriptors {
  bool reported = false;
  int count = 0;
  uint8_t bytes[15] = {};

  bool contains(uint32_t descriptor) const {
    for (int i = 0; i < count; ++i)
      if (bytes[i] == descriptor) return true;
    return false;
  }
};

inline Leaf2Descriptors leaf2Descriptors(const ZvksCpuidSource& cpu) {
  Leaf2Descriptors found;
  const CpuidRegs r = cpuid(cpu, 2);
  if ((r.eax & 0xFF) != 1) return found;
  found.reported = true;
  const uint32_t regs[4] = {r.eax, r.ebx, r.ecx, r.edx};
  for (int reg = 0; reg < 4; ++reg) {
    // Bit 31 set: the register holds no descriptors; 0: nothing to read.
    if ((regs[reg] & 0x80000000u) != 0 || regs[reg] == 0) continue;
    for (int b = reg == 0 ? 1 : 0; b < 4; ++b) found.bytes[found.count++] = static_cast<uint8_t>(regs[reg] >> (8 * b));
  }
  return found;
}

// The size of the first table row whose descriptor leaf 2 reports, walking to the zero row; 0 when none does.
template <typename Row, typename SizeOf>
uint32_t firstReportedCacheBytes(const Leaf2Descriptors& found, const Row* table, SizeOf sizeOf) {
  for (const Row* row = table; row->descriptor != 0; ++row)
    if (found.contains(row->descriptor & 0xFF)) return sizeOf(*row);
  return 0;
}

enum class ProbeShare { wholeCache, perCore };

// The kernels' own probe: the size in bytes of the largest cache that leaf 2 names from the level's own table,
// or 0 when the vendor is another or leaf 2 names none. Keeps nothing: it runs on every large call, and stays out
// of line so that the short paths of the kernels keep a small frame.
[[gnu::noinline, gnu::cold]] inline size_t probeCacheBytes(ProbeShare share) {
  const ZvksCpuidSource& cpu = *zvksProbeCpuid;
  if (!isMakerCpu(cpu)) return 0;
  const uint32_t cores = share == ProbeShare::perCore ? coresPerPackage(cpu) : 1;
  const Leaf2Descriptors found = leaf2Descriptors(cpu);
  if (!found.reported) return 0;
  const uint32_t bytes = firstReportedCacheBytes(
      found, kCacheProbeTable, [](const ZvksCacheDescriptorCode& row) { return cacheBytesOfCode(row.sizeCode); });
  return bytes / cores;
}

}  // namespace ZVKS_NS
