#include "output_pin.h"

CBaseOutputPin::CBaseOutputPin(const wchar_t* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                               const wchar_t* pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_OUTPUT) {}

CBaseOutputPin::~CBaseOutputPin() { CBaseOutputPin::BreakConnect(); }  // the derived parts are gone by now

HRESULT CBaseOutputPin::CheckConnect(IPin* pin) {
  const HRESULT hr = CBasePin::CheckConnect(pin);
  if (FAILED(hr)) return hr;
  if (peerInput_) peerInput_->Release();
  peerInput_ = nullptr;
  if (FAILED(pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&peerInput_)))) {
    peerInput_ = nullptr;
    return E_NOINTERFACE;
  }
  return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin* /*receivePin*/) {
  if (!peerInput_) return E_UNEXPECTED;
  return DecideAllocator(peerInput_, &allocator_);
}

HRESULT CBaseOutputPin::BreakConnect() {
  if (allocator_) {
    allocator_->Decommit();
    allocator_->Release();
    allocator_ = nullptr;
  }
  if (peerInput_) {
    peerInput_->Release();
    peerInput_ = nullptr;
  }
  return S_OK;
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* peer, IMemAllocator** allocator) {
  ALLOCATOR_PROPERTIES wanted{};
  peer->GetAllocatorRequirements(&wanted);
  if (wanted.cbAlign == 0) wanted.cbAlign = 1;
  // The peer's own allocator first, then a memory allocator of our own.
  *allocator = nullptr;
  HRESULT hr = peer->GetAllocator(allocator);
  if (SUCCEEDED(hr) && *allocator) {
    ALLOCATOR_PROPERTIES request = wanted;
    hr = DecideBufferSize(*allocator, &request);
    if (SUCCEEDED(hr)) hr = peer->NotifyAllocator(*allocator, FALSE);
    if (SUCCEEDED(hr)) return S_OK;
    (*allocator)->Release();
    *allocator = nullptr;
  }
  hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                        reinterpret_cast<void**>(allocator));
  if (FAILED(hr)) {
    *allocator = nullptr;
    return hr;
  }
  ALLOCATOR_PROPERTIES request = wanted;
  hr = DecideBufferSize(*allocator, &request);
  if (SUCCEEDED(hr)) hr = peer->NotifyAllocator(*allocator, FALSE);
  if (FAILED(hr)) {
    (*allocator)->Release();
    *allocator = nullptr;
  }
  return hr;
}

HRESULT CBaseOutputPin::Active() { return allocator_ ? allocator_->Commit() : VFW_E_NO_ALLOCATOR; }

HRESULT CBaseOutputPin::Inactive() { return allocator_ ? allocator_->Decommit() : VFW_E_NO_ALLOCATOR; }

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                          DWORD flags) {
  if (!allocator_) return VFW_E_NO_ALLOCATOR;
  return allocator_->GetBuffer(sample, start, stop, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample) {
  if (!peerInput_) return VFW_E_NOT_CONNECTED;
  return peerInput_->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream() { return connected_ ? connected_->EndOfStream() : VFW_E_NOT_CONNECTED; }
HRESULT CBaseOutputPin::DeliverBeginFlush() { return connected_ ? connected_->BeginFlush() : VFW_E_NOT_CONNECTED; }
HRESULT CBaseOutputPin::DeliverEndFlush() { return connected_ ? connected_->EndFlush() : VFW_E_NOT_CONNECTED; }

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  return connected_ ? connected_->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}
