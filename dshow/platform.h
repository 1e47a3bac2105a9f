// The platform's DirectShow and COM declarations that every part of the base classes uses.
#pragma once

#include <evcode.h>
#include <mmreg.h>
#include <objidl.h>
#include <strmif.h>
#include <uuids.h>
#include <vfwmsgs.h>
#include <windows.h>
