#include "test_filters.h"

#include <algorithm>
#include <cstring>

#include "class_factory.h"

// The tests' module has no classes of its own to register.
CFactoryTemplate g_Templates[1] = {};
int g_cTemplates = 0;

namespace zorva_test {

constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;  // media times count 100 ns units

class PcmSource::Pin : public CBaseOutputPin {
 public:
  Pin(PcmSource* source, CCritSec* lock)
      : CBaseOutputPin(L"test source pin", source, lock, nullptr, L"Out"), source_(source) {}
  HRESULT CheckMediaType(const CMediaType* type) override {
    return *type->Type() == MEDIATYPE_Audio && *type->Subtype() == MEDIASUBTYPE_PCM ? S_OK : S_FALSE;
  }
  HRESULT GetMediaType(int position, CMediaType* type) override {
    if (position != 0) return VFW_S_NO_MORE_ITEMS;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(source_->Channels());
    format.nSamplesPerSec = static_cast<DWORD>(source_->Rate());
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * source_->Channels());
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    type->SetSampleSize(format.nBlockAlign);
    type->SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format));
    return S_OK;
  }
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override {
    request->cBuffers = 2;
    request->cbBuffer = 8192 * 2 * source_->Channels();
    request->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
  }
  STDMETHODIMP Notify(IBaseFilter* /*sender*/, Quality /*quality*/) override {
    ++quality_;
    return S_OK;
  }
  int quality_ = 0;

 private:
  PcmSource* source_;
};

PcmSource::PcmSource(int channels, int rate)
    : CBaseFilter(L"test source", nullptr, &lock_, kTestSourceClsid), channels_(channels), rate_(rate) {
  pin_ = new Pin(this, &lock_);
}

PcmSource::~PcmSource() { delete pin_; }

CBasePin* PcmSource::GetPin(int n) { return n == 0 ? pin_ : nullptr; }

std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes(samples.size() * sizeof(int16_t));
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

HRESULT PcmSource::Push(const std::vector<int16_t>& samples, const std::vector<long>& pieces, bool endOfStream) {
  std::vector<long> bytes;
  for (long piece : pieces) bytes.push_back(piece * channels_ * static_cast<long>(sizeof(int16_t)));
  return PushBytes(PcmBytes(samples), bytes, endOfStream);
}

HRESULT PcmSource::PushBytes(const std::vector<uint8_t>& data, const std::vector<long>& pieces, bool endOfStream) {
  const long total = static_cast<long>(data.size());
  const long frameBytes = channels_ * static_cast<long>(sizeof(int16_t));
  long done = 0;
  for (size_t i = 0; done < total; ++i) {
    const long count = std::min(pieces[i % pieces.size()], total - done);
    IMediaSample* sample = nullptr;
    HRESULT hr = pin_->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    std::memcpy(buffer, data.data() + done, static_cast<size_t>(count));
    sample->SetActualDataLength(count);
    // The time of the sample's first byte, which may lie inside a sample frame.
    REFERENCE_TIME start =
        static_cast<REFERENCE_TIME>(done) * kUnitsPerSecond / (static_cast<REFERENCE_TIME>(rate_) * frameBytes);
    REFERENCE_TIME stop =
        static_cast<REFERENCE_TIME>(done + count) * kUnitsPerSecond / (static_cast<REFERENCE_TIME>(rate_) * frameBytes);
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    hr = pin_->Deliver(sample);
    if (std::memcmp(buffer, data.data() + done, static_cast<size_t>(count)) != 0) ++changed_;
    sample->Release();
    if (hr != S_OK) return hr;
    done += count;
  }
  return endOfStream ? pin_->DeliverEndOfStream() : S_OK;
}

int PcmSource::QualityMessages() const { return pin_->quality_; }

HRESULT PcmSource::Flush() {
  HRESULT hr = pin_->DeliverBeginFlush();
  if (FAILED(hr)) return hr;
  return pin_->DeliverEndFlush();
}

class Sink::Pin : public CBaseInputPin {
 public:
  Pin(Sink* sink, CCritSec* lock, bool acceptTypes, int refuseAfter)
      : CBaseInputPin(L"test sink pin", sink, lock, nullptr, L"In"),
        sink_(sink),
        acceptTypes_(acceptTypes),
        refuseAfter_(refuseAfter) {}
  HRESULT CheckMediaType(const CMediaType* type) override {
    return acceptTypes_ && *type->Type() == MEDIATYPE_Audio ? S_OK : S_FALSE;
  }
  STDMETHODIMP Receive(IMediaSample* sample) override {
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK) return hr;
    std::lock_guard<std::mutex> hold(mutex_);
    if (refuseAfter_ >= 0 && received_ >= refuseAfter_) return E_FAIL;
    ++received_;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    bytes_.insert(bytes_.end(), data, data + sample->GetActualDataLength());
    REFERENCE_TIME start = -1, stop = -1;
    sample->GetTime(&start, &stop);
    starts_.push_back(start);
    return S_OK;
  }
  STDMETHODIMP EndOfStream() override {
    const HRESULT hr = CBaseInputPin::EndOfStream();
    ended_ = true;
    SetEvent(sink_->EndEvent());
    sink_->NotifyEvent(EC_COMPLETE, S_OK, 0);
    return hr;
  }
  STDMETHODIMP BeginFlush() override {
    CBaseInputPin::BeginFlush();
    std::lock_guard<std::mutex> hold(mutex_);
    ++flushes_;
    return S_OK;
  }
  std::mutex mutex_;
  std::vector<uint8_t> bytes_;
  std::vector<REFERENCE_TIME> starts_;
  bool ended_ = false;
  int flushes_ = 0;

 private:
  Sink* sink_;
  bool acceptTypes_;
  int refuseAfter_;
  int received_ = 0;
};

Sink::Sink(bool acceptTypes, int refuseAfter) : CBaseFilter(L"test sink", nullptr, &lock_, kTestSinkClsid) {
  pin_ = new Pin(this, &lock_, acceptTypes, refuseAfter);
  endEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

Sink::~Sink() {
  delete pin_;
  CloseHandle(endEvent_);
}

CBasePin* Sink::GetPin(int n) { return n == 0 ? pin_ : nullptr; }

std::vector<uint8_t> Sink::Bytes() {
  std::lock_guard<std::mutex> hold(pin_->mutex_);
  return pin_->bytes_;
}

std::vector<REFERENCE_TIME> Sink::Starts() {
  std::lock_guard<std::mutex> hold(pin_->mutex_);
  return pin_->starts_;
}

bool Sink::EndOfStreamSeen() { return pin_->ended_; }

}  // namespace zorva_test
