#include "class_factory.h"

#include <new>

CClassFactory::CClassFactory(const CFactoryTemplate* entry) : CUnknown(L"class factory", nullptr), entry_(entry) {}

HRESULT CClassFactory::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IClassFactory) return GetInterface(static_cast<IClassFactory*>(this), out);
  return CUnknown::NonDelegatingQueryInterface(iid, out);
}

STDMETHODIMP CClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // An aggregated object hands its owner the inner IUnknown and nothing else.
  if (outer && iid != IID_IUnknown) return E_NOINTERFACE;
  HRESULT hr = S_OK;
  CUnknown* object = entry_->m_lpfnNew(outer, &hr);
  if (!object) return FAILED(hr) ? hr : E_OUTOFMEMORY;
  if (FAILED(hr)) {
    delete object;
    return hr;
  }
  object->NonDelegatingAddRef();
  hr = object->NonDelegatingQueryInterface(iid, out);
  object->NonDelegatingRelease();
  return hr;
}

STDMETHODIMP CClassFactory::LockServer(BOOL lock) {
  CUnknown::LockServer(lock != FALSE);
  return S_OK;
}

STDAPI DllGetClassObjectFromTemplates(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
  for (int i = 0; i < g_cTemplates; ++i) {
    if (*g_Templates[i].m_ClsID != clsid) continue;
    auto* factory = new (std::nothrow) CClassFactory(&g_Templates[i]);
    if (!factory) return E_OUTOFMEMORY;
    factory->NonDelegatingAddRef();
    const HRESULT hr = factory->NonDelegatingQueryInterface(iid, out);
    factory->NonDelegatingRelease();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNowFromTemplates() { return CUnknown::CanUnload() ? S_OK : S_FALSE; }
