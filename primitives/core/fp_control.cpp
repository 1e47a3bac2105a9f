// fp_control.cpp: the SSE and x87 floating-point control and status registers.
#include "core/fp_control.h"

#include <xmmintrin.h>

#include <cstdint>
#include <cstring>

namespace ZVKS_NS {
namespace {

constexpr uint32_t kMxcsrDefault = 0x1F80;
constexpr uint32_t kMxcsrRoundingField = 0x6000;
// MXCSR has 16 defined bits; loading any above them faults.
constexpr uint64_t kMxcsrDefinedBits = 0xFFFF;

constexpr uint16_t kX87ExceptionFlags = 0x3F;

// x87 control and status words: one bit per exception, the same in both.
struct ExceptionBit {
  uint32_t x87;
  uint32_t portable;
};
constexpr ExceptionBit kExceptionBits[] = {
    {0x01, 0x10},     // invalid operation
    {0x02, 0x80000},  // denormal operand
    {0x04, 0x08},     // zero divide
    {0x08, 0x04},     // overflow
    {0x10, 0x02},     // underflow
    {0x20, 0x01},     // precision (inexact)
};
constexpr uint32_t kX87RoundingField = 0x0C00;
constexpr int kRoundingShift = 2;  // x87 bits 11..10 to portable bits 9..8
constexpr uint32_t kX87PrecisionField = 0x0300;
constexpr uint32_t kX87Precision24 = 0x0000, kX87Precision53 = 0x0200, kX87Precision64 = 0x0300;
constexpr uint32_t kPortablePrecision24 = 0x20000, kPortablePrecision53 = 0x10000;
constexpr uint32_t kPortablePrecisionField = 0x30000;
constexpr uint32_t kX87AffineInfinity = 0x1000;
constexpr uint32_t kPortableAffineInfinity = 0x40000;

uint32_t exceptionsToPortable(uint32_t x87) {
  uint32_t flags = 0;
  for (const ExceptionBit& b : kExceptionBits)
    if (x87 & b.x87) flags |= b.portable;
  return flags;
}

uint32_t exceptionsToX87(uint32_t flags) {
  uint32_t x87 = 0;
  for (const ExceptionBit& b : kExceptionBits)
    if (flags & b.portable) x87 |= b.x87;
  return x87;
}

uint32_t controlToPortable(uint16_t control) {
  uint32_t flags = exceptionsToPortable(control);
  flags |= (control & kX87RoundingField) >> kRoundingShift;
  switch (control & kX87PrecisionField) {
    case kX87Precision24:
      flags |= kPortablePrecision24;
      break;
    case kX87Precision53:
      flags |= kPortablePrecision53;
      break;
    case kX87Precision64:
      break;
    default:
      flags |= kPortablePrecisionField;
      break;  // the reserved code keeps its own pattern
  }
  if (control & kX87AffineInfinity) flags |= kPortableAffineInfinity;
  return flags;
}

uint16_t portableToControl(uint32_t flags, uint16_t old) {
  uint32_t control = old & ~(kX87ExceptionFlags | kX87RoundingField | kX87PrecisionField | kX87AffineInfinity);
  control |= exceptionsToX87(flags);
  control |= (flags << kRoundingShift) & kX87RoundingField;
  switch (flags & kPortablePrecisionField) {
    case kPortablePrecision24:
      control |= kX87Precision24;
      break;
    case kPortablePrecision53:
      control |= kX87Precision53;
      break;
    case 0:
      control |= kX87Precision64;
      break;
    default:
      control |= 0x0100;
      break;
  }
  if (flags & kPortableAffineInfinity) control |= kX87AffineInfinity;
  return static_cast<uint16_t>(control);
}

uint16_t storeControl() {
  uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

void loadControl(uint16_t control) { asm volatile("fldcw %0" : : "m"(control)); }

uint16_t storeStatus() {
  uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status;
}

void clearExceptions() { asm volatile("fnclex"); }

uint64_t bitsOf(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
constexpr uint64_t kExponentBits = 0x7FF0000000000000ull;
constexpr uint64_t kMantissaBits = 0x000FFFFFFFFFFFFFull;

constexpr size_t kFxsaveBytes = 512;
constexpr size_t kFxsaveMxcsrMaskOffset = 28;
constexpr uint32_t kMxcsrDenormalsAreZero = 0x40;

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

uint32_t ownzvksGetMxcsr(void) { return _mm_getcsr(); }
void ownzvksLoadMxcsr(uint32_t value) { _mm_setcsr(value); }

uint32_t ownzvksResetMxcsr(void) {
  const uint32_t old = _mm_getcsr();
  _mm_setcsr(kMxcsrDefault);
  return old;
}

uint32_t ownzvksSetMxcsr(uint32_t value, uint32_t mask) {
  const uint32_t old = _mm_getcsr();
  _mm_setcsr((old & ~mask) | (value & mask));
  return old;
}

uint32_t ownzvksSetMxcsrRounding(uint64_t value) {
  const uint32_t old = _mm_getcsr();
  if ((old & kMxcsrRoundingField) != value)
    _mm_setcsr((old & ~kMxcsrRoundingField) | static_cast<uint32_t>(value & kMxcsrDefinedBits));
  return old;
}

uint16_t ownzvksGetFpuControl(void) { return storeControl(); }
void ownzvksLoadFpuControl(uint16_t value) { loadControl(value); }

uint16_t ownzvksSetFpuControl(uint16_t value, uint16_t mask) {
  const uint16_t old = storeControl();
  loadControl(static_cast<uint16_t>((old & ~mask) | (value & mask)));
  return old;
}

void ownzvksUpdateFpuControl(uint16_t value, uint16_t mask) {
  const uint16_t old = storeControl();
  if ((old & mask) != value) loadControl(static_cast<uint16_t>((old & ~mask) | value));
}

uint16_t ownzvksGetFpuStatus(void) { return storeStatus(); }

uint16_t ownzvksGetAndClearFpuStatus(void) {
  const uint16_t status = storeStatus();
  clearExceptions();
  return status;
}

uint32_t ownzvksSetFpuControlFlags(uint32_t value, uint32_t mask) {
  const uint16_t old = storeControl();
  const uint32_t merged = (controlToPortable(old) & ~mask) | (value & mask);
  loadControl(portableToControl(merged, old));
  return merged;
}

uint32_t ownzvksGetFpuStatusFlags(void) { return exceptionsToPortable(storeStatus()); }

uint32_t ownzvksGetAndClearFpuStatusFlags(void) {
  const uint32_t flags = exceptionsToPortable(storeStatus());
  clearExceptions();
  return flags;
}

int ownzvksHasDaz(void) {
  alignas(16) uint8_t area[kFxsaveBytes];
  std::memset(area, 0, sizeof area);
  asm volatile("fxsave %0" : "+m"(area));
  uint32_t mxcsrMask;
  std::memcpy(&mxcsrMask, area + kFxsaveMxcsrMaskOffset, sizeof mxcsrMask);
  return mxcsrMask != 0 && (mxcsrMask & kMxcsrDenormalsAreZero) != 0;
}

int ownzvksIsNan(double x) {
  const uint64_t b = bitsOf(x);
  return (b & kExponentBits) == kExponentBits && (b & kMantissaBits) != 0;
}

int ownzvksIsFinite(double x) { return (bitsOf(x) & kExponentBits) != kExponentBits; }

}  // extern "C"
