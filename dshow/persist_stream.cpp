#include "persist_stream.h"

#include <cstdio>

CPersistStream::CPersistStream(IUnknown* /*owner*/, HRESULT* /*result*/) {}

STDMETHODIMP CPersistStream::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

STDMETHODIMP CPersistStream::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  // The version text ends with its space, which comes at the latest as the twelfth character.
  DWORD version = 0;
  for (ULONG i = 0; i < kVersionBytes / sizeof(WCHAR); ++i) {
    WCHAR c = 0;
    const HRESULT hr = ReadExactly(stream, &c, sizeof(c));
    if (FAILED(hr)) return hr;
    if (c == L' ') break;
    if (c < L'0' || c > L'9') return E_FAIL;
    version = version * 10 + static_cast<DWORD>(c - L'0');
  }
  loadedVersion_ = version;
  return ReadFromStream(stream);
}

STDMETHODIMP CPersistStream::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  char text[kVersionBytes / sizeof(WCHAR) + 1];
  std::snprintf(text, sizeof(text), "%011d ", static_cast<int>(GetSoftwareVersion()));
  WCHAR wide[kVersionBytes / sizeof(WCHAR)];
  for (ULONG i = 0; i < kVersionBytes / sizeof(WCHAR); ++i) wide[i] = static_cast<WCHAR>(text[i]);
  HRESULT hr = WriteExactly(stream, wide, kVersionBytes);
  if (FAILED(hr)) return hr;
  hr = WriteToStream(stream);
  if (FAILED(hr)) return hr;
  if (clearDirty) dirty_ = false;
  return S_OK;
}

STDMETHODIMP CPersistStream::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  size->QuadPart = static_cast<ULONGLONG>(SizeMax()) + kVersionBytes;
  return S_OK;
}

HRESULT ReadExactly(IStream* stream, void* data, ULONG bytes) {
  ULONG got = 0;
  const HRESULT hr = stream->Read(data, bytes, &got);
  if (FAILED(hr)) return hr;
  return got == bytes ? S_OK : STG_E_READFAULT;
}

HRESULT WriteExactly(IStream* stream, const void* data, ULONG bytes) {
  ULONG put = 0;
  const HRESULT hr = stream->Write(data, bytes, &put);
  if (FAILED(hr)) return hr;
  return put == bytes ? S_OK : STG_E_WRITEFAULT;
}
