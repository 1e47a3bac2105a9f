// The property page in a real window: what it shows for the settings, when it becomes dirty, what it applies.
// It leaves a picture of itself, zorvaaac_properties.bmp, beside the test program.
#include <gtest/gtest.h>

#include <string>

#include "com_support.h"

namespace {

using namespace zorva_test;

// The frame's side of the page: counts the changes of status that the page reports.
class Site final : public IPropertyPageSite {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IPropertyPageSite ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP OnStatusChange(DWORD flags) override {
    if (flags & PROPPAGESTATUS_DIRTY) ++dirty;
    return S_OK;
  }
  STDMETHODIMP GetLocaleID(LCID* locale) override {
    *locale = LOCALE_USER_DEFAULT;
    return S_OK;
  }
  STDMETHODIMP GetPageContainer(IUnknown** container) override {
    *container = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }
  int dirty = 0;
};

void Pump() {
  MSG message;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// A 24-bit BMP of what the window shows.
bool SaveWindow(HWND window, const std::wstring& path) {
  RECT rect;
  GetClientRect(window, &rect);
  const int width = rect.right, height = rect.bottom;
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  std::string pixels(stride * height, '\0');
  GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return false;
  std::fwrite(&file, sizeof(file), 1, out);
  std::fwrite(&info, sizeof(info), 1, out);
  std::fwrite(pixels.data(), 1, pixels.size(), out);
  return std::fclose(out) == 0;
}

class PropertyPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(com_.registered(), S_OK);
    filter_ = CreateFilter();
    ASSERT_TRUE(filter_);
    config_ = filter_.As<IZorvaAACConfig>(IID_IZorvaAACConfig);
    ASSERT_EQ(
        CoCreateInstance(CLSID_ZorvaAACProperties, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, page_.put_void()),
        S_OK);
    frame_ = CreateWindowExW(0, L"STATIC", L"Zorva AAC encoder", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 400,
                             460, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(frame_, nullptr);
    ASSERT_EQ(page_->SetPageSite(&site_), S_OK);
    IUnknown* objects[] = {filter_.get()};
    ASSERT_EQ(page_->SetObjects(1, objects), S_OK);
  }
  void TearDown() override {
    if (page_) {
      page_->Deactivate();
      page_->SetObjects(0, nullptr);
      page_->SetPageSite(nullptr);
    }
    page_.reset();
    if (frame_) DestroyWindow(frame_);
  }
  void Activate() {
    PROPPAGEINFO info{};
    ASSERT_EQ(page_->GetPageInfo(&info), S_OK);
    RECT rect{0, 0, info.size.cx, info.size.cy};
    CoTaskMemFree(info.pszTitle);
    ASSERT_EQ(page_->Activate(frame_, &rect, FALSE), S_OK);
    dialog_ = FindWindowExW(frame_, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog_, nullptr);
    Pump();
  }
  bool Checked(int id) { return SendMessageW(GetDlgItem(dialog_, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  std::wstring Text(int id) {
    wchar_t text[256] = {};
    GetWindowTextW(GetDlgItem(dialog_, id), text, 256);
    return text;
  }
  int32_t Get(HRESULT (STDMETHODCALLTYPE IZorvaAACConfig::*getter)(int32_t*)) {
    int32_t value = -100;
    (config_.get()->*getter)(&value);
    return value;
  }

  ComScope com_;
  ComPtr<IBaseFilter> filter_;
  ComPtr<IZorvaAACConfig> config_;
  ComPtr<IPropertyPage> page_;
  Site site_;
  HWND frame_ = nullptr;
  HWND dialog_ = nullptr;
};

TEST_F(PropertyPage, ShowsTheSettingsWithoutBecomingDirty) {
  PROPPAGEINFO info{};
  ASSERT_EQ(page_->GetPageInfo(&info), S_OK);
  EXPECT_STREQ(info.pszTitle, L"Properties");
  EXPECT_GT(info.size.cx, 0);
  EXPECT_GT(info.size.cy, 0);
  CoTaskMemFree(info.pszTitle);
  Activate();
  EXPECT_EQ(Text(1012), L"4.5.56.0");
  EXPECT_NE(Text(1007).find(L"Zorva"), std::wstring::npos);
  EXPECT_EQ(Text(1007), Text(1008));
  EXPECT_TRUE(Checked(1018));
  EXPECT_FALSE(Checked(1019));
  EXPECT_TRUE(Checked(1021));
  EXPECT_TRUE(Checked(1025));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, 1024)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, 1026)));
  EXPECT_EQ(Text(1017), L"128000");
  EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
  EXPECT_EQ(site_.dirty, 0);

  wchar_t folder[MAX_PATH];
  GetModuleFileNameW(nullptr, folder, MAX_PATH);
  std::wstring picture(folder);
  picture = picture.substr(0, picture.find_last_of(L'\\') + 1) + L"zorvaaac_properties.bmp";
  EXPECT_TRUE(SaveWindow(frame_, picture));
}

TEST_F(PropertyPage, TheFirstClickMakesItDirtyAndApplyStoresTheChoices) {
  Activate();
  SendMessageW(GetDlgItem(dialog_, 1019), BM_CLICK, 0, 0);
  EXPECT_EQ(page_->IsPageDirty(), S_OK);
  EXPECT_GE(site_.dirty, 1);
  SendMessageW(GetDlgItem(dialog_, 1023), BM_CLICK, 0, 0);
  SendMessageW(GetDlgItem(dialog_, 1027), BM_CLICK, 0, 0);
  SetWindowTextW(GetDlgItem(dialog_, 1017), L"96000bps");
  ASSERT_EQ(page_->Apply(), S_OK);
  EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
  EXPECT_EQ(Get(&IZorvaAACConfig::GetHdrFormat), 1);
  EXPECT_EQ(Get(&IZorvaAACConfig::GetStereo), 3);
  EXPECT_EQ(Get(&IZorvaAACConfig::GetProfile), 3);
  EXPECT_EQ(Get(&IZorvaAACConfig::GetMaxBitrate), 96000);

  SetWindowTextW(GetDlgItem(dialog_, 1017), L"fast");
  ASSERT_EQ(page_->Apply(), S_OK);
  EXPECT_EQ(Get(&IZorvaAACConfig::GetMaxBitrate), 0);
}

TEST_F(PropertyPage, ValuesWithoutARadioButtonShowTheFallbacks) {
  config_->SetProfile(0);
  config_->SetStereo(7);
  config_->SetHdrFormat(5);
  Activate();
  EXPECT_TRUE(Checked(1024));  // the disabled "Main"
  EXPECT_TRUE(Checked(1021));  // "LR stereo"
  EXPECT_TRUE(Checked(1018));
  // Any command marks the page dirty, also the edit control's.
  SetWindowTextW(GetDlgItem(dialog_, 1017), L"128000");
  ASSERT_EQ(page_->IsPageDirty(), S_OK);
  ASSERT_EQ(page_->Apply(), S_OK);
  EXPECT_EQ(Get(&IZorvaAACConfig::GetProfile), 0);
  EXPECT_EQ(Get(&IZorvaAACConfig::GetStereo), 1);
  EXPECT_EQ(Get(&IZorvaAACConfig::GetHdrFormat), 0);
}

TEST_F(PropertyPage, RefusesObjectsWithoutTheConfiguration) {
  ComPtr<IGraphBuilder> graph;
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.put_void());
  IUnknown* objects[] = {graph.get()};
  EXPECT_EQ(page_->SetObjects(1, objects), E_NOINTERFACE);
}

}  // namespace
