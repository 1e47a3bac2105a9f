// The provider's enable callback, its event test and payloads, and its registration across instances.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "event_trace.h"

namespace {

// A payload field's value: the tracing interface keeps the field's address as a 64-bit integer.
template <typename T>
T fieldValue(const EVENT_DATA_DESCRIPTOR& field) {
  T value;
  std::memcpy(&value, reinterpret_cast<const void*>(field.Ptr), sizeof value);  // NOLINT(performance-no-int-to-ptr)
  return value;
}

struct Session {
  ULONG control;
  UCHAR level;
  ULONGLONG matchAny;
  ULONGLONG matchAll;
  bool start;
  bool stop;
};

TEST(EventTrace, SessionsReceiveTheEventsTheirKeywordsSelect) {
  const Session sessions[] = {
      {1, 0, 0x200, 0, true, true},                      // any transform keyword
      {1, 5, 0x200, 0x1, false, false},                  // asks for a keyword the events lack
      {1, 0, 0x8000000000000000ull, 0x260, true, true},  // all of its bits are the events'
      {1, 0, 0x1, 0, false, false},                      // shares no bit
      {0, 0, 0x200, 0, false, false},                    // disabled
      {2, 0, 0x200, 0, false, false},                    // a capture request changes nothing from disabled
  };
  for (const Session& session : sessions) {
    EtwEnableContext context;
    EtwEnableCallback(nullptr, session.control, session.level, session.matchAny, session.matchAll, nullptr, &context);
    EXPECT_EQ(EtwEventEnabled(context, kTransformStartEvent), session.start) << session.matchAny;
    EXPECT_EQ(EtwEventEnabled(context, kTransformStopEvent), session.stop) << session.matchAny;
  }
}

TEST(EventTrace, EnableStoresTheSessionAndDisableClearsIt) {
  EtwEnableContext context;
  EtwEnableCallback(nullptr, 1, 4, 0x260, 0x20, nullptr, &context);
  EXPECT_EQ(context.isEnabled, 1u);
  EXPECT_EQ(context.level, 4);
  EXPECT_EQ(context.matchAnyKeyword, 0x260u);
  EXPECT_EQ(context.matchAllKeyword, 0x20u);
  EtwEnableCallback(nullptr, 7, 1, 1, 1, nullptr, &context);  // unknown codes change nothing
  EXPECT_EQ(context.matchAnyKeyword, 0x260u);
  EtwEnableCallback(nullptr, 0, 0, 0, 0, nullptr, &context);
  EXPECT_EQ(context.isEnabled, 0u);
  EXPECT_EQ(context.level, 0);
  EXPECT_EQ(context.matchAnyKeyword, 0u);
  EXPECT_EQ(context.matchAllKeyword, 0u);
  EtwEnableCallback(nullptr, 1, 1, 1, 1, nullptr, nullptr);  // without a context nothing happens
}

TEST(EventTrace, DescriptorsAndPayloadsAreTheEventsOwn) {
  EXPECT_EQ(kTransformStartEvent.Id, 17);
  EXPECT_EQ(kTransformStartEvent.Opcode, 1);
  EXPECT_EQ(kTransformStopEvent.Id, 18);
  EXPECT_EQ(kTransformStopEvent.Opcode, 2);
  EXPECT_EQ(kTransformStopEvent.Task, 10);
  EXPECT_EQ(kTransformStopEvent.Level, 0);
  EXPECT_EQ(kTransformStopEvent.Keyword, 0x8000000000000260ull);

  EtwTransformStartData start;
  EtwFillTransformStart(&start, 0xDEADBEEF, 4096);
  EXPECT_EQ(start.fields[0].Size, 4u);
  EXPECT_EQ(start.fields[1].Size, 4u);
  EXPECT_EQ(fieldValue<uint32_t>(start.fields[0]), 0xDEADBEEFu);
  EXPECT_EQ(fieldValue<uint32_t>(start.fields[1]), 4096u);

  EtwTransformStopData stop;
  EtwFillTransformStop(&stop, 7, 371, 0.25);
  EXPECT_EQ(stop.fields[2].Size, 8u);
  EXPECT_EQ(fieldValue<uint32_t>(stop.fields[0]), 7u);
  EXPECT_EQ(fieldValue<uint32_t>(stop.fields[1]), 371u);
  EXPECT_EQ(fieldValue<double>(stop.fields[2]), 0.25);
  // Writing through a real registration succeeds even when no session listens.
  EtwProviderUse use;
  EXPECT_EQ(EtwWriteTransformStop(EtwProviderUse::Handle(), &kTransformStopEvent, 7, 371, 0.25), 0u);
}

TEST(EventTrace, TheProviderLivesUntilTheLastInstanceGoes) {
  ASSERT_EQ(EtwProviderUse::Handle(), 0u);
  auto first = std::make_unique<EtwProviderUse>();
  const REGHANDLE handle = EtwProviderUse::Handle();
  EXPECT_NE(handle, 0u);
  auto second = std::make_unique<EtwProviderUse>();
  EXPECT_EQ(EtwProviderUse::Handle(), handle);
  first.reset();
  EXPECT_EQ(EtwProviderUse::Handle(), handle);  // the survivor still traces
  second.reset();
  EXPECT_EQ(EtwProviderUse::Handle(), 0u);
  EtwProviderUse again;
  EXPECT_NE(EtwProviderUse::Handle(), 0u);
}

TEST(EventTrace, RegisterAndUnregisterKeepToTheirHandle) {
  REGHANDLE handle = 0;
  EXPECT_EQ(EtwRegisterProvider(&kZorvaProviderId, EtwEnableCallback, nullptr, &handle), 0u);
  const REGHANDLE registered = handle;
  EXPECT_NE(registered, 0u);
  EXPECT_EQ(EtwRegisterProvider(&kZorvaProviderId, EtwEnableCallback, nullptr, &handle), 0u);
  EXPECT_EQ(handle, registered);
  EXPECT_EQ(EtwUnregisterProvider(&handle), 0u);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(EtwUnregisterProvider(&handle), 0u);
}

}  // namespace
