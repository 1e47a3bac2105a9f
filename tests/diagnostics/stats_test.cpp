// The statistics object: its table operations, its registry value and its worker with a real library.
#include <gtest/gtest.h>

#include <cwchar>

#include "module_handle.h"
#include "registry_values.h"
#include "stats.h"

namespace {

// What the probe library reports (see stats_probe_library.cpp).
struct Report {
  wchar_t applicationKey[64];
  wchar_t name[32];
  int32_t count;
  uint32_t updateRate;
  uint32_t bytesSent;
  uint32_t samplesReceived;
  uint32_t bitRate;
  uint32_t twinBitRate;
  const wchar_t* description[5];
  BOOL period[4];
  int calls;
};

TEST(Stats, TableOperationsFollowTheTable) {
  CStats stats;
  EXPECT_STREQ(stats.GetName(), L"Zorva AAC Codec");
  EXPECT_EQ(stats.GetCount(), 4);
  EXPECT_EQ(stats.GetStatDesc(0), nullptr);
  EXPECT_STREQ(stats.GetStatDesc(1), L"Bytes sent");
  EXPECT_STREQ(stats.GetStatDesc(2), L"Samples received");
  EXPECT_STREQ(stats.GetStatDesc(3), L"Bit rate (kbps)");
  EXPECT_STREQ(stats.GetStatDesc(4), L"INVALID STAT SPECIFIER");
  EXPECT_STREQ(stats.GetStatDesc(-1), L"INVALID STAT SPECIFIER");
  EXPECT_FALSE(stats.IsPeriod(1));
  EXPECT_TRUE(stats.IsPeriod(3));
  EXPECT_FALSE(stats.IsPeriod(4));
  EXPECT_EQ(stats.GetStat(7), 0u);
}

TEST(Stats, BitRateIsEightTimesTheBytesOfThePeriodPerMillisecond) {
  CStats stats;
  stats.Add(kStatBytesSent, 500);
  stats.Snapshot();
  stats.Add(kStatBytesSent, 2000);
  stats.Add(kStatSamplesReceived, 3);
  stats.UpdateStat(1, 0);
  stats.UpdateStat(3, 1000);
  EXPECT_EQ(stats.GetStat(3), 16u);
  EXPECT_EQ(stats.GetStat(1), 2500u);  // running total
  EXPECT_EQ(stats.GetStat(2), 3u);
  stats.UpdateStat(3, 0);  // no period: the value stays
  EXPECT_EQ(stats.GetStat(3), 16u);
  stats.UpdateStat(9, 1000);  // invalid rows change nothing

  CVBaseStats* twin = stats.Copy();
  ASSERT_NE(twin, nullptr);
  ASSERT_NE(twin, static_cast<CVBaseStats*>(&stats));
  EXPECT_EQ(twin->GetStat(3), 16u);
  stats.Add(kStatBytesSent, 1);
  EXPECT_EQ(twin->GetStat(1), 2500u);  // a copy taken at the moment of the call
  EXPECT_EQ(twin->Copy(), twin);       // the twin's twin is itself
}

TEST(Stats, TheRegistryValueIsReadFromItsKeyWhichIsCreatedWhenMissing) {
  RegistryValues::Remove(kStatsKey);
  DWORD enabled = 7;
  EXPECT_EQ(ReadStatsEnabled(L"Enabled", &enabled, 0), 0);
  EXPECT_EQ(enabled, 0u);
  EXPECT_TRUE(RegistryValues::Exists(kStatsKey));
  {
    RegistryValues values(kStatsKey, {{L"Enabled", 1}});
    EXPECT_EQ(ReadStatsEnabled(L"Enabled", &enabled, 0), 0);
    EXPECT_EQ(enabled, 1u);
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kStatsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), 0);
  RegSetValueExW(key, L"Enabled", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1"), 4);
  RegCloseKey(key);
  EXPECT_EQ(ReadStatsEnabled(L"Enabled", &enabled, 5), 0);
  EXPECT_EQ(enabled, 5u);  // only a REG_DWORD counts
  RegistryValues::Remove(kStatsKey);
}

TEST(Stats, TheWorkerRunsTheLibraryBesideTheModule) {
  // The library lies beside this program, which stands for the module here. Holding it keeps its report readable
  // after the worker has unloaded it.
  SetFilterModuleHandle(nullptr);
  HMODULE probe = LoadLibraryW(kStatsLibraryName);
  ASSERT_NE(probe, nullptr);
  auto reportOf =
      reinterpret_cast<const Report* (*)()>(reinterpret_cast<void*>(GetProcAddress(probe, "statsProbeReport")));
  ASSERT_NE(reportOf, nullptr);
  {
    CStats stats;
    stats.StartThread();
    ASSERT_TRUE(stats.Started());
    stats.Add(kStatBytesSent, 2000);
    stats.Add(kStatSamplesReceived, 5);
    stats.StopThread();
  }
  const Report& report = *reportOf();
  EXPECT_STREQ(report.applicationKey, L"Zorva Corporation\\Zorva Qavi");
  EXPECT_STREQ(report.name, L"Zorva AAC Codec");
  EXPECT_EQ(report.count, 4);
  EXPECT_EQ(report.updateRate, 1000u);
  EXPECT_EQ(report.calls, 1 | 2 | 4 | 8);  // never a change of rate
  EXPECT_EQ(report.bytesSent, 2000u);
  EXPECT_EQ(report.samplesReceived, 5u);
  EXPECT_EQ(report.bitRate, 16u);
  EXPECT_EQ(report.twinBitRate, 16u);
  EXPECT_EQ(report.description[0], nullptr);
  EXPECT_FALSE(report.period[2]);
  EXPECT_TRUE(report.period[3]);
  FreeLibrary(probe);
}

TEST(Stats, WithoutTheLibraryTheWorkerEndsAtOnce) {
  // The system folder has no statistics library.
  SetFilterModuleHandle(GetModuleHandleW(L"kernel32.dll"));
  const DWORD before = GetTickCount();
  {
    CStats stats;
    stats.StartThread();
    EXPECT_FALSE(stats.Started());
    stats.StopThread();
  }
  EXPECT_LT(GetTickCount() - before, 2000u);
  SetFilterModuleHandle(nullptr);
}

}  // namespace
