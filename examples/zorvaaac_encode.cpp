// zorvaaac_encode: encodes a WAV file to AAC through the Zorva(R) AAC encoder filter in a DirectShow graph.
//
//   zorvaaac_encode [--header adts|adif] [--stereo mono|lr|ms|joint] [--profile lc|ltp] [--bitrate N] IN.wav OUT.aac
//
// The graph is the platform's own: file source -> WAVE parser -> the encoder -> sample grabber -> null renderer.
// The grabber's callback writes every output sample to OUT.aac.part, which becomes OUT.aac only when the stream
// has ended without an error and carried audio, so a failed or empty run leaves no output.
#include <windows.h>

// clang-format off
#include <dshow.h>
#include <qedit.h>
// clang-format on

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "graph.h"
#include "zorvaaac_config.h"

namespace {

using zorva_graph::ComPtr;
using zorva_graph::Connect;
using zorva_graph::GrabberCallback;
using zorva_graph::kNullRenderer;
using zorva_graph::kSampleGrabber;
using zorva_graph::kWaveParser;

constexpr long kCompletionTimeoutMs = 600000;
constexpr unsigned kWaveFormatExtensible = 0xFFFE;

struct Options {
  int32_t header = ZorvaHeaderAdts;
  int32_t stereo = ZorvaStereoLeftRight;
  int32_t profile = ZorvaProfileLc;
  int32_t bitrate = 128000;
  std::wstring input;
  std::wstring output;
};

void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::fputs("zorvaaac_encode: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
}

void Usage() {
  std::fputs(
      "usage: zorvaaac_encode [--header adts|adif] [--stereo mono|lr|ms|joint] [--profile lc|ltp] [--bitrate N] "
      "IN.wav OUT.aac\n",
      stderr);
}

bool Choose(const wchar_t* value, std::initializer_list<std::pair<const wchar_t*, int32_t>> choices, int32_t* out) {
  for (const auto& [name, code] : choices) {
    if (std::wcscmp(value, name) == 0) {
      *out = code;
      return true;
    }
  }
  return false;
}

bool ParseOptions(int argc, wchar_t** argv, Options* options) {
  int i = 1;
  for (; i < argc && std::wcsncmp(argv[i], L"--", 2) == 0; i += 2) {
    if (i + 1 >= argc) {
      Fail("%ls needs a value", argv[i]);
      return false;
    }
    const wchar_t* name = argv[i];
    const wchar_t* value = argv[i + 1];
    bool ok = false;
    if (std::wcscmp(name, L"--header") == 0) {
      ok = Choose(value, {{L"adts", ZorvaHeaderAdts}, {L"adif", ZorvaHeaderAdif}}, &options->header);
    } else if (std::wcscmp(name, L"--stereo") == 0) {
      ok = Choose(value,
                  {{L"mono", ZorvaStereoMono},
                   {L"lr", ZorvaStereoLeftRight},
                   {L"ms", ZorvaStereoMidSide},
                   {L"joint", ZorvaStereoJoint}},
                  &options->stereo);
    } else if (std::wcscmp(name, L"--profile") == 0) {
      ok = Choose(value, {{L"lc", ZorvaProfileLc}, {L"ltp", ZorvaProfileLtp}}, &options->profile);
    } else if (std::wcscmp(name, L"--bitrate") == 0) {
      wchar_t* end = nullptr;
      const long bitrate = std::wcstol(value, &end, 10);
      ok = *value != L'\0' && *end == L'\0' && bitrate >= 8000 && bitrate <= 2000000;
      options->bitrate = static_cast<int32_t>(bitrate);
    } else {
      Fail("unknown option %ls", name);
      Usage();
      return false;
    }
    if (!ok) {
      Fail("bad value '%ls' for %ls", value, name);
      Usage();
      return false;
    }
  }
  if (argc - i != 2) {
    Usage();
    return false;
  }
  options->input = argv[i];
  options->output = argv[i + 1];
  return true;
}

// Reads the WAV header far enough to say plainly why a file cannot be encoded.
bool CheckWave(const std::wstring& path) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) {
    Fail("cannot open %ls", path.c_str());
    return false;
  }
  unsigned char riff[12];
  bool ok = std::fread(riff, 1, sizeof(riff), file) == sizeof(riff) && std::memcmp(riff, "RIFF", 4) == 0 &&
            std::memcmp(riff + 8, "WAVE", 4) == 0;
  bool found = false;
  while (ok && !found) {
    unsigned char chunk[8];
    if (std::fread(chunk, 1, 8, file) != 8) break;
    const uint32_t size = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | static_cast<uint32_t>(chunk[7]) << 24;
    if (std::memcmp(chunk, "fmt ", 4) != 0) {
      if (std::fseek(file, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) break;
      continue;
    }
    unsigned char format[16];
    if (size < sizeof(format) || std::fread(format, 1, sizeof(format), file) != sizeof(format)) break;
    found = true;
    const unsigned tag = format[0] | format[1] << 8;
    const unsigned channels = format[2] | format[3] << 8;
    const unsigned rate = format[4] | format[5] << 8 | format[6] << 16 | static_cast<unsigned>(format[7]) << 24;
    const unsigned bits = format[14] | format[15] << 8;
    // WAVE_FORMAT_EXTENSIBLE names its coding in the first bytes of its subformat.
    bool pcm = tag == WAVE_FORMAT_PCM;
    unsigned char extension[24];
    if (tag == kWaveFormatExtensible && size >= sizeof(format) + sizeof(extension) &&
        std::fread(extension, 1, sizeof(extension), file) == sizeof(extension)) {
      pcm = extension[8] == 1 && extension[9] == 0 && extension[10] == 0 && extension[11] == 0;
    }
    if (!pcm || bits != 16 || (channels != 2 && channels != 6)) {
      Fail(
          "%ls holds %u-bit audio with %u channels (format tag %u); the encoder takes 16-bit PCM with 2 or 6 "
          "channels",
          path.c_str(), bits, channels, tag);
      ok = false;
    }
    static constexpr unsigned kRates[] = {96000, 88200, 64000, 48000, 44100, 32000,
                                          24000, 22050, 16000, 12000, 11025, 8000};
    if (ok && std::find(std::begin(kRates), std::end(kRates), rate) == std::end(kRates)) {
      Fail("%ls is sampled at %u Hz, which AAC does not know", path.c_str(), rate);
      ok = false;
    }
  }
  std::fclose(file);
  if (ok && !found) {
    Fail("%ls is not a WAV file", path.c_str());
    ok = false;
  } else if (!ok && !found) {
    Fail("%ls is not a WAV file", path.c_str());
  }
  return ok;
}

// Writes every sample that reaches the grabber.
class SampleWriter final : public GrabberCallback {
 public:
  explicit SampleWriter(FILE* file) : file_(file) {}
  STDMETHODIMP SampleCB(double /*time*/, IMediaSample* sample) override {
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data))) return E_FAIL;
    const long length = sample->GetActualDataLength();
    if (length > 0 && std::fwrite(data, 1, static_cast<size_t>(length), file_) != static_cast<size_t>(length)) {
      failed_ = true;
    }
    bytes_ += length;
    return S_OK;
  }
  bool failed() const { return failed_; }
  long long bytes() const { return bytes_; }

 private:
  FILE* file_;
  bool failed_ = false;
  long long bytes_ = 0;
};

// The graph source -> WAVE parser -> encoder -> sample grabber -> null renderer, the encoder set up by the options.
struct EncodingGraph {
  ComPtr<IGraphBuilder> graph;
  ComPtr<IBaseFilter> source, parser, encoder, grabber, renderer;
};

// Builds and connects the graph; says why and returns false when it cannot.
bool BuildGraph(const Options& options, EncodingGraph* g) {
  HRESULT hr =
      CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, g->graph.put_void());
  if (FAILED(hr)) {
    Fail("cannot create a filter graph (0x%08lx)", hr);
    return false;
  }
  hr = g->graph->AddSourceFilter(options.input.c_str(), L"source", g->source.put());
  if (FAILED(hr)) {
    Fail("cannot read %ls (0x%08lx)", options.input.c_str(), hr);
    return false;
  }
  hr = CoCreateInstance(CLSID_ZorvaAAC, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, g->encoder.put_void());
  if (FAILED(hr)) {
    Fail("the Zorva AAC encoder is not registered (0x%08lx): run regsvr32 ZorvaAAC.dll", hr);
    return false;
  }
  ComPtr<IZorvaAACConfig> config;
  g->encoder->QueryInterface(IID_IZorvaAACConfig, config.put_void());
  config->SetHdrFormat(options.header);
  config->SetStereo(options.stereo);
  config->SetProfile(options.profile);
  config->SetMaxBitrate(options.bitrate);

  CoCreateInstance(kWaveParser, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, g->parser.put_void());
  CoCreateInstance(kSampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, g->grabber.put_void());
  CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, g->renderer.put_void());
  if (!g->parser.get() || !g->grabber.get() || !g->renderer.get()) {
    Fail("the platform's WAVE parser, sample grabber or null renderer is missing");
    return false;
  }
  g->graph->AddFilter(g->parser.get(), L"parser");
  g->graph->AddFilter(g->encoder.get(), L"encoder");
  g->graph->AddFilter(g->grabber.get(), L"grabber");
  g->graph->AddFilter(g->renderer.get(), L"renderer");
  if (FAILED(hr = Connect(g->graph.get(), g->source.get(), g->parser.get()))) {
    Fail("%ls is not a WAV file the platform can parse (0x%08lx)", options.input.c_str(), hr);
    return false;
  }
  if (FAILED(hr = Connect(g->graph.get(), g->parser.get(), g->encoder.get()))) {
    Fail("the encoder refuses the audio of %ls (0x%08lx)", options.input.c_str(), hr);
    return false;
  }
  if (FAILED(hr = Connect(g->graph.get(), g->encoder.get(), g->grabber.get())) ||
      FAILED(hr = Connect(g->graph.get(), g->grabber.get(), g->renderer.get()))) {
    Fail("cannot connect the encoder's output (0x%08lx)", hr);
    return false;
  }
  return true;
}

// Runs the graph to the end of the stream, each encoded sample handed to `writer`; *code is the graph's last event.
HRESULT RunGraph(EncodingGraph& g, SampleWriter* writer, long* code) {
  ComPtr<ISampleGrabber> grab;
  g.grabber->QueryInterface(IID_ISampleGrabber, grab.put_void());
  grab->SetBufferSamples(FALSE);
  grab->SetOneShot(FALSE);
  grab->SetCallback(writer, 0);

  // As fast as the encoder goes: no clock paces the renderer.
  ComPtr<IMediaFilter> timing;
  g.graph->QueryInterface(IID_IMediaFilter, timing.put_void());
  timing->SetSyncSource(nullptr);

  ComPtr<IMediaControl> control;
  ComPtr<IMediaEvent> events;
  g.graph->QueryInterface(IID_IMediaControl, control.put_void());
  g.graph->QueryInterface(IID_IMediaEvent, events.put_void());
  HRESULT hr = control->Run();
  // The change of state completes asynchronously; a filter that cannot start shows here.
  OAFilterState state = State_Stopped;
  if (SUCCEEDED(hr)) hr = control->GetState(kCompletionTimeoutMs, &state);
  if (SUCCEEDED(hr)) hr = events->WaitForCompletion(kCompletionTimeoutMs, code);
  control->Stop();
  // A graph whose start failed can leave filters paused, which it then cannot release: stop each one.
  for (IBaseFilter* filter : {g.source.get(), g.parser.get(), g.encoder.get(), g.grabber.get(), g.renderer.get()}) {
    filter->Stop();
  }
  grab->SetCallback(nullptr, 0);
  return hr;
}

// Encodes into "<output>.part" and renames it to the output only once the whole stream is written.
int Encode(const Options& options) {
  EncodingGraph graph;
  if (!BuildGraph(options, &graph)) return 1;
  const std::wstring partial = options.output + L".part";
  FILE* file = _wfopen(partial.c_str(), L"wb");
  if (!file) {
    Fail("cannot write %ls", partial.c_str());
    return 1;
  }
  SampleWriter writer(file);
  long code = 0;
  const HRESULT hr = RunGraph(graph, &writer, &code);
  std::fclose(file);

  if (FAILED(hr) || code != EC_COMPLETE || writer.failed()) {
    DeleteFileW(partial.c_str());
    Fail("encoding %ls failed (0x%08lx, event %ld)", options.input.c_str(), hr, code);
    return 1;
  }
  if (writer.bytes() == 0) {
    DeleteFileW(partial.c_str());
    Fail("%ls holds no audio: nothing was written", options.input.c_str());
    return 1;
  }
  if (!MoveFileExW(partial.c_str(), options.output.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(partial.c_str());
    Fail("cannot write %ls", options.output.c_str());
    return 1;
  }
  std::printf("zorvaaac_encode: wrote %lld bytes\n", writer.bytes());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return 2;
  if (!CheckWave(options.input)) return 1;
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
    Fail("cannot initialise COM");
    return 1;
  }
  // Every COM object is released inside Encode, before COM goes away.
  const int status = Encode(options);
  CoUninitialize();
  return status;
}
