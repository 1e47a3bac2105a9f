// The filter's event-tracing provider: event 17 when a sample arrives and event 18 when its frame is done.
// Registration is shared by every filter instance in the process and lasts until the last one goes.
#pragma once

#include <windows.h>

#include <evntprov.h>

#include <atomic>
#include <cstdint>

// What the sessions listening to the provider asked for. Written by the tracing system's callback.
struct EtwEnableContext {
  std::atomic<uint64_t> matchAnyKeyword{0};
  std::atomic<uint64_t> matchAllKeyword{0};
  std::atomic<uint32_t> isEnabled{0};
  std::atomic<uint8_t> level{0};
};

inline constexpr GUID kZorvaProviderId = {0xcec41307, 0xe705, 0x4b59, {0x81, 0x0a, 0x56, 0xb1, 0x7c, 0x8f, 0x77, 0xce}};
inline constexpr uint64_t kTransformKeyword = 0x8000000000000260ull;
inline constexpr EVENT_DESCRIPTOR kTransformStartEvent = {17, 0, 0, 0, 1, 10, kTransformKeyword};
inline constexpr EVENT_DESCRIPTOR kTransformStopEvent = {18, 0, 0, 0, 2, 10, kTransformKeyword};

extern REGHANDLE g_EtwRegHandle;
extern EtwEnableContext g_EtwEnableContext;

// EventRegister when the handle is 0; otherwise nothing, and 0.
ULONG EtwRegisterProvider(LPCGUID provider, PENABLECALLBACK callback, PVOID context, PREGHANDLE handle);
// EventUnregister when the handle is nonzero, which then becomes 0.
ULONG EtwUnregisterProvider(PREGHANDLE handle);
void NTAPI EtwEnableCallback(LPCGUID sourceId, ULONG controlCode, UCHAR level, ULONGLONG matchAny, ULONGLONG matchAll,
                             PEVENT_FILTER_DESCRIPTOR filterData, PVOID context);
// Does a session want this event?
bool EtwEventEnabled(const EtwEnableContext& context, const EVENT_DESCRIPTOR& event);

// The payloads, one data descriptor per field in the order of the event's fields.
struct EtwTransformStartData {
  uint32_t sampleId;
  uint32_t inputBytes;
  EVENT_DATA_DESCRIPTOR fields[2];
};
struct EtwTransformStopData {
  uint32_t sampleId;
  uint32_t outputBytes;
  double seconds;
  EVENT_DATA_DESCRIPTOR fields[3];
};
void EtwFillTransformStart(EtwTransformStartData* data, uint32_t sampleId, uint32_t inputBytes);
void EtwFillTransformStop(EtwTransformStopData* data, uint32_t sampleId, uint32_t outputBytes, double seconds);
ULONG EtwWriteTransformStart(REGHANDLE handle, const EVENT_DESCRIPTOR* event, uint32_t sampleId, uint32_t inputBytes);
ULONG EtwWriteTransformStop(REGHANDLE handle, const EVENT_DESCRIPTOR* event, uint32_t sampleId, uint32_t outputBytes,
                            double seconds);

// One per filter instance: registers the shared provider with the first instance and unregisters it with the last.
class EtwProviderUse {
 public:
  EtwProviderUse();
  ~EtwProviderUse();
  EtwProviderUse(const EtwProviderUse&) = delete;
  EtwProviderUse& operator=(const EtwProviderUse&) = delete;
  static REGHANDLE Handle();
};
