/*
 * Shows the encoder's four settings in a dialog and writes the user's choices back through
 * IZorvaAACConfig. OnConnect obtains the interface, OnActivate fills the controls from it,
 * OnApplyChanges stores what the controls show, and OnDisconnect releases it. In between,
 * WM_COMMAND messages mark the page dirty, but only while initialised_ is set, which keeps the
 * page's own filling of the controls from counting as an edit. Values are not checked against what
 * the encoder can produce; that happens when streaming starts.
 */
#include "zorvaaac_properties.h"

#include <cwchar>
#include <new>

#include "resource.h"

namespace {
constexpr wchar_t kNotice[] = L"Zorva\u00AE AAC encoder \u00A9 Zorva Corporation. All rights reserved.";
constexpr wchar_t kVersion[] = L"4.5.56.0";
// The longest 32-bit value, -2147483648, needs 11 characters and a terminator, so 24 leaves room
// to spare.
constexpr int kBitrateChars = 24;
}  // namespace

CUnknown* WINAPI CZorvaAACProperties::CreateInstance(IUnknown* outer, HRESULT* result) {
  auto* page = new (std::nothrow) CZorvaAACProperties(outer);
  if (!page && result) *result = E_OUTOFMEMORY;
  return page;
}

CZorvaAACProperties::CZorvaAACProperties(IUnknown* outer)
    : CBasePropertyPage(L"Zorva AAC properties", outer, IDD_ZORVA_PROPERTIES, IDS_ZORVA_PROPERTIES_TITLE) {}

// Releases the interface if the page is destroyed while still connected; after an ordinary
// disconnect config_ is null and nothing happens.
CZorvaAACProperties::~CZorvaAACProperties() { CZorvaAACProperties::OnDisconnect(); }

bool CZorvaAACProperties::Checked(int id) const {
  return SendMessageW(GetDlgItem(dialog_, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CZorvaAACProperties::Check(int id) { SendMessageW(GetDlgItem(dialog_, id), BM_SETCHECK, BST_CHECKED, 0); }

HRESULT CZorvaAACProperties::OnConnect(IUnknown* object) {
  if (!object) return E_POINTER;
  IZorvaAACConfig* config = nullptr;
  if (FAILED(object->QueryInterface(IID_IZorvaAACConfig, reinterpret_cast<void**>(&config)))) return E_NOINTERFACE;
  if (!config) return E_FAIL;
  // The old reference is dropped only once the new one is in hand, so a failed connect leaves the
  // previous object in place.
  if (config_) config_->Release();
  config_ = config;
  initialised_ = FALSE;
  return S_OK;
}

HRESULT CZorvaAACProperties::OnDisconnect() {
  if (config_) {
    config_->Release();
    config_ = nullptr;
  }
  return S_OK;
}

HRESULT CZorvaAACProperties::OnActivate() {
  SetWindowTextW(GetDlgItem(dialog_, IDC_NOTICE_TOP), kNotice);
  SetWindowTextW(GetDlgItem(dialog_, IDC_NOTICE_BOTTOM), kNotice);
  SetWindowTextW(GetDlgItem(dialog_, IDC_VERSION), kVersion);
  if (config_) {
    int32_t value = 0;
    config_->GetHdrFormat(&value);
    Check(value == ZorvaHeaderAdif ? IDC_HEADER_ADIF : IDC_HEADER_ADTS);
    value = 0;
    config_->GetStereo(&value);
    // A stored value outside the four modes shows as left/right, and applying the page then stores
    // left/right in its place.
    Check(value == ZorvaStereoMono      ? IDC_STEREO_MONO
          : value == ZorvaStereoMidSide ? IDC_STEREO_MS
          : value == ZorvaStereoJoint   ? IDC_STEREO_JOINT
                                        : IDC_STEREO_LR);
    value = 0;
    config_->GetProfile(&value);
    Check(value == ZorvaProfileLc    ? IDC_PROFILE_LC
          : value == ZorvaProfileSsr ? IDC_PROFILE_SSR
          : value == ZorvaProfileLtp ? IDC_PROFILE_LTP
                                     : IDC_PROFILE_MAIN);
    value = 0;
    config_->GetMaxBitrate(&value);
    wchar_t text[kBitrateChars];
    std::swprintf(text, kBitrateChars, L"%d", value);
    SetWindowTextW(GetDlgItem(dialog_, IDC_BITRATE), text);
  }
  // Set last, because filling the bit rate box raises WM_COMMAND itself, and that would mark an
  // untouched page as dirty.
  initialised_ = TRUE;
  return S_OK;
}

HRESULT CZorvaAACProperties::OnDeactivate() {
  initialised_ = FALSE;
  return S_OK;
}

INT_PTR CZorvaAACProperties::OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    if (initialised_) {
      dirty_ = true;
      if (site_) site_->OnStatusChange(PROPPAGESTATUS_DIRTY);
    }
    return TRUE;
  }
  return CBasePropertyPage::OnReceiveMessage(window, message, wParam, lParam);
}

HRESULT CZorvaAACProperties::OnApplyChanges() {
  if (!config_) return E_POINTER;
  config_->SetHdrFormat(Checked(IDC_HEADER_ADIF) ? ZorvaHeaderAdif : ZorvaHeaderAdts);
  config_->SetStereo(Checked(IDC_STEREO_MONO)    ? ZorvaStereoMono
                     : Checked(IDC_STEREO_MS)    ? ZorvaStereoMidSide
                     : Checked(IDC_STEREO_JOINT) ? ZorvaStereoJoint
                                                 : ZorvaStereoLeftRight);
  config_->SetProfile(Checked(IDC_PROFILE_LC)    ? ZorvaProfileLc
                      : Checked(IDC_PROFILE_SSR) ? ZorvaProfileSsr
                      : Checked(IDC_PROFILE_LTP) ? ZorvaProfileLtp
                                                 : ZorvaProfileMain);
  wchar_t text[kBitrateChars] = {};
  GetWindowTextW(GetDlgItem(dialog_, IDC_BITRATE), text, kBitrateChars);
  // Text that does not start with a number gives 0, and anything after the digits is ignored. A
  // number too large for the 32-bit long of Windows becomes 2147483647.
  config_->SetMaxBitrate(static_cast<int32_t>(std::wcstol(text, nullptr, 10)));
  return S_OK;
}
