// The families' dispatch rows against the rule for which variant each slot holds.
//
// Every variant gives the same results, so a slot that names the wrong variant passes every other test on this
// machine: a higher level's body in a lower slot faults only on a processor of that lower level, and a lower one
// only runs slower. The rule: slots 0 and 1 hold base_, 2 and 3 n8_, 4 y8_, 5 e9_, but for the rows listed here.
#include <gtest/gtest.h>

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

void expectTable(const char* table, const std::vector<Row>& rows, int count) {
  SCOPED_TRACE(table);
  std::vector<int> listed(static_cast<size_t>(count), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(row.index >= 0 && row.index < count) << row.index;
    ++listed[static_cast<size_t>(row.index)];
    const auto exception = kExceptions.find(row.name);
    const Slots& want = exception == kExceptions.end() ? kUsual : exception->second;
    for (size_t s = 0; s < want.size(); ++s) {
      EXPECT_EQ(row.slots[s], want[s]) << "slot " << s;
    }
  }
  for (int i = 0; i < count; ++i) EXPECT_EQ(listed[static_cast<size_t>(i)], 1) << "rows listed at index " << i;
}

TEST(DispatchRows, EverySlotHoldsItsVariantAndEveryIndexOneRow) {
  expectTable("signal", kSignalRows, kZvksSignalRows);
  expectTable("aac", kAacRows, kZvksAacRows);
  expectTable("vlc", kVlcRows, kZvksVlcRows);
  EXPECT_EQ(kSignalRows.size() + kAacRows.size() + kVlcRows.size(), 74u);
  std::set<std::string> names;
  for (const auto* rows : {&kSignalRows, &kAacRows, &kVlcRows})
    for (const Row& row : *rows) names.insert(row.name);
  for (const auto& [name, slots] : kExceptions) EXPECT_EQ(names.count(name), 1u) << name;
}

}  // namespace
