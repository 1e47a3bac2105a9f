/*
 * Keeps one module handle in an atomic, so threads need no lock.
 */
#include "module_handle.h"

#include <atomic>

namespace {
std::atomic<HMODULE> filterModule{nullptr};
}

HMODULE FilterModuleHandle() { return filterModule; }
void SetFilterModuleHandle(HMODULE module) { filterModule = module; }
