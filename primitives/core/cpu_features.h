/* cpu_features.h: processor feature tests and the time-stamp counter.
 *
 * The routines read the processor itself (zvksHardwareCpuid); the library connects none of them to the processor
 * level of the dispatch. Tests reach the same logic over fabricated CPUID answers through the C++ forms below.
 */
#ifndef ZVKS_CORE_CPU_FEATURES_H
#define ZVKS_CORE_CPU_FEATURES_H

#include <stdint.h>

#include "core/cpuid.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The processor's identity and features as ownzvksGetCpuFeatures reads them; flags are 0 or 1. */
typedef struct {
  int32_t family;        /* leaf 1 EAX bits 11..8 */
  int32_t stepping;      /* bits 3..0 */
  int32_t model;         /* bits 7..4 */
  int32_t processorType; /* bits 13..12 */
  int32_t leaf1Edx;      /* leaf 1 EDX as read */
  int32_t leaf2Eax;      /* leaf 2 EAX */
  int32_t leaf2Edx;      /* leaf 2 EDX */
  int32_t mmx;
  int32_t reserved; /* never written */
  int32_t sse;
  int32_t sse2;
  int32_t hyperThreading; /* leaf 1 EDX bit 28 and more than one logical processor */
  int32_t sse3;
  int32_t mode64Bit;
  int32_t ssse3;
  int32_t coresPerPackage;
  int32_t sse41;
  int32_t sse42;
  int32_t extendedFamily; /* leaf 1 EAX bits 27..20 */
  int32_t extendedModel;  /* bits 19..16 */
  int32_t movbe;
  int32_t avx;     /* leaf 1 ECX bit 28 alone */
  int32_t osxsave; /* ECX bit 27 */
} ZvksCpuFeatures;

/* Always 1: every processor that runs this library has CPUID. */
int ownzvksHasCpuid(void);
/* EAX of CPUID leaf 0, the highest standard leaf. */
int ownzvksGetMaxCpuidLeaf(void);
/* 1 when the leaf-0 vendor string is "GenuineZorva", else 0. */
int ownzvksIsMakerCpu(void);
/* Leaf-1 feature bits, 0 or 1. */
int ownzvksHasTsc(void);
int ownzvksHasMmx(void);
int ownzvksHasSse(void);
int ownzvksHasSse2(void);
int ownzvksHasSse3(void);
int ownzvksHasSsse3(void);
int ownzvksHasSse41(void);
int ownzvksHasSse42(void);
int ownzvksHasMovbe(void);
/* Leaf-1 EDX bit 28 and a logical-processor count (EBX bits 23..16) above 1. */
int ownzvksHasHyperThreading(void);
/* EDX bit 29 of leaf 0x80000001 when that leaf exists, else 0. */
int ownzvksHas64BitMode(void);
/* AVX and OSXSAVE (leaf-1 ECX bits 28, 27) and the operating system saves XMM and YMM state (XCR0 bits 1, 2). */
int ownzvksHasAvx(void);
/* (Leaf-4 sub-leaf-0 EAX bits 31..26) + 1 when the highest leaf is 4 or more, else 1. */
int ownzvksGetCoresPerPackage(void);
/* Fills the record from leaves 1, 0x80000001, 4 and 2, all but its reserved word; a null pointer does nothing. */
void ownzvksGetCpuFeatures(ZvksCpuFeatures* pFeatures);
/* The time-stamp counter. */
uint64_t ownzvksReadTsc(void);

#ifdef __cplusplus
}

#include "common/variant.h"

namespace ZVKS_NS {

enum class CpuFeature { tsc, mmx, sse, sse2, sse3, ssse3, sse41, sse42, movbe, hyperThreading, mode64Bit, avx };

/* Whether the processor that cpu describes has the feature, as the ownzvksHas... routines decide it. */
bool hasFeature(const ZvksCpuidSource& cpu, CpuFeature feature);
/* ownzvksGetCpuFeatures over any CPUID source. */
void readCpuFeatures(const ZvksCpuidSource& cpu, ZvksCpuFeatures* pFeatures);

}  // namespace ZVKS_NS
#endif

#endif
