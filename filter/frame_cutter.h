// Cuts the audio of arbitrary media samples into frames of exactly 1024 samples per channel, carrying what is left
// to the next sample. Each frame is handed on as an IMediaSample of its own, with the time of its first sample.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform.h"
#include "sample_id.h"

// A frame's audio as an IMediaSample that lives on the caller's stack for one call; it counts no references. It
// offers the sample id of the input sample it began in, when that sample had one.
class CFrameSample final : public IMediaSample {
 public:
  CFrameSample(BYTE* data, long length, bool hasId, uint32_t id);

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetPointer(BYTE** buffer) override;
  STDMETHODIMP_(long) GetSize() override { return length_; }
  STDMETHODIMP GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
  STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
  STDMETHODIMP IsSyncPoint() override { return S_OK; }
  STDMETHODIMP SetSyncPoint(BOOL) override { return S_OK; }
  STDMETHODIMP IsPreroll() override { return preroll_ ? S_OK : S_FALSE; }
  STDMETHODIMP SetPreroll(BOOL preroll) override;
  STDMETHODIMP_(long) GetActualDataLength() override { return length_; }
  STDMETHODIMP SetActualDataLength(long length) override;
  STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** type) override;
  STDMETHODIMP SetMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
  STDMETHODIMP IsDiscontinuity() override { return discontinuity_ ? S_OK : S_FALSE; }
  STDMETHODIMP SetDiscontinuity(BOOL discontinuity) override;
  STDMETHODIMP GetMediaTime(LONGLONG* start, LONGLONG* stop) override;
  STDMETHODIMP SetMediaTime(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }

 private:
  BYTE* data_;
  long length_;
  class Id final : public ISampleId {
   public:
    explicit Id(CFrameSample* owner) : owner_(owner) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return owner_->QueryInterface(iid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Reserved1() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved10() override { return E_NOTIMPL; }
    STDMETHODIMP GetSampleId(uint32_t* id) override;

   private:
    CFrameSample* owner_;
  };

  bool hasId_;
  uint32_t id_;
  Id idInterface_{this};
  bool hasTime_ = false;
  REFERENCE_TIME start_ = 0;
  REFERENCE_TIME stop_ = 0;
  bool preroll_ = false;
  bool discontinuity_ = false;
};

class CFrameCutter {
 public:
  using Emit = std::function<HRESULT(IMediaSample* frame)>;

  CFrameCutter(int channels, int sampleRate, int frameLength);
  ~CFrameCutter();
  CFrameCutter(const CFrameCutter&) = delete;
  CFrameCutter& operator=(const CFrameCutter&) = delete;

  // Hands on every frame that the sample completes; the first failure stops and is returned.
  HRESULT Push(IMediaSample* sample, const Emit& emit);
  // Completes a carried part frame with silence and hands it on; nothing when nothing is carried. The bytes of a
  // sample frame that no sample completed are dropped.
  HRESULT Pad(const Emit& emit);
  // Hands on one frame of silence, timed behind the last frame.
  HRESULT Silence(const Emit& emit);
  // Notes a whole frame that went on without being cut, so that silence is timed behind it.
  void Passed(IMediaSample* sample);
  // Drops what is carried, as a flush asks.
  void Clear();
  bool Carrying() const { return pending_ > 0; }

 private:
  REFERENCE_TIME Duration(long samples) const;
  REFERENCE_TIME BytesDuration(long bytes) const;  // of whole and part sample frames, rounded down
  long SampleFrameBytes() const { return channels_ * static_cast<long>(sizeof(int16_t)); }
  long FrameBytes() const { return frameLength_ * SampleFrameBytes(); }
  HRESULT EmitPending(const Emit& emit);

  int channels_;
  int sampleRate_;
  int frameLength_;
  std::vector<int16_t> frame_;
  long pending_ = 0;  // bytes carried in frame_, which may end inside a sample frame
  bool hasTime_ = false;
  REFERENCE_TIME pendingStart_ = 0;
  REFERENCE_TIME nextStart_ = 0;
  bool nextHasTime_ = false;
  bool discontinuity_ = false;
  bool preroll_ = false;
  // The sample id of the input sample the carried frame began in; input samples themselves are never held.
  bool hasId_ = false;
  uint32_t id_ = 0;
};
