/*
 * Shares one event provider registration among its users by counting them under a mutex, and packs
 * and writes the transform start and stop events. The callback stores the sessions' wishes in
 * atomics, which EtwEventEnabled reads without a lock. The write functions do not consult that
 * filter, so a caller that wants it asks first.
 */
#include "event_trace.h"

#include <mutex>

REGHANDLE g_EtwRegHandle = 0;
EtwEnableContext g_EtwEnableContext;

namespace {
std::mutex providerMutex;  // guards the handle and the count of instances
int providerUsers = 0;
constexpr ULONG kControlDisable = 0;
constexpr ULONG kControlEnable = 1;
}  // namespace

ULONG EtwRegisterProvider(LPCGUID provider, PENABLECALLBACK callback, PVOID context, PREGHANDLE handle) {
  // A second registration would overwrite the first handle, which could then not be unregistered.
  if (*handle != 0) return 0;
  return EventRegister(provider, callback, context, handle);
}

ULONG EtwUnregisterProvider(PREGHANDLE handle) {
  if (*handle == 0) return 0;
  const ULONG result = EventUnregister(*handle);
  *handle = 0;
  return result;
}

void NTAPI EtwEnableCallback(LPCGUID /*sourceId*/, ULONG controlCode, UCHAR level, ULONGLONG matchAny,
                             ULONGLONG matchAll, PEVENT_FILTER_DESCRIPTOR /*filterData*/, PVOID context) {
  if (!context) return;
  auto* enable = static_cast<EtwEnableContext*>(context);
  if (controlCode == kControlDisable) {
    enable->isEnabled = 0;
    enable->level = 0;
    enable->matchAnyKeyword = 0;
    enable->matchAllKeyword = 0;
  } else if (controlCode == kControlEnable) {
    // isEnabled is stored last, so a reader that sees it set also sees these values. Other control
    // codes leave the context as it is.
    enable->level = level;
    enable->matchAnyKeyword = matchAny;
    enable->matchAllKeyword = matchAll;
    enable->isEnabled = 1;
  }
}

bool EtwEventEnabled(const EtwEnableContext& context, const EVENT_DESCRIPTOR& event) {
  if (context.isEnabled == 0) return false;
  // Loaded once, so that both sides of the comparison use the same mask even if the callback
  // changes it meanwhile.
  const uint64_t all = context.matchAllKeyword;
  return (event.Keyword & context.matchAnyKeyword) != 0 && (event.Keyword & all) == all;
}

// The descriptors hold the addresses of the fields in *data, not their values, so the structure
// must stay in place until EventWrite returns.
void EtwFillTransformStart(EtwTransformStartData* data, uint32_t sampleId, uint32_t inputBytes) {
  data->sampleId = sampleId;
  data->inputBytes = inputBytes;
  EventDataDescCreate(&data->fields[0], &data->sampleId, sizeof(data->sampleId));
  EventDataDescCreate(&data->fields[1], &data->inputBytes, sizeof(data->inputBytes));
}

void EtwFillTransformStop(EtwTransformStopData* data, uint32_t sampleId, uint32_t outputBytes, double seconds) {
  data->sampleId = sampleId;
  data->outputBytes = outputBytes;
  data->seconds = seconds;
  EventDataDescCreate(&data->fields[0], &data->sampleId, sizeof(data->sampleId));
  EventDataDescCreate(&data->fields[1], &data->outputBytes, sizeof(data->outputBytes));
  EventDataDescCreate(&data->fields[2], &data->seconds, sizeof(data->seconds));
}

ULONG EtwWriteTransformStart(REGHANDLE handle, const EVENT_DESCRIPTOR* event, uint32_t sampleId, uint32_t inputBytes) {
  EtwTransformStartData data;
  EtwFillTransformStart(&data, sampleId, inputBytes);
  return EventWrite(handle, event, 2, data.fields);
}

ULONG EtwWriteTransformStop(REGHANDLE handle, const EVENT_DESCRIPTOR* event, uint32_t sampleId, uint32_t outputBytes,
                            double seconds) {
  EtwTransformStopData data;
  EtwFillTransformStop(&data, sampleId, outputBytes, seconds);
  return EventWrite(handle, event, 3, data.fields);
}

EtwProviderUse::EtwProviderUse() {
  std::lock_guard<std::mutex> lock(providerMutex);
  if (providerUsers++ == 0) {
    // EventRegister may run the callback before it returns, while this mutex is held, so the
    // callback must not take it.
    EtwRegisterProvider(&kZorvaProviderId, EtwEnableCallback, &g_EtwEnableContext, &g_EtwRegHandle);
  }
}

EtwProviderUse::~EtwProviderUse() {
  std::lock_guard<std::mutex> lock(providerMutex);
  if (--providerUsers == 0) EtwUnregisterProvider(&g_EtwRegHandle);
}

REGHANDLE EtwProviderUse::Handle() {
  std::lock_guard<std::mutex> lock(providerMutex);
  return g_EtwRegHandle;
}
