#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "core/level.h"

namespace {

// Rows that have landed hold a variant in every slot, and slots 0 and 1 always hold the same base variant.
void expectRowsWellFormed(const ZvksDispatchTable* table, int rows) {
  for (int r = 0; r < rows; ++r) {
    const ZvksDispatchRow& row = table[r];
    if (row.slot[0] == nullptr) continue;
    SCOPED_TRACE(r);
    for (const void* slot : row.slot) EXPECT_NE(slot, nullptr);
    EXPECT_EQ(row.slot[0], row.slot[1]);
  }
}

TEST(Dispatch, TablesAreWellFormed) {
  expectRowsWellFormed(zvksSignalDispatchTable, kZvksSignalRows);
  expectRowsWellFormed(zvksAacDispatchTable, kZvksAacRows);
  expectRowsWellFormed(zvksVlcDispatchTable, kZvksVlcRows);
}

TEST(Dispatch, TheProcessWideWordsStartAtTheirFixedValues) {
  EXPECT_EQ(zvksCurrentCpuLevel, 0);
  EXPECT_EQ(zvksNumThreads, 1);
}

}  // namespace
