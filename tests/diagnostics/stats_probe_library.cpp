// ZorvaAACStats.dll for the tests: a statistics library that calls the filter's figures the way a real one
// would, from the thread that runs it, and reports what it saw through statsProbeReport.
#include <windows.h>

#include <cwchar>

#include "stats_library.h"

namespace {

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
  int calls;  // create 1, enable 2, disable 4, release 8, change of rate 16
};

Report report;
CVBaseStats* stats = nullptr;

}  // namespace

extern "C" {

__declspec(dllexport) void* statsCreate(const wchar_t* applicationKey, const wchar_t* name, CVBaseStats* object,
                                        uint32_t, uint32_t) {
  report = Report{};
  std::wcsncpy(report.applicationKey, applicationKey, 63);
  std::wcsncpy(report.name, name, 31);
  stats = object;
  report.count = stats->GetCount();
  for (int32_t i = 0; i < 5; ++i) report.description[i] = stats->GetStatDesc(i);
  for (int32_t i = 0; i < 4; ++i) report.period[i] = stats->IsPeriod(i);
  report.calls |= 1;
  return &report;
}

__declspec(dllexport) int32_t statsEnable(void* handle, uint32_t updateRate) {
  if (handle != &report) return 1;
  report.updateRate = updateRate;
  report.calls |= 2;
  stats->Snapshot();
  return 0;
}

// The last period's figures, taken when the filter stops the library.
__declspec(dllexport) int32_t statsDisable(void* handle) {
  if (handle != &report) return 1;
  stats->UpdateStat(1, 0);
  stats->UpdateStat(3, 1000);
  report.bytesSent = stats->GetStat(1);
  report.samplesReceived = stats->GetStat(2);
  report.bitRate = stats->GetStat(3);
  CVBaseStats* twin = stats->Copy();
  report.twinBitRate = twin ? twin->GetStat(3) : 0;
  report.calls |= 4;
  return 0;
}

__declspec(dllexport) void statsRelease(void* handle) {
  if (handle == &report) report.calls |= 8;
  stats = nullptr;
}

__declspec(dllexport) int32_t statsChangeUpdateRate(void*, uint32_t) {
  report.calls |= 16;
  return 0;
}

__declspec(dllexport) const void* statsProbeReport() { return &report; }

}  // extern "C"
