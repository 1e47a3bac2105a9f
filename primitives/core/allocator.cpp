// allocator.cpp: each level's allocation and release entries (compiled once per level).
#include "core/allocator.h"

extern "C" void* ZVKS_VARIANT(zvksMalloc_8u)(int len) { return len < 1 ? nullptr : ownzvksAlignedMalloc(len); }

extern "C" void ZVKS_VARIANT(zvksFree)(void* p) { ownzvksAlignedFree(p); }
