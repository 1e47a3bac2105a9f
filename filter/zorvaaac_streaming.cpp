// Streaming: the encoder state from start to stop, the cutting of input into frames, the per-frame transform with
// its stream headers and CRC, and the end of a stream.
#include <cstdlib>
#include <cstring>
#include <new>

#include "frame_cutter.h"
#include "logger.h"
#include "sample_id.h"
#include "zorvaaac.h"

namespace {

constexpr char kSourceTag[] = "zorvaaac";
constexpr uint32_t kAdifId = 0x41444946;  // "ADIF"
constexpr uint32_t kAdtsBufferFullnessVbr = 0x7FF;
constexpr int kCrcBits = 16;
constexpr int kDelayedFrames = 2;  // the encoder codes each frame two calls after it arrived
constexpr wchar_t kStatsEnabledValue[] = L"Enabled";
int64_t PerformanceCounter() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// Counts whole bytes: 72 bits give 9. Odd bits at the end would be dropped, so WriteHeader aligns
// the writer before it asks.
uint32_t WriterBytes(const AaczencBitWriter& writer) { return aaczencBitCount(&writer) / 8; }

// The input's media and stream times carried to the output; a start without a stop stays one.
void CopySampleTimes(IMediaSample* in, IMediaSample* out) {
  LONGLONG mediaStart = 0;
  LONGLONG mediaStop = 0;
  if (in->GetMediaTime(&mediaStart, &mediaStop) == S_OK) out->SetMediaTime(&mediaStart, &mediaStop);
  REFERENCE_TIME timeStart = 0;
  REFERENCE_TIME timeStop = 0;
  // A missing stop time is reported with a success code of its own, so the result is compared with
  // exact codes; a plain success test would pass on a stop time that was never set.
  const HRESULT timed = in->GetTime(&timeStart, &timeStop);
  if (timed == S_OK) out->SetTime(&timeStart, &timeStop);
  if (timed == VFW_S_NO_STOP_TIME) out->SetTime(&timeStart, nullptr);
}

}  // namespace

// Runs at the start of streaming and again for each received sample, so statistics can be switched
// on in the middle of a stream. Once stats_ exists the setting is no longer read, and the
// statistics run until StopStreaming. If the allocation fails, stats_ stays null and the next
// sample tries again.
void CZorvaAAC::StartStatsIfEnabled(int logLine) {
  if (stats_) return;
  // Starts from the last known value, which stays in force if the read leaves the variable alone.
  DWORD enabled = statsEnabled_;
  ReadStatsEnabled(kStatsEnabledValue, &enabled, 0);
  statsEnabled_ = enabled;
  if (statsEnabled_ == 0) return;
  LogPrintfW(kSourceTag, logLine, logger::kModule, L"Enabling zorva net renderer stats");
  stats_ = new (std::nothrow) CStats();
  if (stats_) stats_->StartThread();
}

// Fixes the stream's parameters, then builds the encoder state, the PCM copy and the frame cutter
// that Receive and Transform depend on. The settings are checked before anything is allocated, and
// each later failure frees the state again, so a failed start leaves state_ null.
HRESULT CZorvaAAC::StartStreaming() {
  CMediaType output;
  // Type 0 is asked for its sample rate, which GetMediaType takes from the connected input. Its
  // channel count is a fixed 2 and is not used here; the real count is read from the input's type
  // below.
  if (GetMediaType(0, &output) != S_OK || *output.FormatType() != FORMAT_WaveFormatEx) return E_FAIL;
  const auto* format = reinterpret_cast<const WAVEFORMATEX*>(output.Format());
  StoreSetting(settings_.SampleRate, static_cast<int32_t>(format->nSamplesPerSec));
  StoreSetting(settings_.BitsPerSample, format->wBitsPerSample);

  const int32_t header = LoadSetting(settings_.HdrFormat);
  const int32_t profile = LoadSetting(settings_.Profile);
  if (header != ZorvaHeaderAdts && header != ZorvaHeaderAdif) return E_FAIL;
  if (profile != ZorvaProfileLc && profile != ZorvaProfileLtp) return E_FAIL;
  // MPEG-4 object types count from one: LC is 1 + 1 = 2 and LTP is 3 + 1 = 4. The ADTS profile
  // field holds the object type less one, so it takes the setting unchanged.
  const int32_t objectType = profile + 1;
  StoreSetting(settings_.AdtsProfile, profile);
  // An id of 1 marks an MPEG-2 stream and 0 an MPEG-4 one. LTP, profile 3, exists only in MPEG-4,
  // so it gets 0, while LC gets 1.
  StoreSetting(settings_.AdtsId, profile < 3 ? 1 : 0);

  // The connection's own channel count, which no later type query can change under the stream.
  const CMediaType& input = inputPin_->CurrentMediaType();
  streamChannels_ = reinterpret_cast<const WAVEFORMATEX*>(input.Format())->nChannels;
  streamRate_ = LoadSetting(settings_.SampleRate);
  const int32_t bitrate = LoadSetting(settings_.MaxBitrate);
  const int32_t stereo = LoadSetting(settings_.Stereo);

  uint32_t size = 0;
  // With a null state this call only reports how many bytes the state needs. The second call has
  // to repeat the same arguments, as the buffer was sized for them.
  if (aaczencInit(nullptr, streamRate_, streamChannels_, bitrate, objectType, stereo, 0, &size) != aaczencOk) {
    LogPrintf(kSourceTag, 331, logger::kModule, logger::kLevelError,
              "CZorvaAAC::StartStreaming - First call to aaczencInit failed\n");
    return E_FAIL;
  }
  state_ = static_cast<AaczencState*>(std::calloc(1, size));
  if (!state_) {
    LogPrintf(kSourceTag, 338, logger::kModule, logger::kLevelError,
              "CZorvaAAC::StartStreaming - State buffer allocation(%d) for accinit failed\n", static_cast<int>(size));
    return E_FAIL;
  }
  if (aaczencInit(state_, streamRate_, streamChannels_, bitrate, objectType, stereo, 0, &size) != aaczencOk) {
    LogPrintf(kSourceTag, 345, logger::kModule, logger::kLevelError,
              "CZorvaAAC::StartStreaming - Second call to aaczencInit failed\n");
    std::free(state_);
    state_ = nullptr;
    return E_FAIL;
  }
  // Holds exactly one frame, 2048 samples for two channels or 6144 for six, so that Transform can
  // copy into it without allocating.
  pcm_.assign(static_cast<size_t>(streamChannels_) * kFrameLength, 0);
  delete cutter_;
  cutter_ = new (std::nothrow) CFrameCutter(streamChannels_, streamRate_, kFrameLength);
  if (!cutter_) {
    std::free(state_);
    state_ = nullptr;
    return E_FAIL;
  }
  StartStatsIfEnabled(359);
  return S_OK;
}

// May run more than once, and the destructor calls it again: each pointer is cleared after it is
// freed. The statistics thread is stopped before its object is deleted, since it would otherwise
// go on using freed memory.
HRESULT CZorvaAAC::StopStreaming() {
  if (stats_) {
    stats_->StopThread();
    delete stats_;
    stats_ = nullptr;
  }
  if (state_) {
    std::free(state_);
    state_ = nullptr;
  }
  delete cutter_;
  cutter_ = nullptr;
  return S_OK;
}

// Turns input samples of varying length into frames of 1024 samples per channel and sends each
// through DeliverFrame. The cutter keeps what does not fill a frame and joins it to the next
// sample.
HRESULT CZorvaAAC::Receive(IMediaSample* sample) {
  StartStatsIfEnabled(412);
  if (stats_) stats_->Add(kStatSamplesReceived, 1);

  IMediaSample2* withProperties = nullptr;
  if (SUCCEEDED(sample->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&withProperties)))) {
    AM_SAMPLE2_PROPERTIES properties{};
    const HRESULT hr = withProperties->GetProperties(sizeof(properties), reinterpret_cast<BYTE*>(&properties));
    withProperties->Release();
    // Samples of another stream id carry control data and not audio, so they go downstream
    // untouched and never reach the encoder.
    if (SUCCEEDED(hr) && properties.dwStreamId != AM_STREAM_MEDIA) return outputPin_->Deliver(sample);
  }
  if (!cutter_) return DeliverFrame(sample);  // without a stream the transform reports why
  const long frameBytes = streamChannels_ * kFrameLength * static_cast<long>(sizeof(int16_t));
  // The short way is open only while nothing is carried. With a part frame waiting, even a sample
  // of exactly 4096 bytes of stereo has to pass through Push, or it would overtake the older
  // audio.
  if (!cutter_->Carrying() && sample->GetActualDataLength() == frameBytes) {
    // A sample of exactly one frame goes through as it is, with all its times.
    cutter_->Passed(sample);
    return DeliverFrame(sample);
  }
  return cutter_->Push(sample, [this](IMediaSample* frame) { return DeliverFrame(frame); });
}

// Gets an output buffer, encodes into it and passes it on. S_FALSE from Transform means there is
// nothing to deliver and counts as success; an error is returned without delivery. The reference
// from InitializeOutputSample is released on each of these paths.
HRESULT CZorvaAAC::DeliverFrame(IMediaSample* frame) {
  IMediaSample* out = nullptr;
  HRESULT hr = InitializeOutputSample(frame, &out);
  if (FAILED(hr)) return hr;
  hr = Transform(frame, out);
  if (hr == S_OK) {
    hr = outputPin_->Deliver(out);
  } else if (hr == S_FALSE) {
    hr = S_OK;
  }
  out->Release();
  return hr;
}

HRESULT CZorvaAAC::DeliverSilentFrames(int count) {
  for (int i = 0; i < count; ++i) {
    const HRESULT hr = cutter_->Silence([this](IMediaSample* frame) { return DeliverFrame(frame); });
    // Any result but S_OK ends the loop, including the S_FALSE with which a downstream filter
    // declines further samples; EndOfStream does not treat that one as an error.
    if (hr != S_OK) return hr;
  }
  return S_OK;
}

HRESULT CZorvaAAC::EndOfStream() {
  // The carried part frame, completed with silence, and the frames still inside the encoder go out before the end.
  if (cutter_ && state_) {
    HRESULT hr = cutter_->Pad([this](IMediaSample* frame) { return DeliverFrame(frame); });
    // Read after Pad, which may have encoded the first frame of a very short stream. With no frame
    // encoded, nothing is waiting inside the encoder and no silence is needed. For 2500 samples
    // per channel, two frames are full, the remaining 452 samples are completed with 572 zeros,
    // and two silent frames follow, which makes five encoder calls.
    uint32_t frames = 0;
    aaczencGetFrameCount(&frames, state_);
    if (hr == S_OK && frames > 0) hr = DeliverSilentFrames(kDelayedFrames);
    if (FAILED(hr)) NotifyEvent(EC_ERRORABORT, hr, 0);
  }
  // Called even after a failure, so that downstream filters still learn that the stream has ended.
  return CTransformFilter::EndOfStream();
}

HRESULT CZorvaAAC::EndFlush() {
  {
    // Keeps the cutter from being cleared while another holder of the lock is at work. The carried
    // samples are dropped so that audio from before the flush is not joined to audio from after
    // it. The inner block gives the lock back before the base class runs.
    CAutoLock lock(&receiveLock_);
    if (cutter_) cutter_->Clear();
  }
  return CTransformFilter::EndFlush();
}

// Writes the first form of the header, before the payload exists. For ADTS the frame length is
// still zero and the CRC is a gap; SealAdtsFrame fills in both. The byte count it returns decides
// where the encoder puts the payload, so the header must not change size later.
HRESULT CZorvaAAC::WriteHeader(int32_t header, BYTE* output, AdtsHeader* adts, uint32_t* bytes) {
  AaczencBitWriter writer;
  aaczencInitBitWriter(&writer, output);
  if (header == ZorvaHeaderAdts) {
    int32_t rateIndex = 0;
    aaczencGetSampleRateIndex(&rateIndex, state_);
    adts->fixed.id = static_cast<uint32_t>(LoadSetting(settings_.AdtsId));
    adts->fixed.layer = 0;
    // Zero announces that a CRC follows the header, which makes it 7 + 2 = 9 bytes long.
    adts->fixed.protectionAbsent = 0;
    adts->fixed.profile = static_cast<uint32_t>(LoadSetting(settings_.AdtsProfile));
    adts->fixed.samplingFrequencyIndex = static_cast<uint32_t>(rateIndex);
    // The channel count can serve as the configuration number because the two agree for both
    // accepted layouts: 2 is a stereo pair and 6 is 5.1.
    adts->fixed.channelConfiguration = static_cast<uint32_t>(streamChannels_);
    adts->variable.adtsBufferFullness = kAdtsBufferFullnessVbr;
    aaczencWriteAdtsHeader(&adts->fixed, &adts->variable, &writer);
    aaczencPutBits(&writer, 0, kCrcBits);
  } else if (header == ZorvaHeaderAdif) {
    uint32_t frames = 0;
    aaczencGetFrameCount(&frames, state_);
    // The count is still zero here for the first frame, because Transform writes the header before
    // it encodes. Later frames write no bits and get a length of 0.
    if (frames == 0) {
      auto* adif = new (std::nothrow) AaczencAdifHeader{};
      if (!adif) return E_OUTOFMEMORY;
      adif->adifId = kAdifId;
      adif->bitstreamType = 1;
      adif->bitrate = static_cast<uint32_t>(LoadSetting(settings_.MaxBitrate));
      // The field holds the number of elements less one, so zero stands for the single element
      // filled in below.
      adif->numProgramConfigElements = 0;
      aaczencGetProgramConfig(&adif->programConfig[0], 0, state_);
      aaczencWriteAdifHeader(adif, &writer);
      delete adif;
    }
  }
  aaczencFlushBits(&writer);
  aaczencByteAlign(&writer);
  *bytes = WriterBytes(writer);
  return S_OK;
}

void CZorvaAAC::SealAdtsFrame(AdtsHeader* adts, BYTE* output, uint32_t headerBytes, uint32_t payloadBytes) {
  // The length covers header, CRC and payload: 9 header bytes and 371 payload bytes give 380.
  adts->variable.aacFrameLength = payloadBytes + headerBytes;
  AaczencBitWriter writer;
  aaczencInitBitWriter(&writer, output);
  aaczencWriteAdtsHeader(&adts->fixed, &adts->variable, &writer);
  uint32_t crc = 0;
  aaczencCrcInit(&crc);
  const AaczencCrcRange* ranges = nullptr;
  aaczencGetCrcRanges(&ranges, state_);
  // The CRC does not cover its own field: of the 72 header bits, 72 - 16 = 56 are counted.
  aaczencCrcUpdate(writer.startWord, writer.startFreeBits, static_cast<int32_t>(headerBytes * 8 - kCrcBits), &crc);
  // The result depends on the order, so the ranges follow the header channel by channel, each
  // extended by its own number of zero bits. They describe the frame just encoded, so this has to
  // run after aaczencEncodeFrame.
  for (int32_t channel = 0; channel < streamChannels_ && ranges; ++channel) {
    aaczencCrcUpdate(ranges[channel].word, ranges[channel].freeBits, ranges[channel].bits, &crc);
    aaczencCrcUpdateZeros(ranges[channel].zeroBits, &crc);
  }
  // The same header fields were written again, so the writer now stands at the 16 bits that
  // WriteHeader left clear.
  aaczencPutBits(&writer, crc, kCrcBits);
  aaczencFlushBits(&writer);
}

HRESULT CZorvaAAC::Transform(IMediaSample* in, IMediaSample* out) {
  if (!in || !out) return E_POINTER;
  if (!state_) {
    LogPrintf(kSourceTag, 520, logger::kModule, logger::kLevelError, "CZorvaAAC::Transform - State buffer NULL");
    return E_UNEXPECTED;
  }
  const long inputBytes = in->GetActualDataLength();
  const size_t frameSamples = static_cast<size_t>(streamChannels_) * kFrameLength;
  // The negative case is tested first, as the cast would turn it into a huge size. For stereo,
  // 4096 bytes hold the required 2048 samples, while 4094 hold 2047 and fail.
  if (inputBytes < 0 || static_cast<size_t>(inputBytes) / 2 < frameSamples) return E_FAIL;

  const uint32_t sampleId = SampleIdOf(in);
  const int64_t start = PerformanceCounter();
  const REGHANDLE provider = EtwProviderUse::Handle();
  if (EtwEventEnabled(g_EtwEnableContext, kTransformStartEvent)) {
    EtwWriteTransformStart(provider, &kTransformStartEvent, sampleId, static_cast<uint32_t>(inputBytes));
  }

  BYTE* input = nullptr;
  HRESULT hr = in->GetPointer(&input);
  if (FAILED(hr)) {
    LogPrintf(kSourceTag, 549, logger::kModule, logger::kLevelError,
              "CZorvaAAC::Transform - Get input pointer failed, 0x%x", static_cast<unsigned>(hr));
    return hr;
  }
  BYTE* output = nullptr;
  hr = out->GetPointer(&output);
  if (FAILED(hr)) {
    LogPrintf(kSourceTag, 555, logger::kModule, logger::kLevelError,
              "CZorvaAAC::Transform - Get output pointer failed, 0x%x", static_cast<unsigned>(hr));
    return hr;
  }

  // One reading of the header format serves the whole frame.
  const int32_t header = LoadSetting(settings_.HdrFormat);
  // Zeroed so that the fields WriteHeader does not set, the frame length among them, go out as
  // zero in the first writing.
  AdtsHeader adts{};
  uint32_t headerBytes = 0;
  hr = WriteHeader(header, output, &adts, &headerBytes);
  if (FAILED(hr)) return hr;

  // The encoder reorders six channels in place: it works on a copy, never on the upstream filter's buffer.
  std::memcpy(pcm_.data(), input, frameSamples * sizeof(int16_t));
  uint32_t payloadBytes = 0;
  aaczencEncodeFrame(pcm_.data(), &payloadBytes, output + headerBytes, state_);
  // Only ADTS carries a length and a CRC in each frame; an ADIF header is complete as first
  // written.
  if (header == ZorvaHeaderAdts) SealAdtsFrame(&adts, output, headerBytes, payloadBytes);
  CopySampleTimes(in, out);

  const uint32_t outputBytes = payloadBytes + headerBytes;
  out->SetActualDataLength(static_cast<long>(outputBytes));
  // The time runs from before the buffers are fetched until the output length is set, so it
  // includes header, copy and CRC as well as the encoding.
  const double seconds = static_cast<double>(PerformanceCounter() - start) / static_cast<double>(counterFrequency_);
  if (EtwEventEnabled(g_EtwEnableContext, kTransformStopEvent)) {
    EtwWriteTransformStop(provider, &kTransformStopEvent, sampleId, outputBytes, seconds);
  }
  if (stats_) stats_->Add(kStatBytesSent, outputBytes);
  return S_OK;
}
