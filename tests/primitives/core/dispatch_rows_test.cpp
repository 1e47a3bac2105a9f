// The families' dispatch rows against the rule for which variant each slot holds.
//
// Every variant gives the same results, so a slot that names the wrong variant passes every other test on this
// machine: a higher level's body in a lower slot faults only on a processor of that lower level, and a lower one
// only runs slower. The rule: slots 0 and 1 hold base_, 2 and 3 n8_, 4 y8_, 5 e9_, but for the rows listed here.
// Every index is held to the primitive that the tables' layout puts there, both in the families' row lists and
// in the tables themselves: two rows exchanged also pass every call through the entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/dispatch.h"

namespace {

struct Row {
  int index;
  std::string name;
  std::vector<std::string> slots;
};

#define ZVKS_TEST_ROW(index, name, s0, s1, s2, s3, s4, s5) {index, #name, {#s0, #s1, #s2, #s3, #s4, #s5}},
const std::vector<Row> kSignalRows = {ZVKS_SIGNAL_ROWS(ZVKS_TEST_ROW)};
const std::vector<Row> kAacRows = {ZVKS_AAC_ROWS(ZVKS_TEST_ROW)};
const std::vector<Row> kVlcRows = {ZVKS_VLC_ROWS(ZVKS_TEST_ROW)};
#undef ZVKS_TEST_ROW

// Which primitive stands at which index of each table, with the addresses of its five variants (base_, u8_, n8_,
// y8_, e9_). The index is the position in the list.
struct Named {
  const char* name;
  std::array<const void*, 5> variants;
};
template <typename F>
Named named(const char* name, F* base, F* u8, F* n8, F* y8, F* e9) {
  return {name,
          {reinterpret_cast<const void*>(base), reinterpret_cast<const void*>(u8), reinterpret_cast<const void*>(n8),
           reinterpret_cast<const void*>(y8), reinterpret_cast<const void*>(e9)}};
}
#define ZVKS_TEST_NAMED(name) named(#name, &base_##name, &u8_##name, &n8_##name, &y8_##name, &e9_##name)
const Named kSignalByIndex[] = {
    ZVKS_TEST_NAMED(zvksFftInitReal_32s),        // 0
    ZVKS_TEST_NAMED(zvksFftGetSizeReal_32s),     // 1
    ZVKS_TEST_NAMED(zvksZero_8u),                // 2
    ZVKS_TEST_NAMED(zvksSub_16s),                // 3
    ZVKS_TEST_NAMED(zvksConvert_32s16s_Sfs),     // 4
    ZVKS_TEST_NAMED(zvksZero_32s),               // 5
    ZVKS_TEST_NAMED(zvksFree),                   // 6
    ZVKS_TEST_NAMED(zvksSum_16s32s_Sfs),         // 7
    ZVKS_TEST_NAMED(zvksAbs_16s),                // 8
    ZVKS_TEST_NAMED(zvksCopy_16s),               // 9
    ZVKS_TEST_NAMED(zvksMul_16s_Sfs),            // 10
    ZVKS_TEST_NAMED(zvksDotProd_16s32s_Sfs),     // 11
    ZVKS_TEST_NAMED(zvksRShiftCInplace_32s),     // 12
    ZVKS_TEST_NAMED(zvksFftInvReal_32s_Sfs),     // 13
    ZVKS_TEST_NAMED(zvksMinMax_32s),             // 14
    ZVKS_TEST_NAMED(zvksFftFwdReal_32s_Sfs),     // 15
    ZVKS_TEST_NAMED(zvksAddInplace_32s_Sfs),     // 16
    ZVKS_TEST_NAMED(zvksDiv_32s_Sfs),            // 17
    ZVKS_TEST_NAMED(zvksMulInplace_16s_Sfs),     // 18
    ZVKS_TEST_NAMED(zvksLn_32s16s_Sfs),          // 19
    ZVKS_TEST_NAMED(zvksMulCInplace_32s_Sfs),    // 20
    ZVKS_TEST_NAMED(zvksMinElem_32s),            // 21
    ZVKS_TEST_NAMED(zvksMaxElem_32s),            // 22
    ZVKS_TEST_NAMED(zvksAdd_32s_Sfs),            // 23
    ZVKS_TEST_NAMED(zvksMulC_32s_Sfs),           // 24
    ZVKS_TEST_NAMED(zvksDotProd_16s32s32s_Sfs),  // 25
    ZVKS_TEST_NAMED(zvksSum_32s_Sfs),            // 26
    ZVKS_TEST_NAMED(zvksMul_16s32s_Sfs),         // 27
    ZVKS_TEST_NAMED(zvksFill_16s),               // 28
    ZVKS_TEST_NAMED(zvksMagn_16s_Sfs),           // 29
    ZVKS_TEST_NAMED(zvksDiv_16s_Sfs),            // 30
    ZVKS_TEST_NAMED(zvksAdd_16s_Sfs),            // 31
    ZVKS_TEST_NAMED(zvksAddInplace_16s_Sfs),     // 32
    ZVKS_TEST_NAMED(zvksSubInplace_16s_Sfs),     // 33
    ZVKS_TEST_NAMED(zvksSub_16s_Sfs),            // 34
    ZVKS_TEST_NAMED(zvksRShiftC_16s),            // 35
    ZVKS_TEST_NAMED(zvksLShiftCInplace_16s),     // 36
    ZVKS_TEST_NAMED(zvksMinMax_16s),             // 37
    ZVKS_TEST_NAMED(zvksDivInplace_16s_Sfs),     // 38
    ZVKS_TEST_NAMED(zvksThresholdInplace_16s),   // 39
    ZVKS_TEST_NAMED(zvksMagn_16sc16s_Sfs),       // 40
    ZVKS_TEST_NAMED(zvksFftFwdReal_16s_Sfs),     // 41
    ZVKS_TEST_NAMED(zvksDivCRevInplace_16u),     // 42
    ZVKS_TEST_NAMED(zvksFftInitReal_16s),        // 43
    ZVKS_TEST_NAMED(zvksFftGetSizeReal_16s),     // 44
    ZVKS_TEST_NAMED(zvksDivCInplace_16s_Sfs),    // 45
    ZVKS_TEST_NAMED(zvksFill_32s),               // 46
    ZVKS_TEST_NAMED(zvksFftFreeReal_16s),        // 47
    ZVKS_TEST_NAMED(zvksMul_16s),                // 48
    ZVKS_TEST_NAMED(zvksAddC_16s_Sfs),           // 49
    ZVKS_TEST_NAMED(zvksMulC_16s_Sfs),           // 50
    ZVKS_TEST_NAMED(zvksSqrt_32s16s_Sfs),        // 51
    ZVKS_TEST_NAMED(zvksMulCInplace_16s_Sfs),    // 52
    ZVKS_TEST_NAMED(zvksRShiftCInplace_16s),     // 53
    ZVKS_TEST_NAMED(zvksCopy_32s),               // 54
    ZVKS_TEST_NAMED(zvksMulInplace_32s_Sfs),     // 55
    ZVKS_TEST_NAMED(zvksMax_16s),                // 56
    ZVKS_TEST_NAMED(zvksMinIndex_32s),           // 57
};
const Named kAacByIndex[] = {
    ZVKS_TEST_NAMED(zvksQuantPow34_16s16u),        // 0
    ZVKS_TEST_NAMED(zvksFilterbankAnalysis_32s),   // 1
    ZVKS_TEST_NAMED(zvksDeinterleave_16s),         // 2
    ZVKS_TEST_NAMED(zvksHuffEncodePairs_16s),      // 3
    ZVKS_TEST_NAMED(zvksMdctInit_16s),             // 4
    ZVKS_TEST_NAMED(zvksMdctGetSize_16s),          // 5
    ZVKS_TEST_NAMED(zvksMdctFree_16s),             // 6
    ZVKS_TEST_NAMED(zvksMdctFwd_16s_Sfs),          // 7
    ZVKS_TEST_NAMED(zvksFilterbankSynthesis_32s),  // 8
    ZVKS_TEST_NAMED(zvksDequantBand_16s32s),       // 9
    ZVKS_TEST_NAMED(zvksSpreadingFunction_16u),    // 10
    ZVKS_TEST_NAMED(zvksHuffCountEscape_16s),      // 11
};
const Named kVlcByIndex[] = {
    ZVKS_TEST_NAMED(zvksVlcEncode_16s),   // 0
    ZVKS_TEST_NAMED(zvksVlcInit_32s),     // 1
    ZVKS_TEST_NAMED(zvksVlcGetSize_32s),  // 2
    ZVKS_TEST_NAMED(zvksVlcCount_16s),    // 3
};
#undef ZVKS_TEST_NAMED
static_assert(std::size(kSignalByIndex) == kZvksSignalRows && std::size(kAacByIndex) == kZvksAacRows &&
              std::size(kVlcByIndex) == kZvksVlcRows);

using Slots = std::vector<std::string>;
const Slots kUsual = {"base_", "base_", "n8_", "n8_", "y8_", "e9_"};

// The rows whose slots differ from the usual ones.
const std::map<std::string, Slots> kExceptions = {
    // A slot-2 body of its own.
    {"zvksFftInitReal_32s", {"base_", "base_", "u8_", "n8_", "y8_", "e9_"}},
    {"zvksFftGetSizeReal_32s", {"base_", "base_", "u8_", "n8_", "y8_", "e9_"}},
    {"zvksFftInvReal_32s_Sfs", {"base_", "base_", "u8_", "n8_", "y8_", "e9_"}},
    {"zvksFftFwdReal_32s_Sfs", {"base_", "base_", "u8_", "n8_", "y8_", "e9_"}},
    {"zvksFftFwdReal_16s_Sfs", {"base_", "base_", "u8_", "n8_", "y8_", "e9_"}},
    {"zvksFftInitReal_16s", {"base_", "base_", "u8_", "n8_", "y8_", "e9_"}},
    {"zvksFftGetSizeReal_16s", {"base_", "base_", "u8_", "n8_", "y8_", "e9_"}},
    // One u8_ body for slots 2 and 3.
    {"zvksDivCInplace_16s_Sfs", {"base_", "base_", "u8_", "u8_", "y8_", "e9_"}},
    {"zvksMagn_16sc16s_Sfs", {"base_", "base_", "u8_", "u8_", "y8_", "e9_"}},
    // The base body in upper slots.
    {"zvksSub_16s", {"base_", "base_", "n8_", "n8_", "base_", "e9_"}},
    {"zvksMul_16s", {"base_", "base_", "n8_", "n8_", "base_", "e9_"}},
    {"zvksFree", {"base_", "base_", "n8_", "n8_", "base_", "base_"}},
    {"zvksMdctFree_16s", {"base_", "base_", "n8_", "n8_", "base_", "base_"}},
    {"zvksVlcEncode_16s", {"base_", "base_", "n8_", "n8_", "base_", "base_"}},
    {"zvksFftFreeReal_16s", {"base_", "base_", "base_", "n8_", "base_", "base_"}},
};

const Slots& slotsOf(const std::string& name) {
  const auto exception = kExceptions.find(name);
  return exception == kExceptions.end() ? kUsual : exception->second;
}

template <size_t N>
void expectTable(const char* table, const std::vector<Row>& rows, const Named (&byIndex)[N]) {
  SCOPED_TRACE(table);
  std::vector<int> listed(N, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(row.index >= 0 && static_cast<size_t>(row.index) < N) << row.index;
    ++listed[static_cast<size_t>(row.index)];
    EXPECT_EQ(row.name, byIndex[row.index].name) << "at index " << row.index;
    const Slots& want = slotsOf(row.name);
    for (size_t s = 0; s < want.size(); ++s) {
      EXPECT_EQ(row.slots[s], want[s]) << "slot " << s;
    }
  }
  for (size_t i = 0; i < N; ++i) EXPECT_EQ(listed[i], 1) << "rows listed at index " << i;
}

// The table itself, slot by slot: the variant of the primitive named at its index that the slot's prefix names.
template <size_t N>
void expectTableHolds(const char* table, const ZvksDispatchTable* rows, const Named (&byIndex)[N]) {
  SCOPED_TRACE(table);
  const std::vector<std::string> prefixes = {"base_", "u8_", "n8_", "y8_", "e9_"};
  for (size_t i = 0; i < N; ++i) {
    SCOPED_TRACE(byIndex[i].name);
    const Slots& want = slotsOf(byIndex[i].name);
    for (size_t s = 0; s < want.size(); ++s) {
      const auto level = static_cast<size_t>(std::find(prefixes.begin(), prefixes.end(), want[s]) - prefixes.begin());
      ASSERT_LT(level, prefixes.size()) << want[s];
      EXPECT_EQ(rows[i].slot[s], byIndex[i].variants[level]) << "index " << i << ", slot " << s;
    }
  }
}

TEST(DispatchRows, EverySlotHoldsItsVariantAndEveryIndexOneRow) {
  expectTable("signal", kSignalRows, kSignalByIndex);
  expectTable("aac", kAacRows, kAacByIndex);
  expectTable("vlc", kVlcRows, kVlcByIndex);
  EXPECT_EQ(kSignalRows.size() + kAacRows.size() + kVlcRows.size(), 74u);
  std::set<std::string> names;
  for (const auto* rows : {&kSignalRows, &kAacRows, &kVlcRows})
    for (const Row& row : *rows) names.insert(row.name);
  for (const auto& [name, slots] : kExceptions) EXPECT_EQ(names.count(name), 1u) << name;
}

TEST(DispatchRows, EachIndexHoldsTheVariantsOfItsPrimitive) {
  expectTableHolds("signal", zvksSignalDispatchTable, kSignalByIndex);
  expectTableHolds("aac", zvksAacDispatchTable, kAacByIndex);
  expectTableHolds("vlc", zvksVlcDispatchTable, kVlcByIndex);
}

}  // namespace
