// The filter object: construction, interfaces, pins, media-type negotiation and the output allocator.
#include "zorvaaac.h"

#include <atomic>
#include <new>

#include "frame_cutter.h"

namespace {

// {000000FF-0000-0010-8000-00AA00389B71}: the AAC subtype of the output pin.
constexpr GUID kAacSubtype = {0x000000ff, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr WORD kAacFormatTag = 0x1600;
constexpr int32_t kSampleRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
constexpr DWORD kOutputBytesPerChannel = 2048;
constexpr WORD kOutputBlockAlign = 4;
constexpr WORD kOutputBitsPerSample = 16;

bool IsAacSampleRate(DWORD rate) {
  for (int32_t supported : kSampleRates) {
    if (static_cast<DWORD>(supported) == rate) return true;
  }
  return false;
}

// The PCM fields of a type's format block, or null when the block is too short to hold them.
const PCMWAVEFORMAT* PcmFormat(const CMediaType* type) {
  // PCMWAVEFORMAT takes 16 bytes, two fewer than WAVEFORMATEX, so a PCM block that ends before
  // cbSize still passes.
  if (!type->Format() || type->FormatLength() < sizeof(PCMWAVEFORMAT)) return nullptr;
  return reinterpret_cast<const PCMWAVEFORMAT*>(type->Format());
}

}  // namespace

// Relaxed order keeps a single value whole when two threads touch it at once. It does not fix the
// order in which changes to two different settings become visible.
int32_t LoadSetting(const int32_t& field) {
  return std::atomic_ref<const int32_t>(field).load(std::memory_order_relaxed);
}
void StoreSetting(int32_t& field, int32_t value) {
  std::atomic_ref<int32_t>(field).store(value, std::memory_order_relaxed);
}

CZorvaAACInputPin::CZorvaAACInputPin(CZorvaAAC* filter, HRESULT* result)
    : CTransformInputPin(L"Zorva AAC input pin", filter, result, L"XForm In"), zorva_(filter) {}

CZorvaAACOutputPin::CZorvaAACOutputPin(CZorvaAAC* filter, HRESULT* result)
    : CTransformOutputPin(L"Zorva AAC output pin", filter, result, L"XForm Out"), zorva_(filter) {}

CUnknown* WINAPI CZorvaAAC::CreateInstance(IUnknown* outer, HRESULT* result) {
  CZorvaAAC* filter = new (std::nothrow) CZorvaAAC(outer, result);
  // The constructor hands `result` on to CPersistStream; when the allocation fails no constructor
  // runs, so the error has to be set here.
  if (!filter && result) *result = E_OUTOFMEMORY;
  return filter;
}

CZorvaAAC::CZorvaAAC(IUnknown* outer, HRESULT* result)
    : CTransformFilter(L"", outer, CLSID_ZorvaAAC), CPersistStream(outer, result) {
  LARGE_INTEGER frequency;
  // If the query fails, counterFrequency_ keeps its initial 1, so the division in Transform has no
  // zero divisor.
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) counterFrequency_ = frequency.QuadPart;
}

CZorvaAAC::~CZorvaAAC() {
  // Streaming stops before the last release; a filter released while running still gives its resources back.
  CZorvaAAC::StopStreaming();
}

// The interfaces this class adds are answered here, each cast to the base that owns its method
// table; all other ids go to the transform filter base. GetInterface adds the reference that the
// caller has to release.
HRESULT CZorvaAAC::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_ISpecifyPropertyPages) return GetInterface(static_cast<ISpecifyPropertyPages*>(this), out);
  if (iid == IID_IZorvaAACConfig) return GetInterface(static_cast<IZorvaAACConfig*>(this), out);
  if (iid == IID_IPersistStream) return GetInterface(static_cast<IPersistStream*>(this), out);
  return CTransformFilter::NonDelegatingQueryInterface(iid, out);
}

STDMETHODIMP CZorvaAAC::GetClassID(CLSID* clsid) { return CTransformFilter::GetClassID(clsid); }

// The first call makes both pins, so later calls find either both or neither. If the output pin
// cannot be allocated the input pin is deleted again, the caller gets null, and the next call
// starts over.
CBasePin* CZorvaAAC::GetPin(int n) {
  if (!inputPin_) {
    HRESULT hr = S_OK;
    inputPin_ = new (std::nothrow) CZorvaAACInputPin(this, &hr);
    if (inputPin_) {
      outputPin_ = new (std::nothrow) CZorvaAACOutputPin(this, &hr);
      if (!outputPin_) {
        delete inputPin_;
        inputPin_ = nullptr;
      }
    }
  }
  if (n == 0) return inputPin_;
  if (n == 1) return outputPin_;
  return nullptr;
}

HRESULT CZorvaAAC::CheckInputType(const CMediaType* type) {
  if (!type) return E_POINTER;
  if (*type->Type() != MEDIATYPE_Audio) return E_INVALIDARG;
  if (*type->Subtype() != MEDIASUBTYPE_PCM) return E_FAIL;
  if (*type->FormatType() != FORMAT_WaveFormatEx) return E_FAIL;
  const PCMWAVEFORMAT* format = PcmFormat(type);
  if (!format) return E_FAIL;
  if (format->wf.nChannels != 2 && format->wf.nChannels != 6) return E_FAIL;
  // The setting starts at 16, and StartStreaming writes back the depth of the offered output type,
  // which is 16 as well.
  if (format->wBitsPerSample != LoadSetting(settings_.BitsPerSample)) return E_FAIL;
  // The rate reaches the encoder, which knows only the twelve rates of the standard.
  if (!IsAacSampleRate(format->wf.nSamplesPerSec)) return E_FAIL;
  return S_OK;
}

HRESULT CZorvaAAC::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
  // Only the type the input actually connects with sets the channel count; asking about a type changes nothing.
  if (direction == PINDIR_INPUT) {
    const PCMWAVEFORMAT* format = PcmFormat(type);
    if (format) StoreSetting(settings_.Channels, format->wf.nChannels);
  }
  return S_OK;
}

HRESULT CZorvaAAC::CheckTransform(const CMediaType* in, const CMediaType* out) {
  if (!in || !out) return E_POINTER;
  const HRESULT hr = CheckInputType(in);
  if (FAILED(hr)) return hr;
  if (*out->Type() != MEDIATYPE_Audio) return E_INVALIDARG;
  if (*out->Subtype() != kAacSubtype) return E_FAIL;
  if (*out->FormatType() != FORMAT_WaveFormatEx) return E_FAIL;
  // The output block has to hold a complete WAVEFORMATEX of 18 bytes, the size that GetMediaType
  // allocates, whereas 16 bytes are enough for the input.
  if (!out->Format() || out->FormatLength() < sizeof(WAVEFORMATEX)) return E_FAIL;
  return S_OK;
}

// Offers two AAC types at the input's sample rate: position 0 with two channels and position 1
// with six. The input must be connected first, because the rate comes from its type. The end of
// the list is reported with a success code, so a caller has to compare with S_OK, as
// StartStreaming does, and not merely test for failure.
HRESULT CZorvaAAC::GetMediaType(int position, CMediaType* type) {
  if (!inputPin_ || !inputPin_->IsConnected()) return E_UNEXPECTED;
  if (position < 0) return E_INVALIDARG;
  if (position > 1) return VFW_S_NO_MORE_ITEMS;
  if (!type) return E_POINTER;
  const CMediaType& input = inputPin_->CurrentMediaType();
  HRESULT hr = type->Set(input);
  if (FAILED(hr)) return hr;
  type->SetType(&MEDIATYPE_Audio);
  type->SetSubtype(&kAacSubtype);
  type->SetFormatType(&FORMAT_WaveFormatEx);
  // A sample size of zero marks samples of variable size, as AAC frames differ in length.
  type->SetSampleSize(0);
  // Taken from the input pin's own type, not from the copy in `type`, whose format block is
  // replaced by the allocation below.
  const PCMWAVEFORMAT* pcm = PcmFormat(&input);
  const DWORD rate = pcm ? pcm->wf.nSamplesPerSec : 48000;
  auto* format = reinterpret_cast<WAVEFORMATEX*>(type->AllocFormatBuffer(sizeof(WAVEFORMATEX)));
  if (!format) return E_OUTOFMEMORY;
  format->wFormatTag = kAacFormatTag;
  format->nChannels = position == 0 ? 2 : 6;
  format->nSamplesPerSec = rate;
  // Bits become bytes: the default 128000 bit/s gives 16000 bytes per second.
  format->nAvgBytesPerSec = static_cast<DWORD>(LoadSetting(settings_.MaxBitrate) / 8);
  format->nBlockAlign = kOutputBlockAlign;
  format->wBitsPerSample = kOutputBitsPerSample;
  format->cbSize = 0;
  return S_OK;
}

HRESULT CZorvaAAC::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  if (!inputPin_ || !inputPin_->IsConnected()) return E_UNEXPECTED;
  if (!allocator || !request) return E_POINTER;
  CMediaType input;
  HRESULT hr = inputPin_->ConnectionMediaType(&input);
  if (FAILED(hr)) return hr;
  const PCMWAVEFORMAT* pcm = PcmFormat(&input);
  if (!pcm) return E_FAIL;
  request->cBuffers = 1;
  // Two channels ask for 2 * 2048 = 4096 bytes and six for 12288, which is also the size of one
  // 1024-sample frame of 16-bit PCM.
  request->cbBuffer = static_cast<long>(pcm->wf.nChannels * kOutputBytesPerChannel);
  ALLOCATOR_PROPERTIES actual{};
  hr = allocator->SetProperties(request, &actual);
  if (FAILED(hr)) return hr;
  // An allocator may succeed and still grant something other than the request, so the granted
  // values decide: a larger buffer is accepted, a smaller one is not.
  if (actual.cBuffers < 1 || actual.cbBuffer < request->cbBuffer) return E_FAIL;
  return S_OK;
}

STDMETHODIMP CZorvaAAC::GetPages(CAUUID* pages) {
  if (!pages) return E_POINTER;
  pages->cElems = 1;
  // The caller frees this array with CoTaskMemFree, so it has to come from the COM task allocator.
  // On failure the count goes back to zero, so nobody walks a null array.
  pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
  if (!pages->pElems) {
    pages->cElems = 0;
    return E_OUTOFMEMORY;
  }
  pages->pElems[0] = CLSID_ZorvaAACProperties;
  return S_OK;
}
