// The platform's DirectShow and COM declarations that every part of the base classes uses.
#pragma once

// clang-format off: the platform's headers depend on their order.
#include <evcode.h>
#include <mmreg.h>
#include <mmsystem.h>
#include <objidl.h>
#include <strmif.h>
#include <uuids.h>
#include <vfwmsgs.h>
#include <windows.h>
// clang-format on
