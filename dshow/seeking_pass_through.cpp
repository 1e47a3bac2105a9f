#include "seeking_pass_through.h"

// A reference to the upstream IMediaSeeking for the length of one call.
class CSeekingPassThru::Upstream {
 public:
  explicit Upstream(CSeekingPassThru* self) {
    IPin* pin = self->UpstreamPin();
    if (!pin || FAILED(pin->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking_)))) {
      seeking_ = nullptr;
    }
  }
  ~Upstream() {
    if (seeking_) seeking_->Release();
  }
  Upstream(const Upstream&) = delete;
  Upstream& operator=(const Upstream&) = delete;
  IMediaSeeking* operator->() const { return seeking_; }
  explicit operator bool() const { return seeking_ != nullptr; }

 private:
  IMediaSeeking* seeking_ = nullptr;
};

#define PASS_UPSTREAM(call)        \
  Upstream upstream(this);         \
  if (!upstream) return E_NOTIMPL; \
  return upstream->call

STDMETHODIMP CSeekingPassThru::GetCapabilities(DWORD* capabilities) { PASS_UPSTREAM(GetCapabilities(capabilities)); }
STDMETHODIMP CSeekingPassThru::CheckCapabilities(DWORD* capabilities) {
  PASS_UPSTREAM(CheckCapabilities(capabilities));
}
STDMETHODIMP CSeekingPassThru::IsFormatSupported(const GUID* format) { PASS_UPSTREAM(IsFormatSupported(format)); }
STDMETHODIMP CSeekingPassThru::QueryPreferredFormat(GUID* format) { PASS_UPSTREAM(QueryPreferredFormat(format)); }
STDMETHODIMP CSeekingPassThru::GetTimeFormat(GUID* format) { PASS_UPSTREAM(GetTimeFormat(format)); }
STDMETHODIMP CSeekingPassThru::IsUsingTimeFormat(const GUID* format) { PASS_UPSTREAM(IsUsingTimeFormat(format)); }
STDMETHODIMP CSeekingPassThru::SetTimeFormat(const GUID* format) { PASS_UPSTREAM(SetTimeFormat(format)); }
STDMETHODIMP CSeekingPassThru::GetDuration(LONGLONG* duration) { PASS_UPSTREAM(GetDuration(duration)); }
STDMETHODIMP CSeekingPassThru::GetStopPosition(LONGLONG* stop) { PASS_UPSTREAM(GetStopPosition(stop)); }
STDMETHODIMP CSeekingPassThru::GetCurrentPosition(LONGLONG* current) { PASS_UPSTREAM(GetCurrentPosition(current)); }
STDMETHODIMP CSeekingPassThru::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                                 const GUID* sourceFormat) {
  PASS_UPSTREAM(ConvertTimeFormat(target, targetFormat, source, sourceFormat));
}
STDMETHODIMP CSeekingPassThru::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) {
  PASS_UPSTREAM(SetPositions(current, currentFlags, stop, stopFlags));
}
STDMETHODIMP CSeekingPassThru::GetPositions(LONGLONG* current, LONGLONG* stop) {
  PASS_UPSTREAM(GetPositions(current, stop));
}
STDMETHODIMP CSeekingPassThru::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
  PASS_UPSTREAM(GetAvailable(earliest, latest));
}
STDMETHODIMP CSeekingPassThru::SetRate(double rate) { PASS_UPSTREAM(SetRate(rate)); }
STDMETHODIMP CSeekingPassThru::GetRate(double* rate) { PASS_UPSTREAM(GetRate(rate)); }
STDMETHODIMP CSeekingPassThru::GetPreroll(LONGLONG* preroll) { PASS_UPSTREAM(GetPreroll(preroll)); }
