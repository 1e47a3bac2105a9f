// The handle of the module that holds the filter, set when the module loads; null means the process's program.
#pragma once

#include <windows.h>

HMODULE FilterModuleHandle();
void SetFilterModuleHandle(HMODULE module);
