// The filter's running figures (bytes sent, samples received, bit rate) for the optional statistics library, which
// a worker thread of each CStats loads beside the module and feeds with the object.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "stats_library.h"

struct StatTableEntry {
  const wchar_t* name;
  int32_t type;
  int32_t reference1;
  int32_t reference2;
  int32_t scaleMode;  // 1 multiply, 2 divide
  uint32_t factor;
};

inline constexpr int kStatRows = 4;
inline constexpr int kStatBytesSent = 1;
inline constexpr int kStatSamplesReceived = 2;
inline constexpr int kStatBitRate = 3;
extern const StatTableEntry kStatTable[kStatRows];

inline constexpr wchar_t kStatsKey[] = L"SOFTWARE\\Zorva Corporation\\Zorva Qavi\\Stats";

// Reads a REG_DWORD from the statistics key, created when missing; the default when the value is missing or of
// another type. A Win32 error code; on an error the destination is left as it was.
LONG ReadStatsEnabled(const wchar_t* valueName, DWORD* destination, DWORD defaultValue);

class CStats final : public CVBaseStats {
 public:
  // Without the twin flag the object creates its twin, the copy that Copy refreshes for the library.
  explicit CStats(bool isTwin = false);
  ~CStats();
  CStats(const CStats&) = delete;
  CStats& operator=(const CStats&) = delete;

  const wchar_t* GetName() override;
  int32_t GetCount() override;
  void UpdateStat(int32_t index, uint32_t period) override;
  const wchar_t* GetStatDesc(int32_t index) override;
  uint32_t GetStat(int32_t index) override;
  BOOL IsPeriod(int32_t index) override;
  CVBaseStats* Copy() override;
  void Snapshot() override;

  // The streaming thread's additions to a row's counter.
  void Add(int32_t row, uint32_t amount);
  // Starts the worker and waits at most 5000 ms for the library to accept the object; failures end silently.
  void StartThread();
  // Asks the worker to end and waits until it has: the object is never freed under a running worker.
  void StopThread();
  bool Started() const { return started_ != 0; }

 private:
  static DWORD WINAPI RealThreadProc(void* self);
  void StatsRealThread();
  bool LoadStatsDLL();
  void UnloadStatsDLL();
  uint32_t Reference(int32_t row, int32_t reference) const;
  uint32_t Current(int32_t row) const;
  uint32_t Computed(int32_t row) const;

  CStats* twin_ = nullptr;
  wchar_t name_[25] = L"Zorva AAC Codec";
  uint32_t current_[kStatRows] = {};
  uint32_t computed_[kStatRows] = {};
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE startedEvent_ = nullptr;
  uint32_t started_ = 0;
  StatsCreateFn statsCreate_ = nullptr;
  StatsReleaseFn statsRelease_ = nullptr;
  StatsEnableFn statsEnable_ = nullptr;
  StatsChangeUpdateRateFn statsChangeUpdateRate_ = nullptr;
  StatsDisableFn statsDisable_ = nullptr;
  // This object's own library and registration, held only by its worker.
  HMODULE library_ = nullptr;
  void* libraryHandle_ = nullptr;
  const bool isTwin_;
};
