#include "transform_filter.h"

#include <new>

// ---- input pin

CTransformInputPin::CTransformInputPin(const wchar_t* objectName, CTransformFilter* filter, HRESULT* result,
                                       const wchar_t* pinName)
    : CBaseInputPin(objectName, filter, &filter->filterLock_, result, pinName), transform_(filter) {}

STDMETHODIMP CTransformInputPin::Receive(IMediaSample* sample) {
  CAutoLock lock(&transform_->receiveLock_);
  const HRESULT hr = CBaseInputPin::Receive(sample);
  if (hr != S_OK) return hr;
  return transform_->Receive(sample);
}

STDMETHODIMP CTransformInputPin::EndOfStream() {
  CAutoLock lock(&transform_->receiveLock_);
  const HRESULT hr = CheckStreaming();
  if (hr != S_OK) return hr;
  atEndOfStream_ = true;
  return transform_->EndOfStream();
}

STDMETHODIMP CTransformInputPin::BeginFlush() {
  CAutoLock lock(&transform_->filterLock_);
  if (!IsConnected() || !transform_->outputPin_->IsConnected()) return VFW_E_NOT_CONNECTED;
  CBaseInputPin::BeginFlush();
  return transform_->BeginFlush();
}

STDMETHODIMP CTransformInputPin::EndFlush() {
  CAutoLock lock(&transform_->filterLock_);
  if (!IsConnected() || !transform_->outputPin_->IsConnected()) return VFW_E_NOT_CONNECTED;
  const HRESULT hr = transform_->EndFlush();
  CBaseInputPin::EndFlush();
  return hr;
}

STDMETHODIMP CTransformInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  CBasePin::NewSegment(start, stop, rate);
  return transform_->NewSegment(start, stop, rate);
}

STDMETHODIMP CTransformInputPin::Notify(IBaseFilter* sender, Quality quality) { return PassNotify(sender, quality); }

HRESULT CTransformInputPin::PassNotify(IBaseFilter* sender, Quality quality) {
  if (qualitySink_) return qualitySink_->Notify(sender, quality);
  if (!connected_) return VFW_E_NOT_FOUND;
  IQualityControl* upstream = nullptr;
  if (FAILED(connected_->QueryInterface(IID_IQualityControl, reinterpret_cast<void**>(&upstream))) || !upstream) {
    return VFW_E_NOT_FOUND;
  }
  const HRESULT hr = upstream->Notify(sender, quality);
  upstream->Release();
  return hr;
}

HRESULT CTransformInputPin::CheckMediaType(const CMediaType* type) {
  HRESULT hr = transform_->CheckInputType(type);
  if (hr != S_OK) return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
  // With the output connected, the new input must still suit the output's type.
  CTransformOutputPin* output = transform_->outputPin_;
  if (output && output->IsConnected()) hr = transform_->CheckTransform(type, &output->CurrentMediaType());
  return hr;
}

HRESULT CTransformInputPin::SetMediaType(const CMediaType* type) {
  const HRESULT hr = CBaseInputPin::SetMediaType(type);
  if (FAILED(hr)) return hr;
  return transform_->SetMediaType(PINDIR_INPUT, type);
}

HRESULT CTransformInputPin::CheckConnect(IPin* pin) {
  const HRESULT hr = transform_->CheckConnect(PINDIR_INPUT, pin);
  if (FAILED(hr)) return hr;
  return CBaseInputPin::CheckConnect(pin);
}

HRESULT CTransformInputPin::BreakConnect() {
  transform_->BreakConnect(PINDIR_INPUT);
  return CBaseInputPin::BreakConnect();
}

HRESULT CTransformInputPin::CompleteConnect(IPin* receivePin) {
  const HRESULT hr = transform_->CompleteConnect(PINDIR_INPUT, receivePin);
  if (FAILED(hr)) return hr;
  return CBaseInputPin::CompleteConnect(receivePin);
}

// ---- output pin

CTransformOutputPin::CTransformOutputPin(const wchar_t* objectName, CTransformFilter* filter, HRESULT* result,
                                         const wchar_t* pinName)
    : CBaseOutputPin(objectName, filter, &filter->filterLock_, result, pinName), transform_(filter) {}

HRESULT CTransformOutputPin::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IMediaSeeking) return GetInterface(static_cast<IMediaSeeking*>(this), out);
  return CBaseOutputPin::NonDelegatingQueryInterface(iid, out);
}

IPin* CTransformOutputPin::UpstreamPin() {
  CTransformInputPin* input = transform_->inputPin_;
  return input ? input->GetConnected() : nullptr;
}

STDMETHODIMP CTransformOutputPin::Notify(IBaseFilter* sender, Quality quality) {
  const HRESULT hr = transform_->AlterQuality(quality);
  if (hr != S_FALSE) return hr;
  return transform_->inputPin_ ? transform_->inputPin_->PassNotify(sender, quality) : VFW_E_NOT_FOUND;
}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* type) {
  CTransformInputPin* input = transform_->inputPin_;
  if (!input || !input->IsConnected()) return E_UNEXPECTED;
  return transform_->CheckTransform(&input->CurrentMediaType(), type);
}

HRESULT CTransformOutputPin::GetMediaType(int position, CMediaType* type) {
  return transform_->GetMediaType(position, type);
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType* type) {
  const HRESULT hr = CBaseOutputPin::SetMediaType(type);
  if (FAILED(hr)) return hr;
  return transform_->SetMediaType(PINDIR_OUTPUT, type);
}

HRESULT CTransformOutputPin::CheckConnect(IPin* pin) {
  CTransformInputPin* input = transform_->inputPin_;
  if (!input || !input->IsConnected()) return E_UNEXPECTED;
  const HRESULT hr = transform_->CheckConnect(PINDIR_OUTPUT, pin);
  if (FAILED(hr)) return hr;
  return CBaseOutputPin::CheckConnect(pin);
}

HRESULT CTransformOutputPin::BreakConnect() {
  transform_->BreakConnect(PINDIR_OUTPUT);
  return CBaseOutputPin::BreakConnect();
}

HRESULT CTransformOutputPin::CompleteConnect(IPin* receivePin) {
  HRESULT hr = transform_->CompleteConnect(PINDIR_OUTPUT, receivePin);
  if (FAILED(hr)) return hr;
  return CBaseOutputPin::CompleteConnect(receivePin);
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  return transform_->DecideBufferSize(allocator, request);
}

// ---- filter

CTransformFilter::CTransformFilter(const wchar_t* objectName, IUnknown* outer, REFCLSID clsid)
    : CBaseFilter(objectName, outer, &filterLock_, clsid) {}

CTransformFilter::~CTransformFilter() {
  delete inputPin_;
  delete outputPin_;
}

CBasePin* CTransformFilter::GetPin(int n) {
  if (!inputPin_) {
    HRESULT hr = S_OK;
    inputPin_ = new (std::nothrow) CTransformInputPin(L"Transform input pin", this, &hr, L"XForm In");
    if (inputPin_) {
      outputPin_ = new (std::nothrow) CTransformOutputPin(L"Transform output pin", this, &hr, L"XForm Out");
      if (!outputPin_) {
        delete inputPin_;
        inputPin_ = nullptr;
      }
    }
  }
  if (n == 0) return inputPin_;
  if (n == 1) return outputPin_;
  return nullptr;
}

STDMETHODIMP CTransformFilter::Stop() {
  CAutoLock lock(&filterLock_);
  if (state_ == State_Stopped) return S_OK;
  if (!inputPin_ || !inputPin_->IsConnected() || !outputPin_->IsConnected()) {
    return CBaseFilter::Stop();
  }
  // Refusing new samples and releasing blocked upstream buffers first lets the sample in progress finish.
  inputPin_->Inactive();
  CAutoLock receive(&receiveLock_);
  outputPin_->Inactive();
  const HRESULT hr = StopStreaming();
  state_ = State_Stopped;
  return hr;
}

STDMETHODIMP CTransformFilter::Pause() {
  CAutoLock lock(&filterLock_);
  if (state_ == State_Stopped) {
    CTransformInputPin* input = static_cast<CTransformInputPin*>(GetPin(0));
    if (!input) return E_OUTOFMEMORY;
    if (input->IsConnected() && outputPin_->IsConnected()) {
      CAutoLock receive(&receiveLock_);
      qualityChanged_ = false;
      sampleSkipped_ = false;
      const HRESULT hr = StartStreaming();
      if (FAILED(hr)) return hr;
      const HRESULT paused = CBaseFilter::Pause();
      if (FAILED(paused)) StopStreaming();
      return paused;
    }
    if (!input->IsConnected() && outputPin_->IsConnected()) {
      // Without input there is nothing to encode: downstream hears at once that the stream is over.
      const HRESULT paused = CBaseFilter::Pause();
      if (SUCCEEDED(paused)) outputPin_->DeliverEndOfStream();
      return paused;
    }
  }
  return CBaseFilter::Pause();
}

HRESULT CTransformFilter::Transform(IMediaSample* /*in*/, IMediaSample* /*out*/) { return E_UNEXPECTED; }

HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* in, IMediaSample** out) {
  DWORD flags = 0;
  if (sampleSkipped_) flags |= AM_GBF_PREVFRAMESKIPPED;
  if (in->IsSyncPoint() != S_OK) flags |= AM_GBF_NOTASYNCPOINT;
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const HRESULT timed = in->GetTime(&start, &stop);
  const bool hasTime = timed == S_OK || timed == VFW_S_NO_STOP_TIME;
  IMediaSample* sample = nullptr;
  HRESULT hr = outputPin_->GetDeliveryBuffer(&sample, hasTime ? &start : nullptr, hasTime ? &stop : nullptr, flags);
  if (FAILED(hr)) return hr;
  if (hasTime) sample->SetTime(&start, timed == S_OK ? &stop : nullptr);
  sample->SetSyncPoint(in->IsSyncPoint() == S_OK);
  sample->SetDiscontinuity(in->IsDiscontinuity() == S_OK || sampleSkipped_);
  sample->SetPreroll(in->IsPreroll() == S_OK);
  LONGLONG mediaStart = 0;
  LONGLONG mediaStop = 0;
  if (in->GetMediaTime(&mediaStart, &mediaStop) == S_OK) sample->SetMediaTime(&mediaStart, &mediaStop);
  sampleSkipped_ = false;
  *out = sample;
  return S_OK;
}

HRESULT CTransformFilter::Receive(IMediaSample* sample) {
  // Samples of another stream than media (control data) go downstream untouched.
  IMediaSample2* withProperties = nullptr;
  if (SUCCEEDED(sample->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&withProperties)))) {
    AM_SAMPLE2_PROPERTIES properties{};
    const HRESULT hr = withProperties->GetProperties(sizeof(properties), reinterpret_cast<BYTE*>(&properties));
    withProperties->Release();
    if (SUCCEEDED(hr) && properties.dwStreamId != AM_STREAM_MEDIA) return outputPin_->Deliver(sample);
  }
  IMediaSample* out = nullptr;
  HRESULT hr = InitializeOutputSample(sample, &out);
  if (FAILED(hr)) return hr;
  hr = Transform(sample, out);
  if (hr == S_OK) {
    hr = outputPin_->Deliver(out);
  } else if (hr == S_FALSE) {
    sampleSkipped_ = true;
    if (!qualityChanged_) {
      NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
      qualityChanged_ = true;
    }
    hr = S_OK;
  }
  out->Release();
  return hr;
}

HRESULT CTransformFilter::EndOfStream() { return outputPin_ ? outputPin_->DeliverEndOfStream() : VFW_E_NOT_CONNECTED; }

HRESULT CTransformFilter::BeginFlush() { return outputPin_ ? outputPin_->DeliverBeginFlush() : VFW_E_NOT_CONNECTED; }
HRESULT CTransformFilter::EndFlush() { return outputPin_ ? outputPin_->DeliverEndFlush() : VFW_E_NOT_CONNECTED; }

HRESULT CTransformFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  return outputPin_ ? outputPin_->DeliverNewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}
