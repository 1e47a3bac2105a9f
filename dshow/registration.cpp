#include "registration.h"

#include <string>

#include "class_factory.h"
#include "dll_entry.h"

namespace {

std::wstring GuidText(REFCLSID clsid) {
  wchar_t text[40] = {};
  StringFromGUID2(clsid, text, 40);
  return text;
}

LSTATUS SetStringValue(HKEY key, const wchar_t* name, const std::wstring& value) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

HRESULT RegisterComClass(const CFactoryTemplate& entry, const std::wstring& modulePath) {
  const std::wstring path = L"CLSID\\" + GuidText(*entry.m_ClsID);
  HKEY classKey = nullptr;
  LSTATUS status =
      RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &classKey, nullptr);
  if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
  status = SetStringValue(classKey, nullptr, entry.m_Name);
  HKEY serverKey = nullptr;
  if (status == ERROR_SUCCESS) {
    status = RegCreateKeyExW(classKey, L"InprocServer32", 0, nullptr, 0, KEY_WRITE, nullptr, &serverKey, nullptr);
  }
  if (status == ERROR_SUCCESS) {
    status = SetStringValue(serverKey, nullptr, modulePath);
    if (status == ERROR_SUCCESS) status = SetStringValue(serverKey, L"ThreadingModel", L"Both");
    RegCloseKey(serverKey);
  }
  RegCloseKey(classKey);
  return HRESULT_FROM_WIN32(status);
}

HRESULT UnregisterComClass(const CFactoryTemplate& entry) {
  const std::wstring path = L"CLSID\\" + GuidText(*entry.m_ClsID);
  const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(status);
}

HRESULT RegisterWithMapper(const AMOVIESETUP_FILTER& setup, bool doRegister) {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IFilterMapper2* mapper = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                reinterpret_cast<void**>(&mapper));
  if (SUCCEEDED(hr)) {
    if (doRegister) {
      REGFILTER2 filter{};
      filter.dwVersion = 1;
      filter.dwMerit = setup.dwMerit;
      filter.cPins = setup.nPins;
      filter.rgPins = setup.lpPin;
      hr =
          mapper->RegisterFilter(*setup.clsID, setup.strName, nullptr, &CLSID_LegacyAmFilterCategory, nullptr, &filter);
    } else {
      hr = mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, *setup.clsID);
      // A filter that was never registered is already gone.
      if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) hr = S_OK;
    }
    mapper->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return hr;
}

HRESULT RegisterEntry(const CFactoryTemplate& entry, bool doRegister, const std::wstring& modulePath) {
  HRESULT hr;
  if (doRegister) {
    hr = RegisterComClass(entry, modulePath);
    if (SUCCEEDED(hr) && entry.m_pAMovieSetup_Filter) hr = RegisterWithMapper(*entry.m_pAMovieSetup_Filter, true);
  } else {
    hr = entry.m_pAMovieSetup_Filter ? RegisterWithMapper(*entry.m_pAMovieSetup_Filter, false) : S_OK;
    const HRESULT removed = UnregisterComClass(entry);
    if (SUCCEEDED(hr)) hr = removed;
  }
  return hr;
}

std::wstring ModulePath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(ModuleInstance(), path, MAX_PATH);
  return path;
}

}  // namespace

STDAPI AMovieDllRegisterServer2(BOOL doRegister) {
  const std::wstring path = ModulePath();
  HRESULT result = S_OK;
  for (int i = 0; i < g_cTemplates; ++i) {
    const HRESULT hr = RegisterEntry(g_Templates[i], doRegister != FALSE, path);
    if (FAILED(hr) && SUCCEEDED(result)) result = hr;
  }
  return result;
}

HRESULT RegisterFilterClass(REFCLSID clsid, bool doRegister) {
  for (int i = 0; i < g_cTemplates; ++i) {
    if (*g_Templates[i].m_ClsID == clsid) return RegisterEntry(g_Templates[i], doRegister, ModulePath());
  }
  return E_FAIL;
}
