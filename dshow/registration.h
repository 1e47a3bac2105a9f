// Registration data of a filter class and the registration of the module's classes: the COM class keys and the
// filter mapper's entry in the DirectShow filter category.
#pragma once

#include <windows.h>
#include "platform.h"

using AMOVIESETUP_MEDIATYPE = REGPINTYPES;
using AMOVIESETUP_PIN = REGFILTERPINS;

struct AMOVIESETUP_FILTER {
  const CLSID* clsID;
  const WCHAR* strName;
  DWORD dwMerit;
  UINT nPins;
  const AMOVIESETUP_PIN* lpPin;
};

// Registers (TRUE) or unregisters (FALSE) every class of the module's template table.
STDAPI AMovieDllRegisterServer2(BOOL doRegister);
// The same for the one class of the table with this CLSID.
HRESULT RegisterFilterClass(REFCLSID clsid, bool doRegister);
