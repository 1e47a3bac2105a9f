// What the optional statistics library "ZorvaAACStats.dll" and the filter share: the CVBaseStats interface through
// which the library reads the filter's figures, and the library's five exports.
#pragma once

#include <windows.h>

#include <cstdint>

// The table holds exactly these eight operations, in this order; the library calls them on any thread.
class CVBaseStats {
 public:
  virtual const wchar_t* GetName() = 0;
  virtual int32_t GetCount() = 0;
  virtual void UpdateStat(int32_t index, uint32_t period) = 0;
  virtual const wchar_t* GetStatDesc(int32_t index) = 0;
  virtual uint32_t GetStat(int32_t index) = 0;
  virtual BOOL IsPeriod(int32_t index) = 0;
  virtual CVBaseStats* Copy() = 0;
  virtual void Snapshot() = 0;

 protected:
  ~CVBaseStats() = default;  // the filter owns the object; the library never deletes it
};

inline constexpr wchar_t kStatsLibraryName[] = L"ZorvaAACStats.dll";

extern "C" {
using StatsCreateFn = void* (*)(const wchar_t* applicationKey, const wchar_t* name, CVBaseStats* stats,
                                uint32_t reserved1, uint32_t reserved2);
using StatsReleaseFn = void (*)(void* handle);
using StatsEnableFn = int32_t (*)(void* handle, uint32_t updateRate);
using StatsDisableFn = int32_t (*)(void* handle);
using StatsChangeUpdateRateFn = int32_t (*)(void* handle, uint32_t updateRate);
}
