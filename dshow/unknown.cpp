#include "unknown.h"

namespace {
std::atomic<LONG> liveObjects{0};
std::atomic<LONG> serverLocks{0};
}  // namespace

CUnknown::CUnknown(const wchar_t* /*objectName*/, IUnknown* outer)
    : owner_(outer ? outer : reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this))) {
  ++liveObjects;
}

CUnknown::~CUnknown() { --liveObjects; }

HRESULT CUnknown::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown) {
    return GetInterface(reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this)), out);
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CUnknown::NonDelegatingAddRef() { return static_cast<ULONG>(++references_); }

ULONG CUnknown::NonDelegatingRelease() {
  const LONG left = --references_;
  if (left == 0) {
    // A count of one while the destructor runs keeps an AddRef/Release pair inside it from deleting twice.
    references_ = 1;
    delete this;
    return 0;
  }
  return static_cast<ULONG>(left > 1 ? left : 1);
}

LONG CUnknown::ActiveObjects() { return liveObjects; }
void CUnknown::LockServer(bool lock) { lock ? ++serverLocks : --serverLocks; }
bool CUnknown::CanUnload() { return liveObjects == 0 && serverLocks == 0; }

HRESULT GetInterface(IUnknown* object, void** out) {
  if (!out) return E_POINTER;
  *out = object;
  object->AddRef();
  return S_OK;
}
