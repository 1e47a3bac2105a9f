// A filter with one input and one output pin that turns each input sample into an output sample on the upstream
// streaming thread. The filter lock guards state changes and connections; the receive lock is held while a
// sample, an end of stream or a flush's end is handled, so that stopping waits for the sample in progress.
#pragma once

#include "base_filter.h"
#include "input_pin.h"
#include "output_pin.h"
#include "seeking_pass_through.h"

class CTransformFilter;

class CTransformInputPin : public CBaseInputPin {
 public:
  CTransformInputPin(const wchar_t* objectName, CTransformFilter* filter, HRESULT* result, const wchar_t* pinName);

  STDMETHODIMP Receive(IMediaSample* sample) override;
  STDMETHODIMP EndOfStream() override;
  STDMETHODIMP BeginFlush() override;
  STDMETHODIMP EndFlush() override;
  STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
  // Quality messages that reach the input pin go to the source.
  STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;

  HRESULT CheckMediaType(const CMediaType* type) override;
  HRESULT SetMediaType(const CMediaType* type) override;
  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* receivePin) override;
  // Passes a quality message to the pin upstream; E_NOTIMPL when that pin takes none.
  HRESULT PassNotify(IBaseFilter* sender, Quality quality);

 protected:
  CTransformFilter* transform_;
};

class CTransformOutputPin : public CBaseOutputPin, public CSeekingPassThru {
 public:
  CTransformOutputPin(const wchar_t* objectName, CTransformFilter* filter, HRESULT* result, const wchar_t* pinName);

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;

  HRESULT CheckMediaType(const CMediaType* type) override;
  HRESULT GetMediaType(int position, CMediaType* type) override;
  HRESULT SetMediaType(const CMediaType* type) override;
  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* receivePin) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

 protected:
  IPin* UpstreamPin() override;
  CTransformFilter* transform_;
};

class CTransformFilter : public CBaseFilter {
 public:
  CTransformFilter(const wchar_t* objectName, IUnknown* outer, REFCLSID clsid);
  ~CTransformFilter() override;

  STDMETHODIMP Stop() override;
  STDMETHODIMP Pause() override;

  int GetPinCount() override { return 2; }
  // Creates both pins on first use; 0 is the input, 1 the output.
  CBasePin* GetPin(int n) override;

  // What a transform decides.
  virtual HRESULT Transform(IMediaSample* in, IMediaSample* out);
  virtual HRESULT CheckInputType(const CMediaType* type) = 0;
  virtual HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) = 0;
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
  virtual HRESULT GetMediaType(int position, CMediaType* type) = 0;
  virtual HRESULT StartStreaming() { return S_OK; }
  virtual HRESULT StopStreaming() { return S_OK; }

  // Connection hooks, per pin direction.
  virtual HRESULT SetMediaType(PIN_DIRECTION /*direction*/, const CMediaType* /*type*/) { return S_OK; }
  virtual HRESULT CheckConnect(PIN_DIRECTION /*direction*/, IPin* /*pin*/) { return S_OK; }
  virtual HRESULT BreakConnect(PIN_DIRECTION /*direction*/) { return S_OK; }
  virtual HRESULT CompleteConnect(PIN_DIRECTION /*direction*/, IPin* /*pin*/) { return S_OK; }

  // Streaming, on the upstream thread: the input pin calls these under the receive lock (flushes excepted).
  virtual HRESULT Receive(IMediaSample* sample);
  virtual HRESULT EndOfStream();
  virtual HRESULT BeginFlush();
  virtual HRESULT EndFlush();
  virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
  // S_FALSE passes the message upstream.
  virtual HRESULT AlterQuality(Quality /*quality*/) { return S_FALSE; }

 protected:
  // An output buffer with the input's time stamps, flags and media times.
  HRESULT InitializeOutputSample(IMediaSample* in, IMediaSample** out);

  CCritSec filterLock_;
  CCritSec receiveLock_;
  CTransformInputPin* inputPin_ = nullptr;
  CTransformOutputPin* outputPin_ = nullptr;
  bool qualityChanged_ = false;
  bool sampleSkipped_ = false;

  friend class CTransformInputPin;
  friend class CTransformOutputPin;
};
