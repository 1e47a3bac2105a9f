// An input pin that takes samples through IMemInputPin: allocator negotiation, the streaming checks, flushing and
// end of stream.
#pragma once

#include <atomic>

#include "base_pin.h"

class CBaseInputPin : public CBasePin, public IMemInputPin {
 public:
  CBaseInputPin(const wchar_t* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                const wchar_t* pinName);
  ~CBaseInputPin() override;

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

  // IMemInputPin
  STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
  STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
  STDMETHODIMP Receive(IMediaSample* sample) override;
  STDMETHODIMP ReceiveMultiple(IMediaSample** samples, long count, long* processed) override;
  STDMETHODIMP ReceiveCanBlock() override;

  // IPin
  STDMETHODIMP BeginFlush() override;
  STDMETHODIMP EndFlush() override;
  STDMETHODIMP EndOfStream() override;

  HRESULT BreakConnect() override;
  HRESULT Active() override;
  HRESULT Inactive() override;
  // S_OK while samples may be taken; otherwise the reason they may not.
  HRESULT CheckStreaming();
  bool IsFlushing() const { return flushing_; }

 protected:
  IMemAllocator* allocator_ = nullptr;
  bool readOnly_ = false;
  std::atomic<bool> flushing_{false};
  std::atomic<bool> atEndOfStream_{false};
  std::atomic<bool> stopping_{false};
};
