// Feature tests over fabricated processors, and over this one against the compiler's own reading.
#include <gtest/gtest.h>

#include <cstring>

#include "core/cpu_features.h"
#include "core/level.h"
#include "fake_cpu.h"

namespace {

using zvks::once::CpuFeature;
using zvks::once::hasFeature;
using zvks_test::FakeCpu;

// inEcx picks the leaf-1 register that holds the bit: ECX when true, EDX when false.
struct BitCase {
  CpuFeature feature;
  bool inEcx;
  int bit;
};

// Each leaf-1 feature follows its own bit and no other.
TEST(CpuFeatures, EachLeaf1FeatureReadsItsBit) {
  const BitCase cases[] = {{CpuFeature::tsc, false, 4},   {CpuFeature::mmx, false, 23},  {CpuFeature::sse, false, 25},
                           {CpuFeature::sse2, false, 26}, {CpuFeature::sse3, true, 0},   {CpuFeature::ssse3, true, 9},
                           {CpuFeature::sse41, true, 19}, {CpuFeature::sse42, true, 20}, {CpuFeature::movbe, true, 22}};
  // All 81 pairs are tried, so a feature that reads a neighbour's bit, or the right bit number in
  // the wrong register, fails on some pair.
  for (const auto& asked : cases) {
    for (const auto& set : cases) {
      const uint32_t word = 1u << set.bit;
      const FakeCpu cpu = FakeCpu().set(1, {0, 0, set.inEcx ? word : 0, set.inEcx ? 0 : word});
      const bool same = asked.feature == set.feature;
      EXPECT_EQ(hasFeature(cpu, asked.feature), same) << "asked bit " << asked.bit << ", set bit " << set.bit;
    }
    // All other bits set: still only its own counts.
    const uint32_t all = ~(1u << asked.bit);
    // The other register is all ones, including the same bit number. For sse2, bit 26, EDX is
    // 0xFBFFFFFF and ECX is 0xFFFFFFFF, and the answer must still be no.
    const FakeCpu rest = FakeCpu().set(1, {0, 0, asked.inEcx ? all : ~0u, asked.inEcx ? ~0u : all});
    EXPECT_FALSE(hasFeature(rest, asked.feature)) << asked.bit;
  }
}

TEST(CpuFeatures, CompositeFeatures) {
  // The flag alone is not enough: bits 16 to 23 of EBX must also count more than one logical
  // processor. A count of 1 with the flag fails, and so does a count of 255 without it.
  constexpr uint32_t ht = 1u << 28;
  EXPECT_TRUE(hasFeature(FakeCpu().set(1, {0, 2u << 16, 0, ht}), CpuFeature::hyperThreading));
  EXPECT_FALSE(hasFeature(FakeCpu().set(1, {0, 1u << 16, 0, ht}), CpuFeature::hyperThreading));
  EXPECT_FALSE(hasFeature(FakeCpu().set(1, {0, 0xFFu << 16, 0, 0}), CpuFeature::hyperThreading));

  constexpr uint32_t lm = 1u << 29;
  EXPECT_TRUE(hasFeature(FakeCpu().set(0x80000000, {0x80000008, 0, 0, 0}).set(0x80000001, {0, 0, 0, lm}),
                         CpuFeature::mode64Bit));
  // The fake would answer leaf 0x80000001 with the bit set, but the highest extended leaf is
  // reported as 0x80000000, so that answer must not be used. The next case allows the leaf but
  // leaves its bit clear.
  EXPECT_FALSE(hasFeature(FakeCpu().set(0x80000000, {0x80000000, 0, 0, 0}).set(0x80000001, {0, 0, 0, lm}),
                          CpuFeature::mode64Bit));
  EXPECT_FALSE(hasFeature(FakeCpu().set(0x80000000, {0x80000001, 0, 0, 0}), CpuFeature::mode64Bit));

  // The processor bits count only if XCR0 shows that the system saves both SSE state, bit 1, and
  // AVX state, bit 2. 0x7 has both, 0x3 lacks bit 2 and 0x5 lacks bit 1.
  constexpr uint32_t avxAndOsxsave = (1u << 28) | (1u << 27);
  EXPECT_TRUE(hasFeature(FakeCpu().set(1, {0, 0, avxAndOsxsave, 0}).xcr0(0x7), CpuFeature::avx));
  EXPECT_FALSE(hasFeature(FakeCpu().set(1, {0, 0, avxAndOsxsave, 0}).xcr0(0x3), CpuFeature::avx));
  EXPECT_FALSE(hasFeature(FakeCpu().set(1, {0, 0, avxAndOsxsave, 0}).xcr0(0x5), CpuFeature::avx));
  // Without OSXSAVE, XGETBV would fault: it is not asked.
  const FakeCpu noOsxsave = FakeCpu().set(1, {0, 0, 1u << 28, 0}).xcr0(0x7);
  EXPECT_FALSE(hasFeature(noOsxsave, CpuFeature::avx));
  EXPECT_EQ(noOsxsave.xgetbvCalls(), 0);
}

// The caller's pattern in the spare word survives; every other word is written.
TEST(CpuFeatures, RecordHoldsEveryFieldAndLeavesTheSpareWord) {
  // Family 6, model 0xA, stepping 7, type 2, extended model 9, extended family 0x12.
  const uint32_t eax = 7 | (0xA << 4) | (6 << 8) | (2 << 12) | (9 << 16) | (0x12 << 20);
  const uint32_t ecx = (1u << 0) | (1u << 19) | (1u << 22) | (1u << 28);  // sse3, sse4.1, movbe, avx
  const uint32_t edx = (1u << 23) | (1u << 26) | (1u << 28);              // mmx, sse2, ht
  const FakeCpu cpu = FakeCpu("GenuineZorva", 4)
                          .set(1, {eax, 4u << 16, ecx, edx})
                          .set(2, {0x665B5001, 0, 0, 0x007A7000})
                          .set(0x80000000, {0x80000001, 0, 0, 0})
                          .set(0x80000001, {0, 0, 0, 1u << 29})
                          .leaf4Cache(0, 1, 8, 1, 64, 64, 3);
  ZvksCpuFeatures f;
  // Any field that readCpuFeatures fails to write keeps 0xABABABAB and shows up in the comparison
  // below.
  std::memset(&f, 0xAB, sizeof f);
  zvks::once::readCpuFeatures(cpu, &f);
  constexpr auto pattern = static_cast<int32_t>(0xABABABABu);
  // Listed in the record's memory order, with the kept pattern at index 8. Family and model are
  // stored as raw fields: 6 and 0xA stand apart from the extended 0x12 and 9, and are not combined
  // into a model of 0x9A.
  const int32_t expected[23] = {
      6, 7, 0xA, 2, static_cast<int32_t>(edx), 0x665B5001, 0x007A7000, 1, pattern, 0, 1, 1, 1, 1, 0, 4, 1, 0, 0x12,
      9, 1, 1,   0};
  // Ties the record to 23 words of 4 bytes, 92 in all, so a field added to it stops the build
  // until this list follows.
  static_assert(sizeof(ZvksCpuFeatures) == sizeof expected);
  int32_t got[23];
  std::memcpy(got, &f, sizeof got);
  for (int i = 0; i < 23; ++i) EXPECT_EQ(got[i], expected[i]) << "field " << i;
  // Nothing is compared here: the null call passes by returning.
  zvks::once::readCpuFeatures(cpu, nullptr);
}

TEST(CpuFeatures, CoresPerPackageNeedLeaf4) {
  // The field in bits 26 to 31 of leaf 4's EAX holds the count less one, so 7 means 8 cores. With
  // the highest leaf at 3 the same data must be ignored, and the answer falls back to 1.
  EXPECT_EQ(zvks::once::coresPerPackage(FakeCpu("GenuineZorva", 4).leaf4Cache(0, 1, 8, 1, 64, 64, 7)), 8u);
  EXPECT_EQ(zvks::once::coresPerPackage(FakeCpu("GenuineZorva", 3).leaf4Cache(0, 1, 8, 1, 64, 64, 7)), 1u);
}

TEST(CpuFeatures, VendorMustBeTheMakersExactly) {
  EXPECT_TRUE(zvks::once::isMakerCpu(FakeCpu("GenuineZorva")));
  // Differs from the accepted name in its last character only. CPUID spreads the name over EBX,
  // EDX and ECX in that order, so this character is the top byte of ECX and a check of fewer than
  // twelve bytes would miss it.
  EXPECT_FALSE(zvks::once::isMakerCpu(FakeCpu("GenuineZorvb")));
  EXPECT_FALSE(zvks::once::isMakerCpu(FakeCpu("SomeOtherCpu")));
}

// The named routines read this processor; the compiler's own feature reading is the reference.
TEST(CpuFeatures, ThisProcessorAgreesWithTheCompiler) {
  EXPECT_EQ(ownzvksHasCpuid(), 1);
  EXPECT_GE(ownzvksGetMaxCpuidLeaf(), 1);
  // The builtin promises only a nonzero value for a supported feature, so it is reduced to 0 or 1
  // first. The library's routine must therefore return exactly 1 for yes.
  EXPECT_EQ(ownzvksHasMmx(), __builtin_cpu_supports("mmx") != 0);
  EXPECT_EQ(ownzvksHasSse(), __builtin_cpu_supports("sse") != 0);
  EXPECT_EQ(ownzvksHasSse2(), __builtin_cpu_supports("sse2") != 0);
  EXPECT_EQ(ownzvksHasSse3(), __builtin_cpu_supports("sse3") != 0);
  EXPECT_EQ(ownzvksHasSsse3(), __builtin_cpu_supports("ssse3") != 0);
  EXPECT_EQ(ownzvksHasSse41(), __builtin_cpu_supports("sse4.1") != 0);
  EXPECT_EQ(ownzvksHasSse42(), __builtin_cpu_supports("sse4.2") != 0);
  EXPECT_EQ(ownzvksHasAvx(), __builtin_cpu_supports("avx") != 0);
  EXPECT_EQ(ownzvksHas64BitMode(), 1);
  EXPECT_EQ(ownzvksHasTsc(), 1);
  EXPECT_GE(ownzvksGetCoresPerPackage(), 1);
  ZvksCpuFeatures f;
  // A different fill from the earlier test, so the reserved word is shown to keep whatever the
  // caller had there.
  std::memset(&f, 0x5A, sizeof f);
  ownzvksGetCpuFeatures(&f);
  EXPECT_EQ(f.sse2, 1);
  EXPECT_EQ(f.reserved, static_cast<int32_t>(0x5A5A5A5Au));
  EXPECT_EQ(f.mode64Bit, 1);
  const uint64_t t0 = ownzvksReadTsc();
  // The comparison is strict, so the counter must have moved on between the two reads.
  EXPECT_GT(ownzvksReadTsc(), t0);
}

TEST(CpuFeatures, ThreadCountIsOne) {
  EXPECT_EQ(ownzvksGetNumThreads(), 1);
  // The routine and the process-wide word must agree, so changing one of them alone fails here.
  EXPECT_EQ(ownzvksGetNumThreads(), zvksNumThreads);
}

}  // namespace
