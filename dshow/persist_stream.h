// IPersistStream over a versioned stream: a 24-byte version text ("%011d " in UTF-16), then the derived class's
// own data.
#pragma once

#include <windows.h>

#include <objidl.h>

class CPersistStream : public IPersistStream {
 public:
  CPersistStream(IUnknown* owner, HRESULT* result);
  virtual ~CPersistStream() = default;

  STDMETHODIMP IsDirty() override;
  STDMETHODIMP Load(IStream* stream) override;
  STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

  virtual HRESULT WriteToStream(IStream* stream) = 0;
  virtual HRESULT ReadFromStream(IStream* stream) = 0;
  // Bytes of the derived class's data at most.
  virtual int SizeMax() { return 0; }
  virtual DWORD GetSoftwareVersion() { return 0; }
  DWORD LoadedVersion() const { return loadedVersion_; }

  static constexpr ULONG kVersionBytes = 24;

 protected:
  void SetDirty(bool dirty) { dirty_ = dirty; }

 private:
  bool dirty_ = false;
  DWORD loadedVersion_ = 0;
};

// Reads or writes exactly the given bytes: a short transfer is a failure.
HRESULT ReadExactly(IStream* stream, void* data, ULONG bytes);
HRESULT WriteExactly(IStream* stream, const void* data, ULONG bytes);
