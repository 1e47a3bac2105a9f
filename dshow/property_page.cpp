#include "property_page.h"

#include <cstring>

#include "dll_entry.h"

CBasePropertyPage::CBasePropertyPage(const wchar_t* objectName, IUnknown* outer, int dialogId, int titleId)
    : CUnknown(objectName, outer), dialogId_(dialogId), titleId_(titleId) {}

CBasePropertyPage::~CBasePropertyPage() {
  if (dialog_) DestroyWindow(dialog_);
  if (site_) site_->Release();
}

HRESULT CBasePropertyPage::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IPropertyPage) return GetInterface(static_cast<IPropertyPage*>(this), out);
  return CUnknown::NonDelegatingQueryInterface(iid, out);
}

STDMETHODIMP CBasePropertyPage::SetPageSite(IPropertyPageSite* site) {
  if (site) {
    if (site_) return E_UNEXPECTED;
    site_ = site;
    site_->AddRef();
  } else {
    if (!site_) return E_UNEXPECTED;
    site_->Release();
    site_ = nullptr;
  }
  return S_OK;
}

INT_PTR CALLBACK CBasePropertyPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CBasePropertyPage* page;
  if (message == WM_INITDIALOG) {
    // The dialog's creation parameter and its user word carry the page: the window API passes pointers as integers.
    page = reinterpret_cast<CBasePropertyPage*>(lParam);  // NOLINT(performance-no-int-to-ptr)
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    page->dialog_ = window;
  } else {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    page = reinterpret_cast<CBasePropertyPage*>(GetWindowLongPtrW(window, DWLP_USER));
  }
  if (!page) return FALSE;
  return page->OnReceiveMessage(window, message, wParam, lParam);
}

INT_PTR CBasePropertyPage::OnReceiveMessage(HWND /*window*/, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

STDMETHODIMP CBasePropertyPage::Activate(HWND parent, LPCRECT rect, BOOL /*modal*/) {
  if (!rect) return E_POINTER;
  if (dialog_) return E_UNEXPECTED;
  if (!CreateDialogParamW(ModuleInstance(), MAKEINTRESOURCEW(dialogId_), parent, DialogProc,
                          reinterpret_cast<LPARAM>(this))) {
    return E_OUTOFMEMORY;
  }
  OnActivate();
  Move(rect);
  return Show(SW_SHOWNORMAL);
}

STDMETHODIMP CBasePropertyPage::Deactivate() {
  if (!dialog_) return E_UNEXPECTED;
  OnDeactivate();
  HWND dialog = dialog_;
  dialog_ = nullptr;
  DestroyWindow(dialog);
  return S_OK;
}

SIZE CBasePropertyPage::DialogSize() {
  SIZE size{0, 0};
  HWND probe = CreateDialogParamW(
      ModuleInstance(), MAKEINTRESOURCEW(dialogId_), GetDesktopWindow(),
      [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  if (probe) {
    RECT rect;
    GetWindowRect(probe, &rect);
    size.cx = rect.right - rect.left;
    size.cy = rect.bottom - rect.top;
    DestroyWindow(probe);
  }
  return size;
}

STDMETHODIMP CBasePropertyPage::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  const wchar_t* title = nullptr;
  const int length = LoadStringW(ModuleInstance(), titleId_, reinterpret_cast<LPWSTR>(&title), 0);
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((length + 1) * sizeof(WCHAR)));
  if (!copy) return E_OUTOFMEMORY;
  if (length > 0) std::memcpy(copy, title, length * sizeof(WCHAR));
  copy[length] = L'\0';
  info->cb = sizeof(PROPPAGEINFO);
  info->pszTitle = copy;
  info->size = DialogSize();
  info->pszDocString = nullptr;
  info->pszHelpFile = nullptr;
  info->dwHelpContext = 0;
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::SetObjects(ULONG count, IUnknown** objects) {
  if (count == 0) {
    if (objectSet_) OnDisconnect();
    objectSet_ = false;
    return S_OK;
  }
  if (count != 1) return E_UNEXPECTED;
  if (!objects) return E_POINTER;
  if (objectSet_) OnDisconnect();
  const HRESULT hr = OnConnect(objects[0]);
  objectSet_ = SUCCEEDED(hr);
  return hr;
}

STDMETHODIMP CBasePropertyPage::Show(UINT command) {
  if (!dialog_) return E_UNEXPECTED;
  ShowWindow(dialog_, static_cast<int>(command));
  InvalidateRect(dialog_, nullptr, TRUE);
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::Move(LPCRECT rect) {
  if (!rect) return E_POINTER;
  if (!dialog_) return E_UNEXPECTED;
  MoveWindow(dialog_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::IsPageDirty() { return dirty_ ? S_OK : S_FALSE; }

STDMETHODIMP CBasePropertyPage::Apply() {
  if (!objectSet_ || !site_) return E_UNEXPECTED;
  if (!dirty_) return S_OK;
  const HRESULT hr = OnApplyChanges();
  if (SUCCEEDED(hr)) dirty_ = false;
  return hr;
}

STDMETHODIMP CBasePropertyPage::Help(LPCOLESTR /*helpDir*/) { return E_NOTIMPL; }
STDMETHODIMP CBasePropertyPage::TranslateAccelerator(MSG* /*msg*/) { return E_NOTIMPL; }
