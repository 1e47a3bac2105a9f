// IPropertyPage over a modeless child dialog from the module's resources. The derived page fills the dialog in
// OnActivate, reads it back in OnApplyChanges and sees every dialog message in OnReceiveMessage.
#pragma once

#include <windows.h>

#include <ocidl.h>

#include "unknown.h"

class CBasePropertyPage : public CUnknown, public IPropertyPage {
 public:
  CBasePropertyPage(const wchar_t* objectName, IUnknown* outer, int dialogId, int titleId);
  ~CBasePropertyPage() override;

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

  // IPropertyPage
  STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
  STDMETHODIMP Activate(HWND parent, LPCRECT rect, BOOL modal) override;
  STDMETHODIMP Deactivate() override;
  STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
  STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
  STDMETHODIMP Show(UINT command) override;
  STDMETHODIMP Move(LPCRECT rect) override;
  STDMETHODIMP IsPageDirty() override;
  STDMETHODIMP Apply() override;
  STDMETHODIMP Help(LPCOLESTR helpDir) override;
  STDMETHODIMP TranslateAccelerator(MSG* msg) override;

  virtual HRESULT OnConnect(IUnknown* /*object*/) { return S_OK; }
  virtual HRESULT OnDisconnect() { return S_OK; }
  virtual HRESULT OnActivate() { return S_OK; }
  virtual HRESULT OnDeactivate() { return S_OK; }
  virtual HRESULT OnApplyChanges() { return S_OK; }
  virtual INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND Dialog() const { return dialog_; }

 protected:
  HWND dialog_ = nullptr;
  IPropertyPageSite* site_ = nullptr;
  bool dirty_ = false;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  SIZE DialogSize();

  int dialogId_;
  int titleId_;
  bool objectSet_ = false;
};
