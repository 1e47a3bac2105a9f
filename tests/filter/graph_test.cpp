// The filter in real graphs: frames however the input is cut, restarts, flushes, refusing peers, two instances
// at once, seeking and quality passed upstream, refused settings and the output types; and no leaked object.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "com_support.h"
#include "test_filters.h"

namespace {

using namespace zorva_test;

constexpr DWORD kWaitMs = 60000;
// Samples per channel in one AAC frame, from which the tests derive their frame counts.
constexpr int kFrame = 1024;

// Interleaved test audio that is the same on every call, so streams can be compared byte for byte.
// Each channel has its own frequency (300, 637, 1048 Hz and so on), so swapped channels would
// change the result.
std::vector<int16_t> Tones(int channels, int rate, long frames) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
  for (long n = 0; n < frames; ++n) {
    for (int c = 0; c < channels; ++c) {
      const double f = 300.0 * (c + 1) + 37.0 * c * c;
      samples[static_cast<size_t>(n) * channels + c] =
          static_cast<int16_t>(6000 * std::sin(2 * 3.14159265358979 * f * n / rate) + 500 * ((n * 7919 + c) % 13 - 6));
    }
  }
  return samples;
}

// The ADTS frames of a stream; empty when the stream does not split into whole frames.
std::vector<size_t> AdtsFrameLengths(const std::vector<uint8_t>& stream) {
  std::vector<size_t> lengths;
  size_t pos = 0;
  // An ADTS header has 7 bytes, or 9 with a checksum. Asking for 9 keeps the reads below inside
  // the stream, and a shorter rest fails the final comparison.
  while (pos + 9 <= stream.size()) {
    // The sync word is twelve set bits: the whole first byte and the upper half of the second.
    if (stream[pos] != 0xFF || (stream[pos + 1] & 0xF0) != 0xF0) return {};
    // The length has 13 bits spread over three bytes and includes the header. With 0x80, 0x2E and
    // 0x9F in bytes 3 to 5 it is 0 + 46 * 8 + 4 = 372.
    const size_t length = ((stream[pos + 3] & 3u) << 11) | (stream[pos + 4] << 3) | (stream[pos + 5] >> 5);
    // Also guarantees progress, since a length of zero would keep the loop at the same place
    // forever.
    if (length < 9) return {};
    lengths.push_back(length);
    pos += length;
  }
  // A last frame that claims more bytes than there are moves the position past the end and is
  // rejected here too.
  return pos == stream.size() ? lengths : std::vector<size_t>{};
}

// Takes a reference for the caller, who has to release it, and keeps the concrete type so that the
// test methods of the filter stay reachable.
template <typename T>
T* Add(T* filter) {
  filter->AddRef();
  return filter;
}

// Connects exactly these two pins, with no filter put in between. The null type leaves the format
// to the pins' own negotiation.
HRESULT ConnectFilters(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to) {
  ComPtr<IPin> out = PinOf(from, PINDIR_OUTPUT);
  ComPtr<IPin> in = PinOf(to, PINDIR_INPUT);
  return graph->ConnectDirect(out.get(), in.get(), nullptr);
}

// source -> encoder -> sink, without a clock.
struct TestGraph {
  ComPtr<IGraphBuilder> graph;
  ComPtr<IBaseFilter> encoder;
  ComPtr<IZorvaAACConfig> config;
  ComPtr<IMediaControl> control;
  // Plain pointers, each with one reference taken by Add and given back in the destructor.
  PcmSource* source = nullptr;
  Sink* sink = nullptr;

  // A sink passed in must be newly created; the graph takes its reference and releases it at the
  // end, so the test does not.
  TestGraph(int channels, int rate, Sink* theSink = nullptr) {
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.put_void());
    encoder = CreateFilter();
    config = encoder.As<IZorvaAACConfig>(IID_IZorvaAACConfig);
    source = Add(new PcmSource(channels, rate));
    sink = Add(theSink ? theSink : new Sink());
    graph->AddFilter(source, L"source");
    graph->AddFilter(encoder.get(), L"encoder");
    graph->AddFilter(sink, L"sink");
    graph.As<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
    control = graph.As<IMediaControl>(IID_IMediaControl);
  }
  ~TestGraph() {
    control->Stop();
    // A graph whose start failed may leave filters paused that it then cannot take out.
    source->Stop();
    encoder->Stop();
    sink->Stop();
    // The interfaces go before the graph and the test's own filters last. Nothing of the module
    // may survive this, because the fixture's TearDown asks whether it could be unloaded.
    control.reset();
    config.reset();
    encoder.reset();
    graph.reset();
    source->Release();
    sink->Release();
  }
  HRESULT Connect() {
    // The input comes first: the encoder has no output type to offer until its input is connected.
    HRESULT hr = ConnectFilters(graph.get(), source, encoder.get());
    if (SUCCEEDED(hr)) hr = ConnectFilters(graph.get(), encoder.get(), sink);
    return hr;
  }
  HRESULT Start() {
    HRESULT hr = control->Run();
    OAFilterState state;
    // Run may return while the change of state is still going on. Waiting here brings out a
    // failure that shows only later, and lets the callers push at once.
    if (SUCCEEDED(hr)) hr = control->GetState(kWaitMs, &state);
    return hr;
  }
  // One whole stream: start, push, wait for the end; pieces in samples per channel, or in bytes.
  std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, const std::vector<long>& pieces) {
    return Run([&] { return source->Push(samples, pieces); });
  }
  std::vector<uint8_t> EncodeBytes(const std::vector<uint8_t>& data, const std::vector<long>& pieces) {
    return Run([&] { return source->PushBytes(data, pieces); });
  }
  // Common course of both encoding methods. A failed start, a failed push and a timeout all return
  // an empty vector, so a test that expects an empty stream also has to check that the end of
  // stream arrived.
  template <typename PushFn>
  std::vector<uint8_t> Run(const PushFn& push) {
    // An end signalled by an earlier run would otherwise satisfy the wait below at once.
    ResetEvent(sink->EndEvent());
    // The sink keeps the bytes of earlier runs, so the result is cut from this position and holds
    // only the new stream.
    const size_t before = sink->Bytes().size();
    if (FAILED(Start())) return {};
    if (FAILED(push())) return {};
    if (WaitForSingleObject(sink->EndEvent(), kWaitMs) != WAIT_OBJECT_0) return {};
    control->Stop();
    const std::vector<uint8_t> all = sink->Bytes();
    return std::vector<uint8_t>(all.begin() + static_cast<ptrdiff_t>(before), all.end());
  }
};

using DllCanUnloadNowFn = HRESULT(STDAPICALLTYPE*)();

class Graph : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(com_.registered(), S_OK); }
  // Runs when the local graphs of the test body are already destroyed but the COM scope of the
  // fixture still exists.
  void TearDown() override {
    // Every object of the module has gone with its graph.
    HMODULE module = GetModuleHandleW(L"ZorvaAAC.dll");
    // A module that is no longer loaded has nothing left to ask.
    if (!module) return;
    auto canUnload =
        reinterpret_cast<DllCanUnloadNowFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    // The module answers S_OK only when it counts no living object, so a single leaked reference
    // fails the test that caused it.
    EXPECT_EQ(canUnload(), S_OK);
  }
  ComScope com_;
};

// The first cut supplies the reference stream and its times, and every other cut of the same audio
// has to reproduce them.
TEST_F(Graph, TheStreamDoesNotDependOnHowTheInputIsCut) {
  struct Case {
    int channels, rate;
  } cases[] = {{2, 48000}, {6, 44100}};
  for (const Case& c : cases) {
    // Ten full frames and a part of one: 10561 samples round up to 11 frames, and with the two
    // held by the encoder 13 are expected.
    const long frames = 10 * kFrame + 321;
    const long sampleFrameBytes = 2 * c.channels;
    const std::vector<uint8_t> samples = PcmBytes(Tones(c.channels, c.rate, frames));
    // The same audio with the first byte of one more sample frame, which no sample completes.
    std::vector<uint8_t> samplesAndAByte = samples;
    samplesAndAByte.push_back(0x7F);
    std::vector<uint8_t> reference;
    std::vector<REFERENCE_TIME> referenceTimes;
    struct Cut {
      std::vector<long> pieces;  // bytes
      const std::vector<uint8_t>* data;
    } cuts[] = {{{kFrame * sampleFrameBytes}, &samples},
                {{1920 * sampleFrameBytes}, &samples},
                {{sampleFrameBytes, 333 * sampleFrameBytes, 4096 * sampleFrameBytes, 7 * sampleFrameBytes,
                  1500 * sampleFrameBytes},
                 &samples},
                // Samples that end inside sample frames.
                {{4095, 4097, 1, 3}, &samples},
                {{4095, 4097, 1, 3}, &samplesAndAByte},
                {{kFrame * sampleFrameBytes}, &samplesAndAByte}};
    for (const Cut& cut : cuts) {
      const std::vector<long>& pieces = cut.pieces;
      // A new graph for each cut, so nothing carried over from the previous one can hide a
      // difference.
      TestGraph graph(c.channels, c.rate);
      ASSERT_EQ(graph.Connect(), S_OK);
      const std::vector<uint8_t> stream = graph.EncodeBytes(*cut.data, pieces);
      const std::vector<size_t> lengths = AdtsFrameLengths(stream);
      // Every input frame, the padded last one included, and the two the encoder still held.
      EXPECT_EQ(lengths.size(), static_cast<size_t>((frames + kFrame - 1) / kFrame + 2)) << pieces.size();
      const std::vector<REFERENCE_TIME> times = graph.sink->Starts();
      if (reference.empty()) {
        reference = stream;
        referenceTimes = times;
        for (size_t k = 0; k < times.size(); ++k) {
          // Multiplied before dividing to keep the precision, in 64 bits. At 48000 Hz the second
          // frame starts at 1024 * 10000000 / 48000 = 213333.
          const REFERENCE_TIME start = static_cast<REFERENCE_TIME>(k) * kFrame * 10000000 / c.rate;  // 100 ns units
          EXPECT_NEAR(times[k], start, 1);
        }
      } else {
        EXPECT_EQ(stream, reference) << c.channels << " channels, cut into " << pieces[0] << " bytes, ...";
        // The encoder reorders six channels in a copy, never in the upstream filter's buffer.
        EXPECT_EQ(graph.source->SamplesChanged(), 0);
        // Stops the test on a mismatch, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(times.size(), referenceTimes.size());
        // Each frame has the time of its first sample, to the 100 ns unit of a reference time.
        for (size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k], referenceTimes[k], 1);
      }
    }
    // Fewer bytes than one sample frame in all, in two samples: what an empty stream delivers, not a silent frame.
    const std::vector<uint8_t> part(samples.begin(), samples.begin() + sampleFrameBytes - 1);
    TestGraph graph(c.channels, c.rate);
    ASSERT_EQ(graph.Connect(), S_OK);
    EXPECT_TRUE(graph.EncodeBytes(part, {1, sampleFrameBytes}).empty()) << c.channels << " channels";
    // Tells an empty stream that ran to its end from a run that failed, which also returns no
    // bytes.
    EXPECT_TRUE(graph.sink->EndOfStreamSeen());
  }
}

TEST_F(Graph, AskingAboutATypeChangesNothingOfTheStream) {
  const std::vector<int16_t> samples = Tones(2, 48000, 6 * kFrame);
  TestGraph graph(2, 48000);
  ASSERT_EQ(graph.Connect(), S_OK);
  const std::vector<uint8_t> reference = graph.Encode(samples, {kFrame});
  // A type the encoder would accept but is not connected with. If the query stored it, the second
  // run would be encoded with the wrong channels and rate.
  PcmType six(6, 16, 44100);
  EXPECT_EQ(PinOf(graph.encoder.get(), PINDIR_INPUT)->QueryAccept(&six.type), S_OK);
  const std::vector<uint8_t> stream = graph.Encode(samples, {kFrame});
  EXPECT_EQ(stream, reference);
  ASSERT_GT(stream.size(), 4u);
  // The field has three bits: the lowest of byte 2 and the top two of byte 3. It must still say 2
  // for stereo; a 6 would betray the type that was only asked about.
  EXPECT_EQ(((stream[2] & 1) << 2) | (stream[3] >> 6), 2);  // channel_configuration
}

TEST_F(Graph, AnEmptyStreamDeliversNothing) {
  TestGraph graph(2, 48000);
  ASSERT_EQ(graph.Connect(), S_OK);
  EXPECT_TRUE(graph.Encode({}, {kFrame}).empty());
  // The empty result alone could also mean a failed start.
  EXPECT_TRUE(graph.sink->EndOfStreamSeen());
}

TEST_F(Graph, StoppingAndRunningAgainStartsANewStream) {
  const std::vector<int16_t> samples = Tones(2, 48000, 5 * kFrame + 99);
  // The two formats restart differently: ADTS puts a header before each frame, ADIF only one at
  // the head of the stream, which a second run must write anew.
  for (int32_t header : {ZorvaHeaderAdts, ZorvaHeaderAdif}) {
    TestGraph graph(2, 48000);
    ASSERT_EQ(graph.Connect(), S_OK);
    graph.config->SetHdrFormat(header);
    const std::vector<uint8_t> first = graph.Encode(samples, {1920});
    const std::vector<uint8_t> second = graph.Encode(samples, {1920});
    // Without this check two failed runs would compare as equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    if (header == ZorvaHeaderAdif) {
      EXPECT_EQ(std::string(second.begin(), second.begin() + 4), "ADIF");  // again after every start
    }
  }
}

TEST_F(Graph, AFlushDropsWhatIsCarried) {
  const std::vector<uint8_t> samples = PcmBytes(Tones(2, 48000, 4 * kFrame));
  std::vector<uint8_t> reference;
  // One frame and 476 samples, of which the flush drops the 476, and the bytes of a part sample frame.
  for (long partBytes : {0, 3}) {
    TestGraph graph(2, 48000);
    ASSERT_EQ(graph.Connect(), S_OK);
    ASSERT_EQ(graph.Start(), S_OK);
    constexpr long kSampleFrameBytes = 2 * 2;  // stereo
    // 1500 samples of 4 bytes are 6000 bytes, and 1500 - 1024 leaves the 476. The second pass adds
    // 3 bytes that do not complete a sample frame.
    const std::vector<uint8_t> head(samples.begin(), samples.begin() + 1500 * kSampleFrameBytes + partBytes);
    ASSERT_EQ(graph.source->PushBytes(head, {static_cast<long>(head.size())}, false), S_OK);
    ASSERT_EQ(graph.source->Flush(), S_OK);
    ASSERT_EQ(graph.source->PushBytes(samples, {kFrame * kSampleFrameBytes}), S_OK);
    // Waits on the event directly, since this test pushes twice within one run and so cannot use
    // Encode.
    ASSERT_EQ(WaitForSingleObject(graph.sink->EndEvent(), kWaitMs), WAIT_OBJECT_0);
    const std::vector<uint8_t> stream = graph.sink->Bytes();
    // One frame from before the flush, four after it and the two held by the encoder. Had the 476
    // samples survived, 4572 samples would have followed the first frame and made five frames
    // instead of four.
    EXPECT_EQ(AdtsFrameLengths(stream).size(), 1u + 4u + 2u);
    if (reference.empty()) reference = stream;
    // Bytes kept over the flush would shift every later sample by a part of a sample frame and
    // change the stream.
    EXPECT_EQ(stream, reference) << partBytes << " bytes of a sample frame before the flush";
  }
}

TEST_F(Graph, ARefusingDownstreamPinEndsTheStreamWithItsError) {
  // This sink takes three frames and then fails.
  TestGraph graph(2, 48000, new Sink(true, 3));
  ASSERT_EQ(graph.Connect(), S_OK);
  ASSERT_EQ(graph.Start(), S_OK);
  // Twenty frames are far more than the sink takes, so the source is still pushing when the error
  // travels back through the encoder and becomes the result of the push.
  EXPECT_EQ(graph.source->Push(Tones(2, 48000, 20 * kFrame), {1920}), E_FAIL);
  EXPECT_EQ(AdtsFrameLengths(graph.sink->Bytes()).size(), 3u);
  EXPECT_EQ(graph.control->Stop(), S_OK);

  // Here the sink already refuses the connection. The encoder's output pin must then be left
  // unconnected, without a half-made link to the peer.
  TestGraph refusing(2, 48000, new Sink(false));
  EXPECT_TRUE(FAILED(refusing.Connect()));
  ComPtr<IPin> peer;
  EXPECT_EQ(PinOf(refusing.encoder.get(), PINDIR_OUTPUT)->ConnectedTo(peer.put()), VFW_E_NOT_CONNECTED);
}

TEST_F(Graph, TwoInstancesEncodeAtOnce) {
  const std::vector<int16_t> samples = Tones(2, 48000, 30 * kFrame + 5);
  std::vector<uint8_t> reference;
  {
    // The reference comes from a graph that runs alone and is gone before the threads start.
    TestGraph graph(2, 48000);
    ASSERT_EQ(graph.Connect(), S_OK);
    reference = graph.Encode(samples, {1920});
  }
  ASSERT_FALSE(reference.empty());
  // One result for each thread, read only after both have been joined, so no lock is needed.
  std::vector<uint8_t> results[2];
  std::thread workers[2];
  for (int i = 0; i < 2; ++i) {
    workers[i] = std::thread([&, i] {
      // COM is initialised for each thread separately. The inner block destroys the graph before
      // the matching CoUninitialize.
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      {
        TestGraph graph(2, 48000);
        // The threads cut the input differently but must produce the same stream. A failed
        // connection leaves the result empty, which the comparison with the reference then
        // reports.
        if (graph.Connect() == S_OK) results[i] = graph.Encode(samples, {i == 0 ? 1920 : 777});
      }
      CoUninitialize();
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(results[0], reference);
  EXPECT_EQ(results[1], reference);
}

TEST_F(Graph, SettingsTheEncoderCannotUseFailTheStart) {
  // The setters and the connection take these values without complaint; only the start of the
  // graph refuses them.
  struct Case {
    int32_t header, profile;
  } cases[] = {{ZorvaHeaderAdts, ZorvaProfileMain}, {ZorvaHeaderAdts, ZorvaProfileSsr}, {2, ZorvaProfileLc}};
  for (const Case& c : cases) {
    TestGraph graph(2, 48000);
    ASSERT_EQ(graph.Connect(), S_OK);
    graph.config->SetHdrFormat(c.header);
    graph.config->SetProfile(c.profile);
    EXPECT_EQ(graph.Start(), E_FAIL) << c.header << " " << c.profile;
    FILTER_STATE state;
    graph.encoder->GetState(0, &state);
    // After the refused start the encoder has to be stopped again and not left half started.
    EXPECT_EQ(state, State_Stopped);
  }
}

TEST_F(Graph, OutputTypesCarryTheInputRateAndTheBitRate) {
  // The division cuts toward zero: 128001 / 8 gives 16000 and -9 / 8 gives -1. The format field is
  // unsigned, so the check casts it back before it compares.
  for (int32_t bitrate : {128001, -9}) {
    TestGraph graph(6, 44100);
    graph.config->SetMaxBitrate(bitrate);
    ASSERT_EQ(ConnectFilters(graph.graph.get(), graph.source, graph.encoder.get()), S_OK);
    ComPtr<IEnumMediaTypes> types;
    ComPtr<IPin> output = PinOf(graph.encoder.get(), PINDIR_OUTPUT);
    ASSERT_EQ(output->EnumMediaTypes(types.put()), S_OK);
    AM_MEDIA_TYPE* found[3] = {};
    ULONG count = 0;
    // Room for three types, so that a count of 2 shows there is no more.
    types->Next(3, found, &count);
    ASSERT_EQ(count, 2u);
    for (ULONG i = 0; i < count; ++i) {
      const auto* format = reinterpret_cast<const WAVEFORMATEX*>(found[i]->pbFormat);
      EXPECT_EQ(found[i]->majortype, MEDIATYPE_Audio);
      EXPECT_EQ(found[i]->subtype.Data1, 0xFFu);
      EXPECT_FALSE(found[i]->bFixedSizeSamples);
      EXPECT_GE(found[i]->cbFormat, sizeof(WAVEFORMATEX));
      EXPECT_EQ(format->wFormatTag, 0x1600);
      // The input has six channels, yet the stereo type is offered first and the one with all six
      // second.
      EXPECT_EQ(format->nChannels, i == 0 ? 2 : 6);
      EXPECT_EQ(format->nSamplesPerSec, 44100u);
      EXPECT_EQ(static_cast<int32_t>(format->nAvgBytesPerSec), bitrate / 8);
      EXPECT_EQ(format->nBlockAlign, 4);
      EXPECT_EQ(format->wBitsPerSample, 16);
      // The format block is a separate allocation and has to be freed while the type that points
      // to it still exists.
      CoTaskMemFree(found[i]->pbFormat);
      CoTaskMemFree(found[i]);
    }
    ASSERT_EQ(ConnectFilters(graph.graph.get(), graph.encoder.get(), graph.sink), S_OK);
    ComPtr<IMemAllocator> allocator;
    // The allocator is agreed upon when the pins connect, so it is asked for only after the sink
    // has been joined. The sink's pin is where it can be fetched.
    PinOf(graph.sink, PINDIR_INPUT).As<IMemInputPin>(IID_IMemInputPin)->GetAllocator(allocator.put());
    ALLOCATOR_PROPERTIES properties{};
    allocator->GetProperties(&properties);
    EXPECT_EQ(properties.cbBuffer, 12288);
    EXPECT_GE(properties.cBuffers, 1);
  }
}

TEST_F(Graph, QualityMessagesGoUpstream) {
  TestGraph graph(2, 48000);
  ASSERT_EQ(graph.Connect(), S_OK);
  // A renderer reports to the output pin that feeds it. The encoder must hand the message on
  // through its input to the source, which counts it.
  auto quality = PinOf(graph.encoder.get(), PINDIR_OUTPUT).As<IQualityControl>(IID_IQualityControl);
  ASSERT_TRUE(quality);
  Quality message{Famine, 800, -10000, 0};
  EXPECT_EQ(quality->Notify(graph.sink, message), S_OK);
  EXPECT_EQ(graph.source->QualityMessages(), 1);
}

// The platform's own source and parser, with a grabber and a null renderer behind the encoder.
class Collector final : public ISampleGrabberCB {
 public:
  // Gives out no counted reference, since the object is a local variable of the test.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_ISampleGrabberCB ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // Fixed answers, because no count controls the lifetime. The collector therefore has to outlive
  // the grabber that holds a pointer to it.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP SampleCB(double, IMediaSample* sample) override {
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    // Samples arrive on a streaming thread while the test takes bytes on its own, so both sides
    // lock.
    std::lock_guard<std::mutex> hold(mutex_);
    bytes_.insert(bytes_.end(), data, data + sample->GetActualDataLength());
    return S_OK;
  }
  STDMETHODIMP BufferCB(double, BYTE*, long) override { return E_NOTIMPL; }
  std::vector<uint8_t> Take() {
    std::lock_guard<std::mutex> hold(mutex_);
    // Moving the vector out leaves the member empty, so each call returns only what arrived since
    // the one before.
    return std::move(bytes_);
  }

 private:
  std::mutex mutex_;
  std::vector<uint8_t> bytes_;
};

using zorva_graph::kNullRenderer;
using zorva_graph::kSampleGrabber;
using zorva_graph::kWaveParser;

TEST_F(Graph, PausesSeeksAndRunsAgainWithThePlatformsParser) {
  const int rate = 48000;
  // Three seconds of audio.
  const long frames = 3 * rate;
  const std::wstring path = TempPath(L"zorva_graph_test.wav");
  ASSERT_TRUE(WriteWave(path, 2, rate, Tones(2, rate, frames)));
  // Declared outside the block of the graph, so it is still there when the last filter is
  // released.
  Collector collector;
  {
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.put_void()),
              S_OK);
    ComPtr<IBaseFilter> source, parser, grabber, renderer;
    ComPtr<IBaseFilter> encoder = CreateFilter();
    ASSERT_EQ(graph->AddSourceFilter(path.c_str(), L"source", source.put()), S_OK);
    CoCreateInstance(kWaveParser, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, parser.put_void());
    CoCreateInstance(kSampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, grabber.put_void());
    CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, renderer.put_void());
    ASSERT_TRUE(parser && grabber && renderer);
    graph->AddFilter(parser.get(), L"parser");
    graph->AddFilter(encoder.get(), L"encoder");
    graph->AddFilter(grabber.get(), L"grabber");
    graph->AddFilter(renderer.get(), L"renderer");
    ASSERT_EQ(ConnectFilters(graph.get(), source.get(), parser.get()), S_OK);
    ASSERT_EQ(ConnectFilters(graph.get(), parser.get(), encoder.get()), S_OK);
    ASSERT_EQ(ConnectFilters(graph.get(), encoder.get(), grabber.get()), S_OK);
    ASSERT_EQ(ConnectFilters(graph.get(), grabber.get(), renderer.get()), S_OK);
    // The second argument selects SampleCB, which receives the media sample itself, rather than
    // BufferCB.
    grabber.As<ISampleGrabber>(IID_ISampleGrabber)->SetCallback(&collector, 0);
    graph.As<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);

    // Seeking the encoder's output seeks the parser.
    auto seeking = PinOf(encoder.get(), PINDIR_OUTPUT).As<IMediaSeeking>(IID_IMediaSeeking);
    ASSERT_TRUE(seeking);
    LONGLONG duration = 0;
    ASSERT_EQ(seeking->GetDuration(&duration), S_OK);
    // Three seconds in units of 100 ns. The encoder has no length of its own, so the value must
    // have come from upstream.
    EXPECT_EQ(duration, 30000000);

    auto control = graph.As<IMediaControl>(IID_IMediaControl);
    auto events = graph.As<IMediaEvent>(IID_IMediaEvent);
    auto graphSeeking = graph.As<IMediaSeeking>(IID_IMediaSeeking);
    OAFilterState state;
    ASSERT_TRUE(SUCCEEDED(control->Pause()));
    ASSERT_EQ(control->GetState(kWaitMs, &state), S_OK);
    EXPECT_EQ(state, State_Paused);
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    long code = 0;
    ASSERT_EQ(events->WaitForCompletion(kWaitMs, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    const std::vector<uint8_t> whole = collector.Take();
    // 144000 samples round up to 141 frames, and with the two held by the encoder 143 are
    // expected.
    EXPECT_EQ(AdtsFrameLengths(whole).size(), static_cast<size_t>((frames + kFrame - 1) / kFrame + 2));

    // Back to the middle while paused, which flushes the stream through the encoder, then a new run from there.
    ASSERT_TRUE(SUCCEEDED(control->Pause()));
    ASSERT_EQ(control->GetState(kWaitMs, &state), S_OK);
    // Half of the three seconds: 1.5 s in units of 100 ns.
    LONGLONG middle = 15000000;
    ASSERT_EQ(graphSeeking->SetPositions(&middle, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
              S_OK);
    // Stopped before the collector is emptied, so that no late sample from before the new run gets
    // into the second count.
    ASSERT_EQ(control->Stop(), S_OK);
    collector.Take();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    // This graph reports the second completion before the stream has gone through: wait for the stream itself.
    events->WaitForCompletion(kWaitMs, &code);
    std::vector<uint8_t> half;
    // Collects every 50 ms until ten rounds in a row, half a second, bring nothing new. Quiet
    // rounds count only once the first bytes have come, and 600 rounds, about 30 seconds of sleep,
    // are the limit.
    for (int quiet = 0, waited = 0; quiet < 10 && waited < 600; ++waited) {
      Sleep(50);
      std::vector<uint8_t> more = collector.Take();
      quiet = more.empty() && !half.empty() ? quiet + 1 : 0;
      half.insert(half.end(), more.begin(), more.end());
    }
    const size_t halfFrames = AdtsFrameLengths(half).size();
    // Half of the audio is 72000 samples, or 70 full frames. The margin of four above covers the
    // rounded-up frame, the two held ones and a seek that lands slightly early.
    EXPECT_GE(halfFrames, static_cast<size_t>(frames / 2 / kFrame)) << half.size() << " bytes";
    EXPECT_LE(halfFrames, static_cast<size_t>(frames / 2 / kFrame + 4));
    control->Stop();
    // Makes the grabber drop its pointer to the collector before the filters are released.
    grabber.As<ISampleGrabber>(IID_ISampleGrabber)->SetCallback(nullptr, 0);
  }
  // The file goes only after the block has released the source filter that was reading it.
  DeleteFileW(path.c_str());
}

}  // namespace
