// memory_kernels.cpp: the byte kernels of zero, copy and fill (compiled once per level).
#include "core/memory_kernels.h"

#include <cstring>

#include "common/memory.h"

namespace ZVKS_NS {
namespace {

// Writes n copies of value back to back and returns the destination, as the by-reference kernels
// need. A count of 0 writes nothing.
template <typename T>
void* fillElements(const T& value, T* pDst, size_t n) {
  auto* d = reinterpret_cast<unsigned char*>(pDst);
  // Element i lands at byte offset i * sizeof(T), so three 32-bit elements go to offsets 0, 4 and
  // 8. Going through memcpy on a byte pointer keeps the store valid when pDst is not aligned for
  // T.
  for (size_t i = 0; i < n; ++i) std::memcpy(d + i * sizeof(T), &value, sizeof(T));
  return pDst;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

void* ZVKS_VARIANT(ownzvksZero_8u)(void* pDst, size_t nBytes) { return std::memset(pDst, 0, nBytes); }
void* ZVKS_VARIANT(ownzvksCopy_8u)(const void* pSrc, void* pDst, size_t nBytes) {
  // memcpy requires ranges that do not overlap, so an in-place call must skip it; partly
  // overlapping ranges remain the caller's responsibility.
  if (pSrc != pDst) std::memcpy(pDst, pSrc, nBytes);
  return pDst;
}
void* ZVKS_VARIANT(ownzvksFillByRef_16s)(const int16_t* pValue, int16_t* pDst, size_t n) {
  return fillElements(load<int16_t>(pValue), pDst, n);
}
void* ZVKS_VARIANT(ownzvksFillByRef_32s)(const int32_t* pValue, int32_t* pDst, size_t n) {
  return fillElements(load<int32_t>(pValue), pDst, n);
}
void* ZVKS_VARIANT(ownzvksFillByRef_64s)(const int64_t* pValue, int64_t* pDst, size_t n) {
  return fillElements(load<int64_t>(pValue), pDst, n);
}
void* ZVKS_VARIANT(ownzvksFillByRef_64fc)(const Zvks64fc* pValue, Zvks64fc* pDst, size_t n) {
  return fillElements(load<Zvks64fc>(pValue), pDst, n);
}
// One element is one byte here, so n already is the byte count.
void* ZVKS_VARIANT(ownzvksFill_8u)(uint8_t value, uint8_t* pDst, size_t n) { return std::memset(pDst, value, n); }
void* ZVKS_VARIANT(ownzvksFill_16s)(int16_t value, int16_t* pDst, size_t n) {
  // The address of the by-value parameter stays valid until the kernel returns.
  return ZVKS_VARIANT(ownzvksFillByRef_16s)(&value, pDst, n);
}
void* ZVKS_VARIANT(ownzvksFill_32s)(int32_t value, int32_t* pDst, size_t n) {
  return ZVKS_VARIANT(ownzvksFillByRef_32s)(&value, pDst, n);
}
// The _nt forms here forward to the plain kernels, so both names leave the same memory contents.
void* ZVKS_VARIANT(ownzvksZero_8u_nt)(void* pDst, size_t nBytes) { return ZVKS_VARIANT(ownzvksZero_8u)(pDst, nBytes); }
void* ZVKS_VARIANT(ownzvksCopy_8u_nt)(const void* pSrc, void* pDst, size_t nBytes) {
  return ZVKS_VARIANT(ownzvksCopy_8u)(pSrc, pDst, nBytes);
}
void* ZVKS_VARIANT(ownzvksFill_16s_nt)(int16_t value, int16_t* pDst, size_t n) {
  return ZVKS_VARIANT(ownzvksFill_16s)(value, pDst, n);
}
void* ZVKS_VARIANT(ownzvksFill_32s_nt)(int32_t value, int32_t* pDst, size_t n) {
  return ZVKS_VARIANT(ownzvksFill_32s)(value, pDst, n);
}

}  // extern "C"
