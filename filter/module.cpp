// The in-process server ZorvaAAC.dll: its exports, its class table and the filter's registration data.
#include "class_factory.h"
#include "dll_entry.h"
#include "module_handle.h"
#include "zorvaaac.h"
#include "zorvaaac_properties.h"

namespace {

constexpr wchar_t kFilterName[] = L"Zorva\u00AE AAC encoder";
constexpr wchar_t kPageName[] = L"Zorva\u00AE properties";
// Graph building never picks the filter by itself.
constexpr DWORD kFilterMerit = 0x00200000;

// The null subtype acts as a wildcard: registration promises audio and no more, and the exact
// formats are settled when pins connect, by CheckInputType and CheckTransform.
const AMOVIESETUP_MEDIATYPE kPinTypes = {&MEDIATYPE_Audio, &MEDIASUBTYPE_NULL};

const AMOVIESETUP_PIN kPins[] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kPinTypes},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kPinTypes},
};

// The count of 2 has to match the entries of kPins, because registration reads that many from the
// array.
const AMOVIESETUP_FILTER kFilterSetup = {&CLSID_ZorvaAAC, kFilterName, kFilterMerit, 2, kPins};

}  // namespace

// Only the filter's entry carries setup data; the property page has none, so it is registered as a
// plain COM class and not as a filter.
CFactoryTemplate g_Templates[] = {
    {kFilterName, &CLSID_ZorvaAAC, CZorvaAAC::CreateInstance, nullptr, &kFilterSetup},
    {kPageName, &CLSID_ZorvaAACProperties, CZorvaAACProperties::CreateInstance, nullptr, nullptr},
};
// Has to equal the number of entries in g_Templates, since an entry beyond it would be neither
// created nor registered.
int g_cTemplates = 2;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  SetFilterModuleHandle(instance);
  return DllEntryPoint(instance, reason, reserved);
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return DllGetClassObjectFromTemplates(clsid, iid, out);
}

STDAPI DllCanUnloadNow() { return DllCanUnloadNowFromTemplates(); }

STDAPI DllRegisterServer() { return AMovieDllRegisterServer2(TRUE); }

STDAPI DllUnregisterServer() { return AMovieDllRegisterServer2(FALSE); }

}  // extern "C"
