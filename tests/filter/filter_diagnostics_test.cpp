// The filter's diagnostics from the outside, in a process of their own (the module reads the log settings once):
// the accessors' scope lines through a real pipe, and statistics through the probe library beside the module.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "com_support.h"
#include "registry_values.h"
#include "test_filters.h"

namespace {

using namespace zorva_test;

constexpr wchar_t kLogKey[] = L"Software\\Zorva Corporation\\Zorva Qavi";
constexpr wchar_t kStatsKey[] = L"SOFTWARE\\Zorva Corporation\\Zorva Qavi\\Stats";
constexpr wchar_t kPipe[] = L"\\\\.\\pipe\\DOLM_Qavi_IP1";

// Takes only what already lies in the pipe and never waits for more, so it has to run after the
// last write. The pipe is in no-wait mode, so the connect call returns at once, and the loop ends
// when the peek fails or finds nothing.
std::string ReadPipe(HANDLE pipe) {
  ConnectNamedPipe(pipe, nullptr);
  std::string text;
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    std::string chunk(available, '\0');
    DWORD got = 0;
    if (!ReadFile(pipe, chunk.data(), available, &got, nullptr)) break;
    // A read may return fewer bytes than the peek announced, so only the part that was filled is
    // kept.
    text.append(chunk.data(), got);
  }
  return text;
}

size_t Count(const std::string& text, const std::regex& line) {
  return static_cast<size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()));
}

TEST(FilterDiagnostics, EachAccessorWritesOneEntryAndOneExitLine) {
  ComScope com;
  ASSERT_EQ(com.registered(), S_OK);
  // Has to stand before the filter is created, because the settings are read once and a later
  // change would go unnoticed.
  RegistryValues values(kLogKey, {{L"LogEnable", 1}});
  // Also created ahead of the filter, so that its writes find a listener. Nobody reads while the
  // accessors run, so the lines wait in the input buffer of 1 << 16 = 65536 bytes.
  HANDLE pipe = CreateNamedPipeW(kPipe, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 0, 1 << 16, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  {
    ComPtr<IBaseFilter> filter = CreateFilter();
    auto config = filter.As<IZorvaAACConfig>(IID_IZorvaAACConfig);
    int32_t value = 0;
    config->GetHdrFormat(&value);
    config->SetHdrFormat(0);
    config->GetStereo(&value);
    config->SetStereo(1);
    config->GetProfile(&value);
    config->SetProfile(1);
    config->GetMaxBitrate(&value);
    config->SetMaxBitrate(128000);
  }
  const std::string text = ReadPipe(pipe);
  CloseHandle(pipe);
  const struct {
    const char* name;
    int line;
  } accessors[] = {{"GetHdrFormat", 30}, {"SetHdrFormat", 45}, {"GetStereo", 60},      {"SetStereo", 75},
                   {"GetProfile", 90},   {"SetProfile", 105},  {"GetMaxBitrate", 138}, {"SetMaxBitrate", 170}};
  // The number is part of the match: for GetStereo both patterns demand 60 before the closing
  // bracket and the line break. An accessor that logs another number counts as 0 and fails.
  for (const auto& accessor : accessors) {
    const std::string tail =
        std::string(R"(\] \[L=7\]\[M=ZORVAAAC\]\[F=zorvaaacconfig: )") + std::to_string(accessor.line) + R"(\]\r\n)";
    const std::string name = std::string(R"(CZorvaAAC::)") + accessor.name;
    EXPECT_EQ(Count(text, std::regex(" : >>\\[" + name + tail)), 1u) << accessor.name;
    EXPECT_EQ(Count(text, std::regex(" : <<\\[" + name + tail)), 1u) << accessor.name;
  }
  // Eight accessors with two lines each give 16, so creating and releasing the filter must add no
  // line of their own.
  EXPECT_EQ(Count(text, std::regex("\r\n")), 16u) << text;
}

TEST(FilterDiagnostics, StatisticsReachTheLibraryBesideTheModule) {
  ComScope com;
  ASSERT_EQ(com.registered(), S_OK);
  // The probe library of the diagnostics tests, placed beside the module for this test only.
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring tests(self);
  // The first cut drops the program's name and the second its directory: from tests\filter\x.exe
  // to tests\filter to tests.
  tests = tests.substr(0, tests.find_last_of(L'\\'));
  tests = tests.substr(0, tests.find_last_of(L'\\'));
  const std::wstring probe = tests + L"\\diagnostics\\ZorvaAACStats.dll";
  std::wstring beside = ModulePath();
  beside = beside.substr(0, beside.find_last_of(L'\\') + 1) + L"ZorvaAACStats.dll";
  ASSERT_TRUE(CopyFileW(probe.c_str(), beside.c_str(), FALSE));
  // This reference keeps the library loaded after the graph is gone, so that its report can still
  // be read below.
  HMODULE held = LoadLibraryW(beside.c_str());
  ASSERT_NE(held, nullptr);
  // Mirrors the structure behind the pointer that the library returns. The cast below checks
  // nothing, so the order and sizes of the fields must agree with the library's.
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
  auto reportOf =
      reinterpret_cast<const Report* (*)()>(reinterpret_cast<void*>(GetProcAddress(held, "statsProbeReport")));
  ASSERT_NE(reportOf, nullptr);

  RegistryValues values(kStatsKey, {{L"Enabled", 1}});
  size_t outputBytes = 0;
  {
    ComPtr<IGraphBuilder> graph;
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.put_void());
    ComPtr<IBaseFilter> encoder = CreateFilter();
    auto* source = new PcmSource(2, 48000);
    auto* sink = new Sink();
    // The test holds its own reference to both filters, so they outlive the graph and go with the
    // Release calls at the end of this block.
    source->AddRef();
    sink->AddRef();
    graph->AddFilter(source, L"source");
    graph->AddFilter(encoder.get(), L"encoder");
    graph->AddFilter(sink, L"sink");
    graph.As<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
    graph->ConnectDirect(PinOf(source, PINDIR_OUTPUT).get(), PinOf(encoder.get(), PINDIR_INPUT).get(), nullptr);
    graph->ConnectDirect(PinOf(encoder.get(), PINDIR_OUTPUT).get(), PinOf(sink, PINDIR_INPUT).get(), nullptr);
    auto control = graph.As<IMediaControl>(IID_IMediaControl);
    OAFilterState state;
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    // Run may return before the graph has changed state, so this waits up to ten seconds for the
    // change to finish.
    ASSERT_EQ(control->GetState(10000, &state), S_OK);
    // 21 input samples of 1000 frames each.
    ASSERT_EQ(source->Push(std::vector<int16_t>(2 * 21000, 100), {1000}), S_OK);
    ASSERT_EQ(WaitForSingleObject(sink->EndEvent(), 10000), WAIT_OBJECT_0);
    outputBytes = sink->Bytes().size();
    control->Stop();
    control.reset();
    encoder.reset();
    graph.reset();
    source->Release();
    sink->Release();
  }
  const Report& report = *reportOf();
  // The calls are bits of a mask. Equality with 15 fails on a missing bit as well as on an
  // additional one.
  EXPECT_EQ(report.calls, 1 | 2 | 4 | 8);
  // Counts media samples and not audio frames: 21000 frames in pieces of 1000 make 21.
  EXPECT_EQ(report.samplesReceived, 21u);
  EXPECT_EQ(report.bytesSent, outputBytes);
  // Ends the life of the report too, so it follows the last check. Windows does not delete a
  // library that is still mapped, hence the order of these two calls.
  FreeLibrary(held);
  DeleteFileW(beside.c_str());
}

}  // namespace
