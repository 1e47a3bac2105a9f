#include "input_pin.h"

#include "base_filter.h"

CBaseInputPin::CBaseInputPin(const wchar_t* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                             const wchar_t* pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_INPUT) {}

CBaseInputPin::~CBaseInputPin() {
  if (allocator_) allocator_->Release();
}

HRESULT CBaseInputPin::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IMemInputPin) return GetInterface(static_cast<IMemInputPin*>(this), out);
  return CBasePin::NonDelegatingQueryInterface(iid, out);
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** allocator) {
  if (!allocator) return E_POINTER;
  CAutoLock lock(lock_);
  if (!allocator_) {
    const HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                        reinterpret_cast<void**>(&allocator_));
    if (FAILED(hr)) return hr;
  }
  *allocator = allocator_;
  allocator_->AddRef();
  return S_OK;
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
  if (!allocator) return E_POINTER;
  CAutoLock lock(lock_);
  allocator->AddRef();
  if (allocator_) allocator_->Release();
  allocator_ = allocator;
  readOnly_ = readOnly != FALSE;
  return S_OK;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* /*properties*/) { return E_NOTIMPL; }

HRESULT CBaseInputPin::CheckStreaming() {
  if (IsStopped() || stopping_) return VFW_E_WRONG_STATE;
  if (flushing_) return S_FALSE;
  if (atEndOfStream_) return VFW_E_SAMPLE_REJECTED_EOS;
  return S_OK;
}

STDMETHODIMP CBaseInputPin::Receive(IMediaSample* sample) {
  if (!sample) return E_POINTER;
  const HRESULT hr = CheckStreaming();
  if (hr != S_OK) return hr;
  // A type change inside the stream must still be one this pin accepts.
  AM_MEDIA_TYPE* changed = nullptr;
  if (sample->GetMediaType(&changed) == S_OK && changed) {
    const CMediaType type(*changed);
    DeleteMediaType(changed);
    if (!(type == mediaType_)) return VFW_E_TYPE_NOT_ACCEPTED;
  }
  return S_OK;
}

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** samples, long count, long* processed) {
  if (!samples || !processed) return E_POINTER;
  *processed = 0;
  HRESULT hr = S_OK;
  while (*processed < count) {
    hr = Receive(samples[*processed]);
    if (hr != S_OK) break;
    ++*processed;
  }
  return hr;
}

STDMETHODIMP CBaseInputPin::ReceiveCanBlock() { return S_OK; }

STDMETHODIMP CBaseInputPin::BeginFlush() {
  flushing_ = true;
  return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush() {
  flushing_ = false;
  atEndOfStream_ = false;
  return S_OK;
}

STDMETHODIMP CBaseInputPin::EndOfStream() {
  const HRESULT hr = CheckStreaming();
  if (hr == S_OK) atEndOfStream_ = true;
  return hr;
}

HRESULT CBaseInputPin::BreakConnect() {
  if (allocator_) {
    allocator_->Decommit();
    allocator_->Release();
    allocator_ = nullptr;
  }
  return S_OK;
}

HRESULT CBaseInputPin::Active() {
  stopping_ = false;
  atEndOfStream_ = false;
  return S_OK;
}

HRESULT CBaseInputPin::Inactive() {
  stopping_ = true;
  atEndOfStream_ = false;
  if (allocator_) return allocator_->Decommit();
  return S_OK;
}
