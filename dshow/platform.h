// The platform's DirectShow and COM declarations that every part of the base classes uses. The platform's headers
// depend on their order.
#pragma once

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <objidl.h>
#include <strmif.h>
#include <uuids.h>
#include <evcode.h>
#include <vfwmsgs.h>
// clang-format on
