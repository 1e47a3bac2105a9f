// cpu_features.cpp: processor feature tests and the time-stamp counter.
#include "core/cpu_features.h"

#include <x86intrin.h>

namespace ZVKS_NS {
namespace {

constexpr int kLeafExtendedMax = static_cast<int>(0x80000000u);
constexpr int kLeafExtendedFeatures = static_cast<int>(0x80000001u);
// XCR0: the operating system saves the SSE (bit 1) and AVX (bit 2) registers.
constexpr uint64_t kXcr0SseAndAvxState = 0x6;

// Where a leaf-1 feature bit lives.
struct Leaf1Bit {
  bool inEcx;
  int index;
};

constexpr Leaf1Bit leaf1Bit(CpuFeature feature) {
  switch (feature) {
    case CpuFeature::tsc:
      return {false, 4};
    case CpuFeature::mmx:
      return {false, 23};
    case CpuFeature::sse:
      return {false, 25};
    case CpuFeature::sse2:
      return {false, 26};
    case CpuFeature::sse3:
      return {true, 0};
    case CpuFeature::ssse3:
      return {true, 9};
    case CpuFeature::sse41:
      return {true, 19};
    case CpuFeature::sse42:
      return {true, 20};
    case CpuFeature::movbe:
      return {true, 22};
    default:
      return {false, -1};
  }
}

bool hyperThreading(const CpuidRegs& leaf1) { return bit(leaf1.edx, 28) && bits(leaf1.ebx, 23, 16) > 1; }

bool mode64Bit(const ZvksCpuidSource& cpu) {
  if (cpuid(cpu, kLeafExtendedMax).eax < static_cast<uint32_t>(kLeafExtendedFeatures)) return false;
  return bit(cpuid(cpu, kLeafExtendedFeatures).edx, 29);
}

bool avx(const ZvksCpuidSource& cpu, const CpuidRegs& leaf1) {
  if (!bit(leaf1.ecx, 27) || !bit(leaf1.ecx, 28)) return false;
  return (cpu.xgetbv(&cpu, 0) & kXcr0SseAndAvxState) == kXcr0SseAndAvxState;
}

}  // namespace

bool hasFeature(const ZvksCpuidSource& cpu, CpuFeature feature) {
  if (feature == CpuFeature::mode64Bit) return mode64Bit(cpu);
  const CpuidRegs leaf1 = cpuid(cpu, 1);
  if (feature == CpuFeature::hyperThreading) return hyperThreading(leaf1);
  if (feature == CpuFeature::avx) return avx(cpu, leaf1);
  const Leaf1Bit where = leaf1Bit(feature);
  return bit(where.inEcx ? leaf1.ecx : leaf1.edx, where.index);
}

void readCpuFeatures(const ZvksCpuidSource& cpu, ZvksCpuFeatures* pFeatures) {
  if (pFeatures == nullptr) return;
  // Field by field: the spare word stays as the caller left it.
  ZvksCpuFeatures& f = *pFeatures;
  const CpuidRegs leaf1 = cpuid(cpu, 1);
  const auto flag = [&](CpuFeature feature) {
    const Leaf1Bit where = leaf1Bit(feature);
    return static_cast<int32_t>(bit(where.inEcx ? leaf1.ecx : leaf1.edx, where.index));
  };
  f.family = static_cast<int32_t>(bits(leaf1.eax, 11, 8));
  f.stepping = static_cast<int32_t>(bits(leaf1.eax, 3, 0));
  f.model = static_cast<int32_t>(bits(leaf1.eax, 7, 4));
  f.processorType = static_cast<int32_t>(bits(leaf1.eax, 13, 12));
  f.leaf1Edx = static_cast<int32_t>(leaf1.edx);
  f.mmx = flag(CpuFeature::mmx);
  f.sse = flag(CpuFeature::sse);
  f.sse2 = flag(CpuFeature::sse2);
  f.hyperThreading = hyperThreading(leaf1);
  f.sse3 = flag(CpuFeature::sse3);
  f.mode64Bit = mode64Bit(cpu);
  f.ssse3 = flag(CpuFeature::ssse3);
  f.coresPerPackage = static_cast<int32_t>(coresPerPackage(cpu));
  f.sse41 = flag(CpuFeature::sse41);
  f.sse42 = flag(CpuFeature::sse42);
  f.extendedFamily = static_cast<int32_t>(bits(leaf1.eax, 27, 20));
  f.extendedModel = static_cast<int32_t>(bits(leaf1.eax, 19, 16));
  f.movbe = flag(CpuFeature::movbe);
  f.avx = static_cast<int32_t>(bit(leaf1.ecx, 28));
  f.osxsave = static_cast<int32_t>(bit(leaf1.ecx, 27));
  const CpuidRegs leaf2 = cpuid(cpu, 2);
  f.leaf2Eax = static_cast<int32_t>(leaf2.eax);
  f.leaf2Edx = static_cast<int32_t>(leaf2.edx);
}

}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

int ownzvksHasCpuid(void) { return 1; }
int ownzvksGetMaxCpuidLeaf(void) { return static_cast<int>(maxCpuidLeaf(zvksHardwareCpuid)); }
int ownzvksIsMakerCpu(void) { return isMakerCpu(zvksHardwareCpuid); }
int ownzvksHasTsc(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::tsc); }
int ownzvksHasMmx(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::mmx); }
int ownzvksHasSse(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::sse); }
int ownzvksHasSse2(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::sse2); }
int ownzvksHasSse3(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::sse3); }
int ownzvksHasSsse3(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::ssse3); }
int ownzvksHasSse41(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::sse41); }
int ownzvksHasSse42(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::sse42); }
int ownzvksHasMovbe(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::movbe); }
int ownzvksHasHyperThreading(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::hyperThreading); }
int ownzvksHas64BitMode(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::mode64Bit); }
int ownzvksHasAvx(void) { return hasFeature(zvksHardwareCpuid, CpuFeature::avx); }
int ownzvksGetCoresPerPackage(void) { return static_cast<int>(coresPerPackage(zvksHardwareCpuid)); }
void ownzvksGetCpuFeatures(ZvksCpuFeatures* pFeatures) { readCpuFeatures(zvksHardwareCpuid, pFeatures); }
uint64_t ownzvksReadTsc(void) { return __rdtsc(); }

}  // extern "C"
