/*
 * Gathers interleaved 16-bit PCM from input samples of any size into one reused frame buffer and
 * passes each full frame to a callback. Push fills the buffer, and Pad and Silence complete it
 * with zeros; all three end in EmitPending, which wraps the buffer in a stack-held CFrameSample.
 * The byte count pending_ links the calls, since a part frame waits there between pushes. Times
 * are kept beside it, so silence can continue where the last timed frame stopped.
 */
#include "frame_cutter.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;
}  // namespace

CFrameSample::CFrameSample(BYTE* data, long length, bool hasId, uint32_t id)
    : data_(data), length_(length), hasId_(hasId), id_(id) {}

STDMETHODIMP CFrameSample::Id::GetSampleId(uint32_t* id) {
  if (!id) return E_POINTER;
  *id = owner_->id_;
  return S_OK;
}

// The sample id interface is offered only when the frame has an id. No reference is added, because
// the object's lifetime is that of the emitting call.
STDMETHODIMP CFrameSample::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IMediaSample) {
    *out = static_cast<IMediaSample*>(this);
    return S_OK;
  }
  if (iid == kSampleIdIid && hasId_) {
    *out = static_cast<ISampleId*>(&idInterface_);
    return S_OK;
  }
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

// A null start clears the time; a null stop makes the stop equal to the start.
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

// The length can only shrink: length_ is both the size and the limit for the next call.
STDMETHODIMP CFrameSample::SetActualDataLength(long length) {
  if (length < 0 || length > length_) return VFW_E_BUFFER_OVERFLOW;
  length_ = length;
  return S_OK;
}

STDMETHODIMP CFrameSample::GetMediaType(AM_MEDIA_TYPE** type) {
  if (!type) return E_POINTER;
  *type = nullptr;
  // S_FALSE with a null type tells the receiver that the format has not changed.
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

CFrameCutter::~CFrameCutter() = default;

// Widening before the multiplication matters: 1024 * 10000000 exceeds 32 bits. At 48000 Hz, 1024
// samples give 213333 units, rounded down.
REFERENCE_TIME CFrameCutter::Duration(long samples) const {
  return static_cast<REFERENCE_TIME>(samples) * kUnitsPerSecond / sampleRate_;
}

REFERENCE_TIME CFrameCutter::BytesDuration(long bytes) const {
  return static_cast<REFERENCE_TIME>(bytes) * kUnitsPerSecond /
         (static_cast<REFERENCE_TIME>(sampleRate_) * SampleFrameBytes());
}

// The callback must finish with the data before it returns, since the next frame overwrites the
// same buffer. State is reset before the call, so a frame that the callback refuses is not sent
// again.
HRESULT CFrameCutter::EmitPending(const Emit& emit) {
  CFrameSample frame(reinterpret_cast<BYTE*>(frame_.data()), static_cast<long>(frame_.size() * sizeof(int16_t)), hasId_,
                     id_);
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
  return emit(&frame);
}

HRESULT CFrameCutter::Push(IMediaSample* sample, const Emit& emit) {
  BYTE* data = nullptr;
  HRESULT hr = sample->GetPointer(&data);
  if (FAILED(hr)) return hr;
  const long bytes = std::max(sample->GetActualDataLength(), 0L);
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const HRESULT timed = sample->GetTime(&start, &stop);
  const bool sampleHasTime = timed == S_OK || timed == VFW_S_NO_STOP_TIME;
  // The mark stays set until a frame goes out, even if this sample completes none.
  if (sample->IsDiscontinuity() == S_OK) discontinuity_ = true;

  // Bytes, not sample frames: a sample that ends inside a sample frame leaves its first bytes to the next one.
  long used = 0;
  while (used < bytes) {
    if (pending_ == 0) {
      // A frame begins here: its time is that of its first sample.
      hasTime_ = sampleHasTime;
      // With 16-bit stereo at 48000 Hz, a frame that begins 4096 bytes into the sample starts
      // 213333 units after it.
      pendingStart_ = start + BytesDuration(used);
      preroll_ = sample->IsPreroll() == S_OK;
      ISampleId* source = nullptr;
      hasId_ = SUCCEEDED(sample->QueryInterface(kSampleIdIid, reinterpret_cast<void**>(&source))) && source;
      id_ = 0;
      if (source) {
        source->GetSampleId(&id_);
        source->Release();
      }
    }
    const long take = std::min<long>(FrameBytes() - pending_, bytes - used);
    std::memcpy(reinterpret_cast<BYTE*>(frame_.data()) + pending_, data + used, static_cast<size_t>(take));
    pending_ += take;
    used += take;
    if (pending_ == FrameBytes()) {
      hr = EmitPending(emit);
      // S_FALSE stops the loop too, and the rest of this sample is then not carried.
      if (hr != S_OK) return hr;
    }
  }
  return S_OK;
}

HRESULT CFrameCutter::Pad(const Emit& emit) {
  // The bytes of a sample frame that no sample completed are dropped with the silence.
  const long whole = pending_ / SampleFrameBytes();
  if (whole == 0) {
    pending_ = 0;
    return S_OK;
  }
  // In stereo, 10 pending bytes make 2 whole sample frames, so zeros start at value 4 and
  // overwrite the 2 stray bytes.
  std::fill(frame_.begin() + static_cast<ptrdiff_t>(whole) * channels_, frame_.end(), int16_t{0});
  pending_ = FrameBytes();
  return EmitPending(emit);
}

// This overwrites anything still carried, so Pad must come first if that audio is to be kept.
HRESULT CFrameCutter::Silence(const Emit& emit) {
  std::fill(frame_.begin(), frame_.end(), int16_t{0});
  hasTime_ = nextHasTime_;
  pendingStart_ = nextStart_;
  preroll_ = false;
  hasId_ = false;
  pending_ = FrameBytes();
  return EmitPending(emit);
}

void CFrameCutter::Passed(IMediaSample* sample) {
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const HRESULT timed = sample->GetTime(&start, &stop);
  nextHasTime_ = timed == S_OK || timed == VFW_S_NO_STOP_TIME;
  nextStart_ = start + Duration(frameLength_);
  // A stop time given by the sample takes precedence over the computed one.
  if (timed == S_OK) nextStart_ = stop;
}

// The stored times may stay, as they are read only when their flags are set.
void CFrameCutter::Clear() {
  pending_ = 0;
  hasTime_ = false;
  nextHasTime_ = false;
  discontinuity_ = false;
  hasId_ = false;
}
