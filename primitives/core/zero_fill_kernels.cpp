// zero_fill_kernels.cpp: the zero and fill kernels of every level (compiled once per level).
//
// The SSE2-level kernels (base, u8, n8, y8) learn the cache size from their own inline probe; the AVX kernels
// write 32 bytes at a time and leave streaming to their _nt forms, which ask ownzvksGetCacheSize.
#include <cstddef>
#include <cstdint>

#include "core/byte_runs.h"
#include "core/cache_descriptors.h"
#include "core/cache_size.h"
#include "core/memory_kernels.h"

namespace ZVKS_NS {
namespace {

// SSE2 level: the probe runs above these counts.
constexpr size_t kZeroProbeAboveBytes = 0x80000;
// 0x80000 16-bit, 0x40000 32-bit, 0x20000 64-bit and 0x10000 128-bit elements.
constexpr size_t kFillProbeAboveBytes = 0x100000;
// AVX level: from this length on, 64-byte blocks are written from the end backwards.
[[maybe_unused]] constexpr size_t kAvxBackwardsFromBytes = 32768;
// The streaming kernels stream only above this count.
constexpr size_t kStreamingAboveBytes = 0x200000;

[[maybe_unused]] void zeroSse2(uint8_t* d, size_t n) {
  const ZeroRun run;
  if (n < 16) return putShort(d, 0, n, run);
  const size_t off = putHeadTo16(d, 0, run);
  const size_t rest = n - off;
  if (rest == 0) return;
  if (rest > kZeroProbeAboveBytes) {
    const size_t cacheBytes = probeCacheBytes(ProbeShare::wholeCache);
    if (cacheBytes != 0 && rest >= cacheBytes) return streamBlocks16(d, off, rest, run);
  }
  putAlignedBlocks16(d, off, rest, run);
}

// n elements of E bytes. An odd destination never streams; an even one streams when the bytes left after the
// alignment head exceed the cache.
template <size_t E>
void fillSse2(const void* element, uint8_t* d, size_t n) {
  const RepeatedRun<E> run(element);
  const size_t bytes = n * E;
  if (n > kFillProbeAboveBytes / E && isAligned(d, 2)) {
    const size_t off = putHeadTo16(d, 0, run);
    const size_t rest = bytes - off;
    const size_t cacheBytes = probeCacheBytes(ProbeShare::wholeCache);
    if (cacheBytes != 0 && rest > cacheBytes) return streamBlocks16(d, off, rest, run);
    return putAlignedBlocks16(d, off, rest, run);
  }
  if (bytes < 16) return putShort(d, 0, bytes, run);
  // One unaligned store covers the head; the blocks start at the next boundary.
  run.template put<16>(d, 0);
  const size_t off = 16 - (reinterpret_cast<uintptr_t>(d) & 15);
  putAlignedBlocks16(d, off, bytes - off, run);
}

// The plain kernel of this level for n bytes of a run.
void zeroPlain(uint8_t* d, size_t n) {
#if defined(__AVX__)
  writeAvx(d, n, ZeroRun{}, kAvxBackwardsFromBytes);
#else
  zeroSse2(d, n);
#endif
}

template <size_t E>
void fillPlain(const void* element, uint8_t* d, size_t n) {
#if defined(__AVX__)
  writeAvx(d, n * E, RepeatedRun<E>(element), kAvxBackwardsFromBytes);
#else
  fillSse2<E>(element, d, n);
#endif
}

// The streaming kernels stream more than 2 MiB when the library's cache query finds a smaller cache.
bool streams(size_t bytes) { return bytes > kStreamingAboveBytes && exceedsReportedCache(bytes); }

template <size_t E>
void fillStreaming(const void* element, uint8_t* d, size_t n) {
  if (isAligned(d, E) && streams(n * E)) return streamFrom64(d, n * E, RepeatedRun<E>(element));
  fillPlain<E>(element, d, n);
}

uint8_t* bytesAt(void* p) { return static_cast<uint8_t*>(p); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

void* ZVKS_VARIANT(ownzvksZero_8u)(void* pDst, size_t nBytes) {
  zeroPlain(bytesAt(pDst), nBytes);
  return pDst;
}

void* ZVKS_VARIANT(ownzvksZero_8u_nt)(void* pDst, size_t nBytes) {
  if (streams(nBytes))
    streamFrom64(bytesAt(pDst), nBytes, ZeroRun{});
  else
    zeroPlain(bytesAt(pDst), nBytes);
  return pDst;
}

void* ZVKS_VARIANT(ownzvksFillByRef_16s)(const int16_t* pValue, int16_t* pDst, size_t n) {
  fillSse2<2>(pValue, bytesAt(pDst), n);
  return pDst;
}
void* ZVKS_VARIANT(ownzvksFillByRef_32s)(const int32_t* pValue, int32_t* pDst, size_t n) {
  fillSse2<4>(pValue, bytesAt(pDst), n);
  return pDst;
}
void* ZVKS_VARIANT(ownzvksFillByRef_64s)(const int64_t* pValue, int64_t* pDst, size_t n) {
  fillSse2<8>(pValue, bytesAt(pDst), n);
  return pDst;
}
void* ZVKS_VARIANT(ownzvksFillByRef_64fc)(const Zvks64fc* pValue, Zvks64fc* pDst, size_t n) {
  fillSse2<16>(pValue, bytesAt(pDst), n);
  return pDst;
}

void* ZVKS_VARIANT(ownzvksFill_8u)(uint8_t value, uint8_t* pDst, size_t n) {
  fillPlain<1>(&value, pDst, n);
  return pDst;
}
// The SSE2 levels keep the value in a local word and fill from its address.
void* ZVKS_VARIANT(ownzvksFill_16s)(int16_t value, int16_t* pDst, size_t n) {
  if constexpr (!kAvx) return ZVKS_VARIANT(ownzvksFillByRef_16s)(&value, pDst, n);
  fillPlain<2>(&value, bytesAt(pDst), n);
  return pDst;
}
void* ZVKS_VARIANT(ownzvksFill_32s)(int32_t value, int32_t* pDst, size_t n) {
  if constexpr (!kAvx) return ZVKS_VARIANT(ownzvksFillByRef_32s)(&value, pDst, n);
  fillPlain<4>(&value, bytesAt(pDst), n);
  return pDst;
}
void* ZVKS_VARIANT(ownzvksFill_16s_nt)(int16_t value, int16_t* pDst, size_t n) {
  fillStreaming<2>(&value, bytesAt(pDst), n);
  return pDst;
}
void* ZVKS_VARIANT(ownzvksFill_32s_nt)(int32_t value, int32_t* pDst, size_t n) {
  fillStreaming<4>(&value, bytesAt(pDst), n);
  return pDst;
}

}  // extern "C"
