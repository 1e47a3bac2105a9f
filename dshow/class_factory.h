// The module's table of creatable classes, and the class factories and unload test that serve it.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include "registration.h"
#include "unknown.h"

using LPFNNewCOMObject = CUnknown* (*)(IUnknown* outer, HRESULT* result);
using LPFNInitRoutine = void (*)(BOOL loading, const CLSID* clsid);

struct CFactoryTemplate {
  const WCHAR* m_Name;
  const CLSID* m_ClsID;
  LPFNNewCOMObject m_lpfnNew;
  LPFNInitRoutine m_lpfnInit;
  const AMOVIESETUP_FILTER* m_pAMovieSetup_Filter;
};

// Defined once by the module.
extern CFactoryTemplate g_Templates[];
extern int g_cTemplates;

class CClassFactory : public CUnknown, public IClassFactory {
 public:
  explicit CClassFactory(const CFactoryTemplate* entry);
  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  const CFactoryTemplate* entry_;
};

// The module's exports are these two, served from the table.
STDAPI DllGetClassObjectFromTemplates(REFCLSID clsid, REFIID iid, void** out);
STDAPI DllCanUnloadNowFromTemplates();
