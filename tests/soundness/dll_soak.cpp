// dll_soak: run/stop cycles of the encoder filter in a graph while another thread keeps changing its settings, for
// scripts/soak.
//
//   dll_soak IN.wav OUT_DIR CYCLES [without]
//
// "without" leaves the filter out of the graph (the grabber takes the PCM, and nothing is written): the same
// cycles then show how much the platform's own filters and threads grow.
//
// The graph is the platform's file source and WAVE parser, the filter, a sample grabber and a null renderer, built
// once and run without a clock. Each cycle seeks to the start, sets the header format (ADTS or ADIF, at random),
// runs, waits for the end of the stream or a few milliseconds, and stops; what the grabber saw goes to
// OUT_DIR/cycle-NNNN.aac or .adif, and a line of OUT_DIR/manifest.txt gives its file, header format and frame
// count. Meanwhile a second thread sets the stereo mode, the profile (now and then one the filter refuses to start
// with) and the bit rate, as fast as it can. The process's working set, private bytes and handle count are read
// after the first cycles, every hundred cycles and at the end. A stop or an end of stream that takes too long counts as
// a hang.
#include <windows.h>

// clang-format off
#include <dshow.h>
#include <psapi.h>
#include <qedit.h>
// clang-format on

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "graph.h"
#include "zorvaaac_config.h"

namespace {

using zorva_graph::ComPtr;
using zorva_graph::Connect;
using zorva_graph::GrabberCallback;
using zorva_graph::kNullRenderer;
using zorva_graph::kSampleGrabber;
using zorva_graph::kWaveParser;

constexpr int kWarmUpCycles = 20;     // cycles before the first reading of memory and handles
constexpr DWORD kHangMs = 10000;      // a stop or an end of stream slower than this is a hang
constexpr int kLongestWaitMs = 25;    // a cycle that does not wait for the end stops within this time
constexpr int kCompleteEveryNth = 4;  // one cycle in four runs to the end of the stream
constexpr long kEventPollMs = 100;
constexpr int kTrendEveryNth = 100;      // cycles between readings of memory and handles
constexpr int kRefusedProfileOdds = 50;  // one profile setting in this many is Main, which the filter cannot start

// Writes every sample that reaches the grabber to the current cycle's file and counts them.
class CycleWriter final : public GrabberCallback {
 public:
  STDMETHODIMP SampleCB(double, IMediaSample* sample) override {
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data))) return E_FAIL;
    const long length = sample->GetActualDataLength();
    std::lock_guard<std::mutex> hold(lock_);
    if (file_ && length > 0) std::fwrite(data, 1, static_cast<size_t>(length), file_);
    ++frames_;
    return S_OK;
  }

  void open(const std::wstring& path) {
    std::lock_guard<std::mutex> hold(lock_);
    file_ = _wfopen(path.c_str(), L"wb");
    frames_ = 0;
  }
  long close() {
    std::lock_guard<std::mutex> hold(lock_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return frames_;
  }

 private:
  std::mutex lock_;
  FILE* file_ = nullptr;
  long frames_ = 0;
};

struct Usage {
  SIZE_T workingSet = 0;
  SIZE_T privateBytes = 0;  // the commit charge: private bytes, or where the platform gives none, the page file use
  DWORD handles = 0;
};

// Wine answers GetProcessHandleCount with 0: then this process's entries of the system's handle table are counted.
DWORD CountHandles() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
  using Query = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  constexpr ULONG kExtendedHandleInformation = 64;
  constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);
  struct Entry {
    void* object;
    ULONG_PTR process;
    ULONG_PTR handle;
    ULONG access;
    USHORT backTrace;
    USHORT type;
    ULONG attributes;
    ULONG reserved;
  };
  struct Table {
    ULONG_PTR count;
    ULONG_PTR reserved;
    Entry entries[1];
  };
  std::vector<unsigned char> buffer(1 << 16);
  LONG status;
  ULONG needed = 0;
  while ((status = query(kExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
         kLengthMismatch) {
    buffer.resize(buffer.size() * 2);
  }
  if (status < 0) return 0;
  const auto* table = reinterpret_cast<const Table*>(buffer.data());
  const ULONG_PTR self = GetCurrentProcessId();
  for (ULONG_PTR i = 0; i < table->count; ++i) count += table->entries[i].process == self ? 1 : 0;
  return count;
}

Usage ReadUsage() {
  Usage u;
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof(counters))) {
    u.workingSet = counters.WorkingSetSize;
    u.privateBytes = counters.PrivateUsage > 0 ? counters.PrivateUsage : counters.PagefileUsage;
  }
  u.handles = CountHandles();
  return u;
}

// Changes the settings that take effect at the next start, as fast as it can, until told to stop.
void ChangeSettings(IZorvaAACConfig* config, const std::atomic<bool>* done, std::atomic<long>* changes) {
  std::mt19937 random(12345);
  while (!done->load()) {
    config->SetStereo(static_cast<int32_t>(random() % 4));
    const bool refused = random() % kRefusedProfileOdds == 0;
    config->SetProfile(refused ? ZorvaProfileMain : (random() % 2 ? ZorvaProfileLtp : ZorvaProfileLc));
    config->SetMaxBitrate(static_cast<int32_t>(32000 + random() % 289) * 1000);
    changes->fetch_add(1);
    if (random() % 8 == 0) Sleep(1);
  }
}

int Soak(const std::wstring& input, const std::wstring& folder, int cycles, bool withEncoder) {
  ComPtr<IGraphBuilder> graph;
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.put_void()))) {
    std::fputs("dll_soak: no filter graph\n", stderr);
    return 1;
  }
  ComPtr<IBaseFilter> source, parser, encoder, grabber, renderer;
  if (FAILED(graph->AddSourceFilter(input.c_str(), L"source", source.put()))) {
    std::fputs("dll_soak: cannot read the input\n", stderr);
    return 1;
  }
  if (FAILED(CoCreateInstance(CLSID_ZorvaAAC, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, encoder.put_void()))) {
    std::fputs("dll_soak: the encoder filter is not registered\n", stderr);
    return 1;
  }
  CoCreateInstance(kWaveParser, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, parser.put_void());
  CoCreateInstance(kSampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, grabber.put_void());
  CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, renderer.put_void());
  if (!parser.get() || !grabber.get() || !renderer.get()) {
    std::fputs("dll_soak: the platform's parser, grabber or renderer is missing\n", stderr);
    return 1;
  }
  graph->AddFilter(parser.get(), L"parser");
  if (withEncoder) graph->AddFilter(encoder.get(), L"encoder");
  graph->AddFilter(grabber.get(), L"grabber");
  graph->AddFilter(renderer.get(), L"renderer");
  const bool connected = SUCCEEDED(Connect(graph.get(), source.get(), parser.get())) &&
                         (withEncoder ? SUCCEEDED(Connect(graph.get(), parser.get(), encoder.get())) &&
                                            SUCCEEDED(Connect(graph.get(), encoder.get(), grabber.get()))
                                      : SUCCEEDED(Connect(graph.get(), parser.get(), grabber.get()))) &&
                         SUCCEEDED(Connect(graph.get(), grabber.get(), renderer.get()));
  if (!connected) {
    std::fputs("dll_soak: cannot connect the graph\n", stderr);
    return 1;
  }
  CycleWriter writer;
  ComPtr<ISampleGrabber> grab;
  grabber->QueryInterface(IID_ISampleGrabber, grab.put_void());
  grab->SetBufferSamples(FALSE);
  grab->SetOneShot(FALSE);
  grab->SetCallback(&writer, 0);
  ComPtr<IMediaFilter> timing;
  graph->QueryInterface(IID_IMediaFilter, timing.put_void());
  timing->SetSyncSource(nullptr);
  ComPtr<IMediaControl> control;
  ComPtr<IMediaEvent> events;
  ComPtr<IMediaSeeking> seeking;
  ComPtr<IZorvaAACConfig> config;
  graph->QueryInterface(IID_IMediaControl, control.put_void());
  graph->QueryInterface(IID_IMediaEvent, events.put_void());
  graph->QueryInterface(IID_IMediaSeeking, seeking.put_void());
  encoder->QueryInterface(IID_IZorvaAACConfig, config.put_void());

  FILE* manifest = _wfopen((folder + L"\\manifest.txt").c_str(), L"w");
  if (!manifest || !config.get() || !seeking.get()) {
    std::fputs("dll_soak: no manifest, settings or seeking\n", stderr);
    return 1;
  }
  std::atomic<bool> done{false};
  std::atomic<long> changes{0};
  std::thread settings(ChangeSettings, config.get(), &done, &changes);
  std::mt19937 random(54321);
  Usage first{}, last{};
  int failedStarts = 0, completed = 0, hangs = 0, seekFailures = 0;
  DWORD slowestStopMs = 0;
  const DWORD began = GetTickCount();
  for (int cycle = 0; cycle < cycles; ++cycle) {
    if (cycle == kWarmUpCycles) first = ReadUsage();
    if (cycle % kTrendEveryNth == 0) {
      const Usage now = ReadUsage();
      std::printf("at_cycle %d working_set_kb %zu private_kb %zu handles %lu\n", cycle, now.workingSet / 1024,
                  now.privateBytes / 1024, now.handles);
      std::fflush(stdout);
    }
    LONGLONG zero = 0;
    if (FAILED(seeking->SetPositions(&zero, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning))) {
      ++seekFailures;
    }
    const bool adif = random() % 2 == 1;
    config->SetHdrFormat(adif ? ZorvaHeaderAdif : ZorvaHeaderAdts);
    wchar_t name[32];
    std::swprintf(name, 32, L"cycle-%04d.%ls", cycle, adif ? L"adif" : L"aac");
    if (withEncoder) writer.open(folder + L"\\" + name);
    const bool toTheEnd = cycle % kCompleteEveryNth == 0;
    HRESULT hr = control->Run();
    OAFilterState state = State_Stopped;
    if (SUCCEEDED(hr)) hr = control->GetState(kHangMs, &state);
    if (hr == VFW_S_STATE_INTERMEDIATE) ++hangs;
    if (FAILED(hr)) {
      ++failedStarts;
    } else if (toTheEnd) {
      // The event itself, not WaitForCompletion: Wine's stays complete from the first end of stream on.
      const DWORD waiting = GetTickCount();
      bool ended = false;
      while (!ended && GetTickCount() - waiting < kHangMs) {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        if (events->GetEvent(&code, &p1, &p2, kEventPollMs) != S_OK) continue;
        events->FreeEventParams(code, p1, p2);
        ended = code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT;
        if (code == EC_COMPLETE) ++completed;
      }
      if (!ended) ++hangs;
    } else {
      Sleep(static_cast<DWORD>(random() % kLongestWaitMs));
    }
    const DWORD stopping = GetTickCount();
    control->Stop();
    const DWORD stopMs = GetTickCount() - stopping;
    if (stopMs > slowestStopMs) slowestStopMs = stopMs;
    if (stopMs > kHangMs) ++hangs;
    // Events of this cycle must not end the next cycle's wait.
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (events->GetEvent(&code, &p1, &p2, 0) == S_OK) events->FreeEventParams(code, p1, p2);
    const long frames = writer.close();
    if (frames == 0 || !withEncoder) {
      DeleteFileW((folder + L"\\" + name).c_str());
    } else {
      std::fprintf(manifest, "%ls %s %ld\n", name, adif ? "adif" : "adts", frames);
    }
  }
  last = ReadUsage();
  done = true;
  settings.join();
  grab->SetCallback(nullptr, 0);
  std::fclose(manifest);
  std::printf("cycles %d\nfailed_starts %d\nran_to_the_end %d\nhangs %d\nseek_failures %d\nslowest_stop_ms %lu\n",
              cycles, failedStarts, completed, hangs, seekFailures, slowestStopMs);
  std::printf("settings_changes %ld\nseconds %.1f\n", changes.load(), (GetTickCount() - began) / 1000.0);
  std::printf("working_set_kb %zu %zu\nprivate_kb %zu %zu\nhandles %lu %lu\n", first.workingSet / 1024,
              last.workingSet / 1024, first.privateBytes / 1024, last.privateBytes / 1024, first.handles, last.handles);
  return hangs == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool without = argc == 5 && std::wcscmp(argv[4], L"without") == 0;
  if (argc != 4 && !without) {
    std::fputs("usage: dll_soak IN.wav OUT_DIR CYCLES [without]\n", stderr);
    return 2;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
  const int status = Soak(argv[1], argv[2], _wtoi(argv[3]), !without);
  CoUninitialize();
  return status;
}
