#include "frame_cutter.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;
// {D7736B4A-1F7E-47E4-92B2-78219CE52CD2}: the upstream pipeline's sample id, if it offers one.
constexpr IID kSampleIdIid = {0xd7736b4a, 0x1f7e, 0x47e4, {0x92, 0xb2, 0x78, 0x21, 0x9c, 0xe5, 0x2c, 0xd2}};
}  // namespace

CFrameSample::CFrameSample(BYTE* data, long length, IUnknown* idSource)
    : data_(data), length_(length), idSource_(idSource) {}

STDMETHODIMP CFrameSample::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IMediaSample) {
    *out = static_cast<IMediaSample*>(this);
    return S_OK;
  }
  if (iid == kSampleIdIid && idSource_) return idSource_->QueryInterface(iid, out);
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CFrameSample::GetPointer(BYTE** buffer) {
  if (!buffer) return E_POINTER;
  *buffer = data_;
  return S_OK;
}

STDMETHODIMP CFrameSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) {
  if (!start || !stop) return E_POINTER;
  if (!hasTime_) return VFW_E_SAMPLE_TIME_NOT_SET;
  *start = start_;
  *stop = stop_;
  return S_OK;
}

STDMETHODIMP CFrameSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) {
  hasTime_ = start != nullptr;
  if (start) start_ = *start;
  stop_ = stop ? *stop : start_;
  return S_OK;
}

STDMETHODIMP CFrameSample::SetPreroll(BOOL preroll) {
  preroll_ = preroll != FALSE;
  return S_OK;
}

STDMETHODIMP CFrameSample::SetActualDataLength(long length) {
  if (length < 0 || length > length_) return VFW_E_BUFFER_OVERFLOW;
  length_ = length;
  return S_OK;
}

STDMETHODIMP CFrameSample::GetMediaType(AM_MEDIA_TYPE** type) {
  if (!type) return E_POINTER;
  *type = nullptr;
  return S_FALSE;
}

STDMETHODIMP CFrameSample::SetDiscontinuity(BOOL discontinuity) {
  discontinuity_ = discontinuity != FALSE;
  return S_OK;
}

STDMETHODIMP CFrameSample::GetMediaTime(LONGLONG* /*start*/, LONGLONG* /*stop*/) { return VFW_E_MEDIA_TIME_NOT_SET; }

CFrameCutter::CFrameCutter(int channels, int sampleRate, int frameLength)
    : channels_(channels),
      sampleRate_(sampleRate),
      frameLength_(frameLength),
      frame_(static_cast<size_t>(channels) * frameLength) {}

CFrameCutter::~CFrameCutter() { ReleaseOrigin(); }

REFERENCE_TIME CFrameCutter::Duration(long samples) const {
  return static_cast<REFERENCE_TIME>(samples) * kUnitsPerSecond / sampleRate_;
}

void CFrameCutter::ReleaseOrigin() {
  if (origin_) origin_->Release();
  origin_ = nullptr;
}

HRESULT CFrameCutter::EmitPending(const Emit& emit) {
  CFrameSample frame(reinterpret_cast<BYTE*>(frame_.data()), static_cast<long>(frame_.size() * sizeof(int16_t)),
                     origin_);
  if (hasTime_) {
    REFERENCE_TIME start = pendingStart_;
    REFERENCE_TIME stop = pendingStart_ + Duration(frameLength_);
    frame.SetTime(&start, &stop);
    nextStart_ = stop;
    nextHasTime_ = true;
  }
  frame.SetDiscontinuity(discontinuity_);
  frame.SetPreroll(preroll_);
  discontinuity_ = false;
  pending_ = 0;
  const HRESULT hr = emit(&frame);
  ReleaseOrigin();
  return hr;
}

HRESULT CFrameCutter::Push(IMediaSample* sample, const Emit& emit) {
  BYTE* data = nullptr;
  HRESULT hr = sample->GetPointer(&data);
  if (FAILED(hr)) return hr;
  const long bytes = sample->GetActualDataLength();
  const long frameBytes = channels_ * static_cast<long>(sizeof(int16_t));
  const long samples = bytes > 0 ? bytes / frameBytes : 0;
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const HRESULT timed = sample->GetTime(&start, &stop);
  const bool sampleHasTime = timed == S_OK || timed == VFW_S_NO_STOP_TIME;
  if (sample->IsDiscontinuity() == S_OK) discontinuity_ = true;

  long used = 0;
  while (used < samples) {
    if (pending_ == 0) {
      // A frame begins here: its time is that of its first sample.
      hasTime_ = sampleHasTime;
      pendingStart_ = start + Duration(used);
      preroll_ = sample->IsPreroll() == S_OK;
      ReleaseOrigin();
      origin_ = sample;
      origin_->AddRef();
    }
    const long take = std::min<long>(frameLength_ - pending_, samples - used);
    std::memcpy(frame_.data() + static_cast<size_t>(pending_) * channels_,
                data + static_cast<size_t>(used) * frameBytes, static_cast<size_t>(take) * frameBytes);
    pending_ += take;
    used += take;
    if (pending_ == frameLength_) {
      hr = EmitPending(emit);
      if (hr != S_OK) return hr;
    }
  }
  return S_OK;
}

HRESULT CFrameCutter::Pad(const Emit& emit) {
  if (pending_ == 0) return S_OK;
  std::fill(frame_.begin() + static_cast<ptrdiff_t>(pending_) * channels_, frame_.end(), int16_t{0});
  pending_ = frameLength_;
  return EmitPending(emit);
}

HRESULT CFrameCutter::Silence(const Emit& emit) {
  std::fill(frame_.begin(), frame_.end(), int16_t{0});
  hasTime_ = nextHasTime_;
  pendingStart_ = nextStart_;
  preroll_ = false;
  ReleaseOrigin();
  pending_ = frameLength_;
  return EmitPending(emit);
}

void CFrameCutter::Passed(IMediaSample* sample) {
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const HRESULT timed = sample->GetTime(&start, &stop);
  nextHasTime_ = timed == S_OK || timed == VFW_S_NO_STOP_TIME;
  nextStart_ = start + Duration(frameLength_);
  if (timed == S_OK) nextStart_ = stop;
}

void CFrameCutter::Clear() {
  pending_ = 0;
  hasTime_ = false;
  nextHasTime_ = false;
  discontinuity_ = false;
  ReleaseOrigin();
}
