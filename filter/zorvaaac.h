// CZorvaAAC, the DirectShow transform filter that turns 16-bit PCM (two or six channels) into AAC frames framed by
// ADTS or ADIF, over the project's encoder core.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "aaczenc.h"
#include "event_trace.h"
#include "persist_stream.h"
#include "stats.h"
#include "transform_filter.h"
#include "zorvaaac_config.h"

#include <ocidl.h>

// The filter's settings; fields that more than one thread touches are read and written atomically.
struct ZorvaAACSettings {
  int32_t Profile = ZorvaProfileLc;
  int32_t HdrFormat = ZorvaHeaderAdts;
  int32_t Stereo = ZorvaStereoLeftRight;
  int32_t Channels = 2;
  int32_t SampleRate = 48000;
  int32_t BitsPerSample = 16;
  int32_t MaxBitrate = 128000;
  int32_t AdtsProfile = 4;
  int32_t AdtsId = 1;
};

int32_t LoadSetting(const int32_t& field);
void StoreSetting(int32_t& field, int32_t value);

class CZorvaAAC;

class CZorvaAACInputPin : public CTransformInputPin {
 public:
  CZorvaAACInputPin(CZorvaAAC* filter, HRESULT* result);

 private:
  CZorvaAAC* zorva_;
};

class CZorvaAACOutputPin : public CTransformOutputPin {
 public:
  CZorvaAACOutputPin(CZorvaAAC* filter, HRESULT* result);

 private:
  CZorvaAAC* zorva_;
};

// Samples of 1024 frames per channel cut from whatever the upstream filter delivers.
class CFrameCutter;

class CZorvaAAC : public CTransformFilter, public ISpecifyPropertyPages, public IZorvaAACConfig, public CPersistStream {
 public:
  static CUnknown* WINAPI CreateInstance(IUnknown* outer, HRESULT* result);

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
  ~CZorvaAAC() override;

  CBasePin* GetPin(int n) override;
  HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
  HRESULT CheckInputType(const CMediaType* type) override;
  HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
  HRESULT GetMediaType(int position, CMediaType* type) override;
  HRESULT StartStreaming() override;
  HRESULT StopStreaming() override;
  HRESULT Receive(IMediaSample* sample) override;
  HRESULT EndOfStream() override;
  HRESULT EndFlush() override;
  HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;

  // IPersist, for every interface that inherits it.
  STDMETHODIMP GetClassID(CLSID* clsid) override;

  // ISpecifyPropertyPages
  STDMETHODIMP GetPages(CAUUID* pages) override;

  // IZorvaAACConfig
  STDMETHODIMP GetHdrFormat(int32_t* format) override;
  STDMETHODIMP SetHdrFormat(int32_t format) override;
  STDMETHODIMP GetStereo(int32_t* stereo) override;
  STDMETHODIMP SetStereo(int32_t stereo) override;
  STDMETHODIMP GetProfile(int32_t* profile) override;
  STDMETHODIMP SetProfile(int32_t profile) override;
  STDMETHODIMP GetMaxBitrate(int32_t* bitrate) override;
  STDMETHODIMP SetMaxBitrate(int32_t bitrate) override;

  // CPersistStream
  HRESULT WriteToStream(IStream* stream) override;
  HRESULT ReadFromStream(IStream* stream) override;
  int SizeMax() override { return kPersistedBytes; }

  static constexpr int kPersistedBytes = 16;
  static constexpr int kFrameLength = 1024;  // samples per channel in one AAC frame

 private:
  CZorvaAAC(IUnknown* outer, HRESULT* result);
  // Starts the statistics when the registry asks for them and none run yet.
  void StartStatsIfEnabled(int logLine);
  // Encodes and delivers one frame of exactly kFrameLength samples per channel.
  HRESULT DeliverFrame(IMediaSample* frame);
  HRESULT DeliverSilentFrames(int count);
  // The two ADTS headers of a frame, kept from the header's first writing to its sealing.
  struct AdtsHeader {
    AaczencAdtsFixedHeader fixed;
    AaczencAdtsVariableHeader variable;
  };
  // Writes the frame's stream header at `output`: ADTS with room for its CRC, or ADIF in front of the first frame
  // only, nothing for raw frames; *bytes is its length.
  HRESULT WriteHeader(int32_t header, BYTE* output, AdtsHeader* adts, uint32_t* bytes);
  // Rewrites the ADTS header with the frame's length and the CRC over the header and the channels' protected bits.
  void SealAdtsFrame(AdtsHeader* adts, BYTE* output, uint32_t headerBytes, uint32_t payloadBytes);

  CStats* stats_ = nullptr;
  uint32_t statsEnabled_ = 0;
  CCritSec configLock_;
  AaczencState* state_ = nullptr;
  ZorvaAACSettings settings_;
  int64_t counterFrequency_ = 1;
  EtwProviderUse provider_;

  // Streaming, owned by the streaming thread between StartStreaming and StopStreaming.
  int32_t streamChannels_ = 2;
  int32_t streamRate_ = 48000;
  std::vector<int16_t> pcm_;  // the copy of one frame that the encoder may reorder
  CFrameCutter* cutter_ = nullptr;
};
