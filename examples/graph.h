// graph.h: what a program that runs the encoder filter in a DirectShow graph needs besides the platform's
// headers: the platform filters' class ids, an owning interface pointer, a direct connection of two filters, and
// the frame of a sample grabber's callback.
#pragma once

#include <windows.h>

// clang-format off
#include <dshow.h>
#include <qedit.h>
// clang-format on

namespace zorva_graph {

// The platform's filters that the graph uses.
constexpr CLSID kWaveParser = {0xd51bd5a1, 0x7548, 0x11cf, {0xa5, 0x20, 0x00, 0x80, 0xc7, 0x7e, 0xf5, 0x8a}};
constexpr CLSID kSampleGrabber = {0xc1f400a0, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};
constexpr CLSID kNullRenderer = {0xc1f400a4, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  explicit ComPtr(T* p) : p_(p) {}
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = other.p_;
      other.p_ = nullptr;
    }
    return *this;
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  // The same object's interface `iid`, or null.
  template <typename U>
  ComPtr<U> As(REFIID iid) const {
    ComPtr<U> other;
    if (p_) p_->QueryInterface(iid, other.put_void());
    return other;
  }

 private:
  T* p_ = nullptr;
};

// The first unconnected pin of `filter` in direction `wanted`, with a reference, or null.
inline IPin* FindPin(IBaseFilter* filter, PIN_DIRECTION wanted) {
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins))) return nullptr;
  IPin* pin = nullptr;
  while (pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_DIRECTION direction;
    IPin* peer = nullptr;
    const bool free = pin->ConnectedTo(&peer) == VFW_E_NOT_CONNECTED;
    if (peer) peer->Release();
    if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted && free) break;
    pin->Release();
    pin = nullptr;
  }
  pins->Release();
  return pin;
}

// Connects the first free output pin of `from` directly to the first free input pin of `to`.
inline HRESULT Connect(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to) {
  IPin* out = FindPin(from, PINDIR_OUTPUT);
  IPin* in = FindPin(to, PINDIR_INPUT);
  HRESULT hr = out && in ? graph->ConnectDirect(out, in, nullptr) : E_FAIL;
  if (out) out->Release();
  if (in) in->Release();
  return hr;
}

// A sample grabber's callback that outlives the graph it serves, so it counts no references; a subclass takes the
// samples in SampleCB.
class GrabberCallback : public ISampleGrabberCB {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_ISampleGrabberCB) {
      *out = static_cast<ISampleGrabberCB*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP BufferCB(double, BYTE*, long) override { return E_NOTIMPL; }

 protected:
  GrabberCallback() = default;
  ~GrabberCallback() = default;
};

}  // namespace zorva_graph
