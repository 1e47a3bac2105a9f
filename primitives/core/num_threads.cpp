// num_threads.cpp: the library's thread count, which the parallel branches of the upper levels ask.
#include "core/level.h"

extern "C" int ownzvksGetNumThreads(void) { return zvksNumThreads; }
