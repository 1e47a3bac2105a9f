#include "enumerators.h"

#include <new>

#include "base_filter.h"
#include "base_pin.h"

CEnumPins::CEnumPins(CBaseFilter* filter, int position)
    : CUnknown(L"pin enumerator", nullptr), filter_(filter), position_(position) {
  filter_->AddRef();
}

CEnumPins::~CEnumPins() { filter_->Release(); }

HRESULT CEnumPins::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IEnumPins) return GetInterface(static_cast<IEnumPins*>(this), out);
  return CUnknown::NonDelegatingQueryInterface(iid, out);
}

STDMETHODIMP CEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched) {
  if (!pins) return E_POINTER;
  if (count > 1 && !fetched) return E_INVALIDARG;
  ULONG got = 0;
  while (got < count && position_ < filter_->GetPinCount()) {
    CBasePin* pin = filter_->GetPin(position_++);
    if (!pin) break;
    pins[got] = pin;
    pin->AddRef();
    ++got;
  }
  if (fetched) *fetched = got;
  return got == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumPins::Skip(ULONG count) {
  const int left = filter_->GetPinCount() - position_;
  if (static_cast<LONG>(count) > left) {
    position_ = filter_->GetPinCount();
    return S_FALSE;
  }
  position_ += static_cast<int>(count);
  return S_OK;
}

STDMETHODIMP CEnumPins::Reset() {
  position_ = 0;
  return S_OK;
}

STDMETHODIMP CEnumPins::Clone(IEnumPins** clone) {
  if (!clone) return E_POINTER;
  *clone = new (std::nothrow) CEnumPins(filter_, position_);
  if (!*clone) return E_OUTOFMEMORY;
  (*clone)->AddRef();
  return S_OK;
}

CEnumMediaTypes::CEnumMediaTypes(CBasePin* pin, int position)
    : CUnknown(L"media type enumerator", nullptr), pin_(pin), position_(position) {
  pin_->AddRef();
}

CEnumMediaTypes::~CEnumMediaTypes() { pin_->Release(); }

HRESULT CEnumMediaTypes::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IEnumMediaTypes) return GetInterface(static_cast<IEnumMediaTypes*>(this), out);
  return CUnknown::NonDelegatingQueryInterface(iid, out);
}

STDMETHODIMP CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) {
  if (!types) return E_POINTER;
  if (count > 1 && !fetched) return E_INVALIDARG;
  ULONG got = 0;
  while (got < count) {
    CMediaType type;
    if (pin_->GetMediaType(position_, &type) != S_OK) break;
    ++position_;
    types[got] = CreateMediaType(&type);
    if (!types[got]) break;
    ++got;
  }
  if (fetched) *fetched = got;
  return got == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumMediaTypes::Skip(ULONG count) {
  while (count > 0) {
    CMediaType type;
    if (pin_->GetMediaType(position_, &type) != S_OK) return S_FALSE;
    ++position_;
    --count;
  }
  return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Reset() {
  position_ = 0;
  return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Clone(IEnumMediaTypes** clone) {
  if (!clone) return E_POINTER;
  *clone = new (std::nothrow) CEnumMediaTypes(pin_, position_);
  if (!*clone) return E_OUTOFMEMORY;
  (*clone)->AddRef();
  return S_OK;
}
