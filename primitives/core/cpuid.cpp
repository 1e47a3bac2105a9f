// cpuid.cpp: the processor's own CPUID and XCR0.
#include "core/cpuid.h"

#include <cpuid.h>

namespace {

void hardwareCpuid(const ZvksCpuidSource*, uint32_t regs[4], int leaf, int subLeaf) {
  ownzvksCpuid(regs, leaf, subLeaf);
}

uint64_t hardwareXgetbv(const ZvksCpuidSource*, uint32_t xcr) {
  uint32_t low, high;
  // Spelled as bytes: the instruction needs -mxsave, which the base level does not have.
  asm volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(low), "=d"(high) : "c"(xcr));
  return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

extern "C" {

const ZvksCpuidSource zvksHardwareCpuid = {hardwareCpuid, hardwareXgetbv};
const ZvksCpuidSource* zvksProbeCpuid = &zvksHardwareCpuid;

void ownzvksCpuid(uint32_t regs[4], int leaf, int subLeaf) {
  __cpuid_count(static_cast<unsigned>(leaf), static_cast<unsigned>(subLeaf), regs[0], regs[1], regs[2], regs[3]);
}

}  // extern "C"
