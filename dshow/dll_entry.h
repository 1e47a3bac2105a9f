// The module's entry as the base classes see it: the instance handle that dialogs and registration use.
#pragma once

#include <windows.h>

HINSTANCE ModuleInstance();
// Call from DllMain with its arguments; keeps the instance handle and answers TRUE.
BOOL WINAPI DllEntryPoint(HINSTANCE instance, DWORD reason, LPVOID reserved);
