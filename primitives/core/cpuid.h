/* cpuid.h: where the processor queries read CPUID and XCR0.
 *
 * The queries take their source as a parameter, so that tests can answer for a processor that this machine is
 * not. zvksHardwareCpuid runs the instructions; the public-named routines use it.
 */
#ifndef ZVKS_CORE_CPUID_H
#define ZVKS_CORE_CPUID_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZvksCpuidSource {
  /* Stores EAX, EBX, ECX and EDX of CPUID(leaf, subLeaf) in regs[0..3]. */
  void (*cpuid)(const struct ZvksCpuidSource* self, uint32_t regs[4], int leaf, int subLeaf);
  /* The extended control register xcr (XGETBV); asked only when CPUID reports OSXSAVE. */
  uint64_t (*xgetbv)(const struct ZvksCpuidSource* self, uint32_t xcr);
} ZvksCpuidSource;

/* The processor itself. */
extern const ZvksCpuidSource zvksHardwareCpuid;

/* The source of the inline cache probe of the SSE2-level zero, copy and fill kernels: zvksHardwareCpuid.
 * Internal: nothing in the library changes it; tests point it at fabricated answers to drive the streaming
 * paths on any processor. */
extern const ZvksCpuidSource* zvksProbeCpuid;

/* Runs CPUID with leaf and subLeaf and stores EAX, EBX, ECX, EDX in regs[0..3]. */
void ownzvksCpuid(uint32_t regs[4], int leaf, int subLeaf);

#ifdef __cplusplus
}

#include <cstring>

#include "common/variant.h"

namespace ZVKS_NS {

struct CpuidRegs {
  uint32_t eax, ebx, ecx, edx;
};

inline CpuidRegs cpuid(const ZvksCpuidSource& cpu, int leaf, int subLeaf = 0) {
  uint32_t regs[4];
  cpu.cpuid(&cpu, regs, leaf, subLeaf);
  return {regs[0], regs[1], regs[2], regs[3]};
}

inline constexpr uint32_t bit(uint32_t word, int index) { return (word >> index) & 1u; }
inline constexpr uint32_t bits(uint32_t word, int high, int low) {
  return (word >> low) & ((high - low >= 31) ? ~0u : ((1u << (high - low + 1)) - 1));
}

inline uint32_t maxCpuidLeaf(const ZvksCpuidSource& cpu) { return cpuid(cpu, 0).eax; }

// Whether the leaf-0 vendor string (EBX, EDX, ECX) is the maker's.
inline constexpr char kMakerVendor[] = "GenuineZorva";

inline bool isMakerCpu(const ZvksCpuidSource& cpu) {
  const CpuidRegs r = cpuid(cpu, 0);
  char vendor[12];
  std::memcpy(vendor, &r.ebx, 4);
  std::memcpy(vendor + 4, &r.edx, 4);
  std::memcpy(vendor + 8, &r.ecx, 4);
  return std::memcmp(vendor, kMakerVendor, sizeof vendor) == 0;
}

// The cores of a package, which share its cache: leaf 4, sub-leaf 0, EAX bits 31..26, plus 1; 1 below leaf 4.
inline uint32_t coresPerPackage(const ZvksCpuidSource& cpu) {
  if (maxCpuidLeaf(cpu) < 4) return 1;
  return bits(cpuid(cpu, 4, 0).eax, 31, 26) + 1;
}

}  // namespace ZVKS_NS
#endif

#endif
