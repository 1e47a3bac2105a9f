// The module as a COM server: its exports and imports, its class factories, unloading and registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "com_support.h"

namespace {

using namespace zorva_test;

template <typename T>
const T* At(HMODULE module, DWORD rva) {
  return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int entry) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
  const auto* nt = At<IMAGE_NT_HEADERS64>(module, static_cast<DWORD>(dos->e_lfanew));
  return nt->OptionalHeader.DataDirectory[entry];
}

class Module : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(ModulePath().c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }
  template <typename F>
  F* Export(const char* name) {
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }
  HMODULE module_ = nullptr;
};

TEST_F(Module, ExportsExactlyTheFiveEntriesOfAComServer) {
  const IMAGE_DATA_DIRECTORY& directory = Directory(module_, IMAGE_DIRECTORY_ENTRY_EXPORT);
  const auto* exports = At<IMAGE_EXPORT_DIRECTORY>(module_, directory.VirtualAddress);
  std::set<std::string> names;
  const auto* nameTable = At<DWORD>(module_, exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) names.insert(At<char>(module_, nameTable[i]));
  EXPECT_EQ(names, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllMain", "DllRegisterServer",
                                          "DllUnregisterServer"}));
  EXPECT_EQ(exports->NumberOfFunctions, 5u);
}

TEST_F(Module, CarriesThePropertyPagesDialogAndTitle) {
  EXPECT_NE(FindResourceW(module_, MAKEINTRESOURCEW(102), MAKEINTRESOURCEW(5)), nullptr);  // RT_DIALOG
  wchar_t title[32] = {};
  EXPECT_EQ(LoadStringW(module_, 103, title, 32), 10);
  EXPECT_STREQ(title, L"Properties");
}

TEST_F(Module, NeedsOnlySystemLibraries) {
  const std::set<std::string> system = {"advapi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
                                        "oleaut32.dll", "user32.dll",   "gdi32.dll",  "ntdll.dll"};
  const IMAGE_DATA_DIRECTORY& directory = Directory(module_, IMAGE_DIRECTORY_ENTRY_IMPORT);
  for (const auto* import = At<IMAGE_IMPORT_DESCRIPTOR>(module_, directory.VirtualAddress); import->Name; ++import) {
    std::string name = At<char>(module_, import->Name);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(system.count(name)) << name;
  }
}

TEST_F(Module, FactoriesMakeTheFilterAndThePageAndNothingElse) {
  auto getClassObject = Export<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>("DllGetClassObject");
  auto canUnloadNow = Export<HRESULT STDAPICALLTYPE()>("DllCanUnloadNow");
  ASSERT_TRUE(getClassObject && canUnloadNow);
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  EXPECT_EQ(canUnloadNow(), S_OK);
  {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(CLSID_ZorvaAAC, IID_IClassFactory, factory.put_void()), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE);  // the factory itself keeps the module
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IBaseFilter, filter.put_void()), S_OK);
    CLSID clsid{};
    filter->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_ZorvaAAC);
    factory.reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE);  // the filter does too
    filter.reset();
    EXPECT_EQ(canUnloadNow(), S_OK);

    ASSERT_EQ(getClassObject(CLSID_ZorvaAACProperties, IID_IClassFactory, factory.put_void()), S_OK);
    ComPtr<IPropertyPage> page;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPropertyPage, page.put_void()), S_OK);
    EXPECT_TRUE(page);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    page.reset();
    factory.reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE);  // locked
    ASSERT_EQ(getClassObject(CLSID_ZorvaAACProperties, IID_IClassFactory, factory.put_void()), S_OK);
    factory->LockServer(FALSE);
  }
  EXPECT_EQ(canUnloadNow(), S_OK);
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(IID_IZorvaAACConfig, IID_IClassFactory, &other), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(other, nullptr);
  CoUninitialize();
}

// An owner that aggregates the filter and answers for it.
class Owner final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown) {
      *out = this;
      AddRef();
      return S_OK;
    }
    return inner_->QueryInterface(iid, out);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }
  IUnknown* inner_ = nullptr;
  ULONG references_ = 1;
};

TEST_F(Module, TheFilterCanBeAggregated) {
  auto getClassObject = Export<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>("DllGetClassObject");
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(CLSID_ZorvaAAC, IID_IClassFactory, factory.put_void()), S_OK);
    Owner owner;
    void* refused = nullptr;
    EXPECT_EQ(factory->CreateInstance(&owner, IID_IBaseFilter, &refused), E_NOINTERFACE);
    ASSERT_EQ(factory->CreateInstance(&owner, IID_IUnknown, reinterpret_cast<void**>(&owner.inner_)), S_OK);
    ComPtr<IZorvaAACConfig> config;
    ASSERT_EQ(owner.QueryInterface(IID_IZorvaAACConfig, config.put_void()), S_OK);
    // The inner object's interfaces count their references on the owner and find the owner's IUnknown.
    EXPECT_EQ(owner.references_, 2u);
    IUnknown* identity = nullptr;
    config->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(identity, &owner);
    identity->Release();
    config.reset();
    EXPECT_EQ(owner.references_, 1u);
    owner.inner_->Release();
  }
  CoUninitialize();
}

// The filter category's entry: version, merit, and the pins behind them.
DWORD RegisteredMerit() {
  HKEY key = nullptr;
  const wchar_t* path =
      L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\{113FAE2B-FF38-4054-9229-467410D6EB27}";
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != 0) return 0;
  BYTE data[512];
  DWORD bytes = sizeof(data);
  const LONG status = RegQueryValueExW(key, L"FilterData", nullptr, nullptr, data, &bytes);
  RegCloseKey(key);
  if (status != 0 || bytes < 8) return 0;
  DWORD merit;
  std::memcpy(&merit, data + 4, sizeof(merit));
  return merit;
}

TEST_F(Module, RegistersAndUnregistersWithTheFilterMapper) {
  auto registerServer = Export<HRESULT STDAPICALLTYPE()>("DllRegisterServer");
  auto unregisterServer = Export<HRESULT STDAPICALLTYPE()>("DllUnregisterServer");
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  ASSERT_EQ(registerServer(), S_OK);
  EXPECT_EQ(RegisteredMerit(), 0x00200000u);  // MERIT_DO_NOT_USE, not MERIT_NORMAL
  {
    ComPtr<IBaseFilter> filter = CreateFilter();
    EXPECT_TRUE(filter);
    ComPtr<IPropertyPage> page;
    EXPECT_EQ(
        CoCreateInstance(CLSID_ZorvaAACProperties, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, page.put_void()),
        S_OK);
  }
  ASSERT_EQ(unregisterServer(), S_OK);
  EXPECT_EQ(RegisteredMerit(), 0u);
  ComPtr<IBaseFilter> gone;
  EXPECT_EQ(CoCreateInstance(CLSID_ZorvaAAC, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, gone.put_void()),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(registerServer(), S_OK);
  // A filter can register and unregister its own class too.
  {
    ComPtr<IBaseFilter> filter = CreateFilter();
    auto setup = filter.As<IAMovieSetup>(IID_IAMovieSetup);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->Unregister(), S_OK);
    EXPECT_EQ(RegisteredMerit(), 0u);
    EXPECT_EQ(setup->Register(), S_OK);
    EXPECT_EQ(RegisteredMerit(), 0x00200000u);
  }
  CoUninitialize();
}

}  // namespace
