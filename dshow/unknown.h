// Reference-counted COM objects that can be aggregated, and the module's count of live objects.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include <atomic>

// The inner IUnknown of an object: the same layout as IUnknown, so that an aggregating owner can hold it as one.
struct INonDelegatingUnknown {
  virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;
};

// Every object of the module derives from CUnknown: it counts itself among the live objects that keep the module
// loaded, and forwards its public IUnknown to its owner (the aggregating object, or itself).
class CUnknown : public INonDelegatingUnknown {
 public:
  CUnknown(const wchar_t* objectName, IUnknown* outer);
  virtual ~CUnknown();
  CUnknown(const CUnknown&) = delete;
  CUnknown& operator=(const CUnknown&) = delete;

  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
  ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

  IUnknown* GetOwner() const { return owner_; }
  // Objects alive in the module and locks taken through IClassFactory::LockServer.
  static LONG ActiveObjects();
  static void LockServer(bool lock);
  static bool CanUnload();

 protected:
  std::atomic<LONG> references_{0};

 private:
  IUnknown* owner_;
};

// Hands out an interface pointer with a reference of its own.
HRESULT GetInterface(IUnknown* object, void** out);

// Public IUnknown of a class derived from CUnknown that also implements interfaces: every call goes to the owner.
#define DECLARE_IUNKNOWN                                                                                        \
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return GetOwner()->QueryInterface(iid, out); } \
  STDMETHODIMP_(ULONG) AddRef() override { return GetOwner()->AddRef(); }                                       \
  STDMETHODIMP_(ULONG) Release() override { return GetOwner()->Release(); }
