// The IBaseFilter every filter shares: state changes over its pins, the clock, the graph and event notification.
#pragma once

#include <windows.h>
#include "platform.h"

#include <atomic>
#include <string>

#include "lock.h"
#include "unknown.h"

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup {
 public:
  // The lock guards state changes and pin connections; the derived filter owns it.
  CBaseFilter(const wchar_t* objectName, IUnknown* outer, CCritSec* lock, REFCLSID clsid);
  ~CBaseFilter() override;

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

  // IPersist
  STDMETHODIMP GetClassID(CLSID* clsid) override;
  // IMediaFilter
  STDMETHODIMP Stop() override;
  STDMETHODIMP Pause() override;
  STDMETHODIMP Run(REFERENCE_TIME start) override;
  STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* state) override;
  STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
  STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
  // IBaseFilter
  STDMETHODIMP EnumPins(IEnumPins** pins) override;
  STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
  STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
  STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  STDMETHODIMP QueryVendorInfo(LPWSTR* info) override;
  // IAMovieSetup: registers or unregisters this filter's class from the module's template table.
  STDMETHODIMP Register() override;
  STDMETHODIMP Unregister() override;

  virtual int GetPinCount() = 0;
  virtual CBasePin* GetPin(int n) = 0;

  bool IsStopped() const { return state_ == State_Stopped; }
  bool IsActive() const { return state_ != State_Stopped; }
  FILTER_STATE State() const { return state_; }
  CCritSec* FilterLock() const { return lock_; }
  // Sends an event to the graph that holds the filter; EC_COMPLETE carries the filter itself.
  HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);
  IFilterGraph* Graph() const { return graph_; }

 protected:
  std::atomic<FILTER_STATE> state_{State_Stopped};
  REFERENCE_TIME start_ = 0;
  IReferenceClock* clock_ = nullptr;

 private:
  CCritSec* lock_;
  CLSID clsid_;
  // The graph and its event sink hold the filter, so the filter holds neither.
  IFilterGraph* graph_ = nullptr;
  IMediaEventSink* sink_ = nullptr;
  std::wstring name_;
};
