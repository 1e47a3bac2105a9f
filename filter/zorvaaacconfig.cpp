// IZorvaAACConfig and the persisted settings. The accessors store any value; streaming start refuses what it
// cannot encode.
#include "logger.h"
#include "zorvaaac.h"

namespace {

// Keeps four 32-bit settings behind one lock and moves them to and from a stream. An accessor
// opens a log scope and passes its field to GetField or SetField, which hold configLock_ around
// the access. The stream form is bare: four values of four bytes, Profile first, with no tag,
// version or length. Position alone tells the reader which value it has, so WriteToStream and
// ReadFromStream must list the fields in the same order.
constexpr char kSourceTag[] = "zorvaaacconfig";

// The field comes by reference so that it is read after the lock is taken; passed by value, it
// would be read at the call, before the lock. A null value pointer returns E_POINTER without
// waiting for the lock.
HRESULT GetField(CCritSec* lock, const int32_t& field, int32_t* value) {
  if (!value) return E_POINTER;
  CAutoLock hold(lock);
  *value = LoadSetting(field);
  return S_OK;
}

HRESULT SetField(CCritSec* lock, int32_t& field, int32_t value) {
  CAutoLock hold(lock);
  StoreSetting(field, value);
  return S_OK;
}

}  // namespace

STDMETHODIMP CZorvaAAC::GetHdrFormat(int32_t* format) {
  CLogScope scope(kSourceTag, 30, logger::kModule, logger::kLevelScope, "CZorvaAAC::GetHdrFormat");
  return GetField(&configLock_, settings_.HdrFormat, format);
}

STDMETHODIMP CZorvaAAC::SetHdrFormat(int32_t format) {
  CLogScope scope(kSourceTag, 45, logger::kModule, logger::kLevelScope, "CZorvaAAC::SetHdrFormat");
  return SetField(&configLock_, settings_.HdrFormat, format);
}

STDMETHODIMP CZorvaAAC::GetStereo(int32_t* stereo) {
  CLogScope scope(kSourceTag, 60, logger::kModule, logger::kLevelScope, "CZorvaAAC::GetStereo");
  return GetField(&configLock_, settings_.Stereo, stereo);
}

STDMETHODIMP CZorvaAAC::SetStereo(int32_t stereo) {
  CLogScope scope(kSourceTag, 75, logger::kModule, logger::kLevelScope, "CZorvaAAC::SetStereo");
  return SetField(&configLock_, settings_.Stereo, stereo);
}

STDMETHODIMP CZorvaAAC::GetProfile(int32_t* profile) {
  CLogScope scope(kSourceTag, 90, logger::kModule, logger::kLevelScope, "CZorvaAAC::GetProfile");
  return GetField(&configLock_, settings_.Profile, profile);
}

STDMETHODIMP CZorvaAAC::SetProfile(int32_t profile) {
  CLogScope scope(kSourceTag, 105, logger::kModule, logger::kLevelScope, "CZorvaAAC::SetProfile");
  return SetField(&configLock_, settings_.Profile, profile);
}

STDMETHODIMP CZorvaAAC::GetMaxBitrate(int32_t* bitrate) {
  CLogScope scope(kSourceTag, 138, logger::kModule, logger::kLevelScope, "CZorvaAAC::GetMaxBitrate");
  return GetField(&configLock_, settings_.MaxBitrate, bitrate);
}

STDMETHODIMP CZorvaAAC::SetMaxBitrate(int32_t bitrate) {
  CLogScope scope(kSourceTag, 170, logger::kModule, logger::kLevelScope, "CZorvaAAC::SetMaxBitrate");
  return SetField(&configLock_, settings_.MaxBitrate, bitrate);
}

HRESULT CZorvaAAC::WriteToStream(IStream* stream) {
  const int32_t* fields[] = {&settings_.Profile, &settings_.HdrFormat, &settings_.Stereo, &settings_.MaxBitrate};
  for (const int32_t* field : fields) {
    const int32_t value = LoadSetting(*field);  // little-endian, as the machine stores it
    const HRESULT hr = WriteExactly(stream, &value, sizeof(value));
    // The first failure ends the save, and the fields already written stay in the stream.
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT CZorvaAAC::ReadFromStream(IStream* stream) {
  int32_t* fields[] = {&settings_.Profile, &settings_.HdrFormat, &settings_.Stereo, &settings_.MaxBitrate};
  for (int32_t* field : fields) {
    int32_t value = 0;
    const HRESULT hr = ReadExactly(stream, &value, sizeof(value));
    // Values are stored one by one as they arrive: if the third read fails, Profile and HdrFormat
    // hold the new values while Stereo and MaxBitrate keep the old ones.
    if (FAILED(hr)) return hr;
    StoreSetting(*field, value);
  }
  return S_OK;
}
