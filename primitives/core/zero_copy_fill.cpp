// zero_copy_fill.cpp: the checked zero, copy and fill bodies (compiled once per level).
//
// A body checks, forms the byte count in size_t and hands the work to this level's kernel; the slot-5 bodies
// pick the streaming kernel for large buffers.
#include "core/zero_copy_fill.h"

#include "common/checks.h"
#include "common/memory.h"
#include "core/memory_kernels.h"

namespace ZVKS_NS {
namespace {

// Above these byte counts the slot-5 bodies call the streaming kernels, which test the cache size themselves.
constexpr size_t kZeroFillStreamingAboveBytes = 0x200000;
constexpr size_t kCopyStreamingAboveBytes = 0x100000;

// The level test is resolved at compile time, so other levels contain just the plain call. The
// comparison is strict: exactly 0x200000 bytes still takes the plain kernel.
void zeroBytes(void* pDst, size_t nBytes) {
  if constexpr (kLevel == Level::e9) {
    if (nBytes > kZeroFillStreamingAboveBytes) {
      ZVKS_VARIANT(ownzvksZero_8u_nt)(pDst, nBytes);
      return;
    }
  }
  ZVKS_VARIANT(ownzvksZero_8u)(pDst, nBytes);
}

// Same choice as zeroBytes, but with the lower copy limit: 0x180000 bytes would stream-dispatch
// here and not there.
void copyBytes(const void* pSrc, void* pDst, size_t nBytes) {
  if constexpr (kLevel == Level::e9) {
    if (nBytes > kCopyStreamingAboveBytes) {
      ZVKS_VARIANT(ownzvksCopy_8u_nt)(pSrc, pDst, nBytes);
      return;
    }
  }
  ZVKS_VARIANT(ownzvksCopy_8u)(pSrc, pDst, nBytes);
}

// The pointer test comes first, so a null pDst with len 0 reports the null pointer and not the
// length.
ZvksStatus zero(void* pDst, int len, size_t elementBytes) {
  if (const ZvksStatus s = checkPointers(pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  // len is at least 1 here, and the cast comes before the product: 0x7FFFFFFF elements of 4 bytes
  // give 0x1FFFFFFFC, which would overflow an int.
  zeroBytes(pDst, static_cast<size_t>(len) * elementBytes);
  return zvksStsOk;
}

// Identical pointers are accepted and pass both checks; partial overlap is not detected.
template <typename T>
ZvksStatus copy(const T* pSrc, T* pDst, int len) {
  if (const ZvksStatus s = checkPointers(pSrc, pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  copyBytes(pSrc, pDst, bytesOf<T>(len));
  return zvksStsOk;
}

// The limit is in bytes and n in elements, so 16-bit fills switch above 0x100000 elements.
void fillElements(int16_t value, int16_t* pDst, size_t n) {
  if constexpr (kLevel == Level::e9) {
    if (n * sizeof(int16_t) > kZeroFillStreamingAboveBytes) {
      ZVKS_VARIANT(ownzvksFill_16s_nt)(value, pDst, n);
      return;
    }
  }
  ZVKS_VARIANT(ownzvksFill_16s)(value, pDst, n);
}

// With 4-byte elements the same byte limit is passed above 0x80000 elements.
void fillElements(int32_t value, int32_t* pDst, size_t n) {
  if constexpr (kLevel == Level::e9) {
    if (n * sizeof(int32_t) > kZeroFillStreamingAboveBytes) {
      ZVKS_VARIANT(ownzvksFill_32s_nt)(value, pDst, n);
      return;
    }
  }
  ZVKS_VARIANT(ownzvksFill_32s)(value, pDst, n);
}

// T selects the fillElements overload, so it must match one of the two element widths above. The
// length check has to precede the cast, since a negative len would become a huge size_t.
template <typename T>
ZvksStatus fill(T value, T* pDst, int len) {
  if (const ZvksStatus s = checkPointers(pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  fillElements(value, pDst, static_cast<size_t>(len));
  return zvksStsOk;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

ZvksStatus ZVKS_VARIANT(zvksZero_8u)(uint8_t* pDst, int len) { return zero(pDst, len, sizeof(uint8_t)); }
ZvksStatus ZVKS_VARIANT(zvksZero_16s)(int16_t* pDst, int len) { return zero(pDst, len, sizeof(int16_t)); }
ZvksStatus ZVKS_VARIANT(zvksZero_32s)(int32_t* pDst, int len) { return zero(pDst, len, sizeof(int32_t)); }
// Runs the same body as zvksZero_32s, so a change to zero() reaches both.
ZvksStatus ZVKS_VARIANT(ownzvksFftZero_32s)(int32_t* pDst, int len) { return zero(pDst, len, sizeof(int32_t)); }

ZvksStatus ZVKS_VARIANT(zvksCopy_16s)(const int16_t* pSrc, int16_t* pDst, int len) { return copy(pSrc, pDst, len); }
ZvksStatus ZVKS_VARIANT(zvksCopy_32s)(const int32_t* pSrc, int32_t* pDst, int len) { return copy(pSrc, pDst, len); }

ZvksStatus ZVKS_VARIANT(zvksFill_16s)(int16_t value, int16_t* pDst, int len) { return fill(value, pDst, len); }
ZvksStatus ZVKS_VARIANT(zvksFill_32s)(int32_t value, int32_t* pDst, int len) { return fill(value, pDst, len); }

}  // extern "C"
