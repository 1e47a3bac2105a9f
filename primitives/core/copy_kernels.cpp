// copy_kernels.cpp: the byte copy kernels of every level (compiled once per level).
//
// The levels differ in their short paths, in when they probe the cache and when they stream, and in whether they
// read each source block before streaming it, so that its loads find it in the cache. None handles overlapping
// ranges; a copy onto itself rewrites every byte with its own value.
#include <cstddef>
#include <cstdint>

#include "core/byte_runs.h"
#include "core/cache_descriptors.h"
#include "core/cache_size.h"
#include "core/memory_kernels.h"

namespace ZVKS_NS {
namespace {

constexpr size_t KiB = 1024;
// The probe runs from (base, y8, u8) or above (n8) these counts.
constexpr size_t kBaseProbeFromBytes = 0x80000;
constexpr size_t kN8ProbeAboveBytes = 0x20000;
constexpr size_t kY8ProbeFromBytes = 0x100000;
// Streaming copies that read ahead do so a block at a time, one byte per stride.
constexpr size_t kTouchedBlockBytes = 256 * KiB;
constexpr size_t kBaseTouchStride = 128;
constexpr size_t kY8TouchStride = 64;
// AVX level: from this length on, 64-byte blocks are written from the end backwards.
[[maybe_unused]] constexpr size_t kAvxBackwardsFromBytes = 16384;
// The streaming kernel streams only above this count.
constexpr size_t kStreamingAboveBytes = 0x100000;

// Reads one byte of every stride, forwards or from the end backwards, so that the block is in the cache.
void touch(const uint8_t* s, size_t n, size_t stride, bool backwards) {
  uint8_t sink = 0;
  if (backwards) {
    for (size_t i = n; i >= stride; i -= stride) sink ^= *static_cast<const volatile uint8_t*>(s + i - 1);
  } else {
    for (size_t i = 0; i < n; i += stride) sink ^= *static_cast<const volatile uint8_t*>(s + i);
  }
  asm volatile("" : : "r"(sink));
}

// Streams n bytes from a 16-byte aligned destination offset, reading each 256 KiB source block ahead.
void streamTouched(uint8_t* d, size_t off, size_t n, const SourceRun& run, size_t stride) {
  const size_t end = off + n;
  for (; end - off >= kTouchedBlockBytes; off += kTouchedBlockBytes) {
    touch(run.s + off, kTouchedBlockBytes, stride, false);
    for (size_t b = 0; b < kTouchedBlockBytes; b += 16) stream16(d, off + b, run.vec16(off + b));
  }
  touch(run.s + off, end - off, stride, true);
  streamBlocks16(d, off, end - off, run);
}

// Base: below 64 bytes, the last 8 bytes, 8-byte words backwards from the destination's last 8-byte boundary,
// then the first 8; below 8, byte by byte from the end.
void copyShortBase(uint8_t* d, size_t off, size_t n, const SourceRun& run) {
  if (n < 8) {
    for (size_t i = n; i-- > 0;) run.put<1>(d, off + i);
    return;
  }
  run.put<8>(d, off + n - 8);
  const size_t lastBoundary =
      ((reinterpret_cast<uintptr_t>(d + off + n)) & ~uintptr_t{7}) - reinterpret_cast<uintptr_t>(d + off);
  for (size_t at = lastBoundary; at > 8;) {
    at -= 8;
    run.put<8>(d, off + at);
  }
  run.put<8>(d, off);
}

[[maybe_unused]] void copyBase(const uint8_t* s, uint8_t* d, size_t n) {
  const SourceRun run{s};
  if (n < 64) return copyShortBase(d, 0, n, run);
  const bool destinationAligned = isAligned(d, 16);
  size_t off = 0;
  if (!destinationAligned) {
    run.put<16>(d, 0);
    off = 16 - (reinterpret_cast<uintptr_t>(d) & 15);
    if (n - off < 64) return copyShortBase(d, off, n - off, run);
  }
  const size_t rest = n - off;
  const bool sourceAligned = isAligned(s + off, 16);
  if (rest >= kBaseProbeFromBytes && (destinationAligned || !sourceAligned)) {
    const size_t perCoreBytes = probeCacheBytes(ProbeShare::perCore);
    if (perCoreBytes != 0 && rest >= perCoreBytes / 2) return streamTouched(d, off, rest, run, kBaseTouchStride);
  }
  putAlignedBlocks16(d, off, rest, run);
}

// n8: below 16 bytes, 8 and 4 bytes, then 1 to 3 from the end.
void copyShortN8(uint8_t* d, size_t off, size_t n, const SourceRun& run) {
  const size_t end = off + n;
  if (end - off >= 8) run.put<8>(d, off), off += 8;
  if (end - off >= 4) run.put<4>(d, off), off += 4;
  for (size_t i = end; i-- > off;) run.put<1>(d, i);
}

[[maybe_unused]] void copyN8(const uint8_t* s, uint8_t* d, size_t n) {
  const SourceRun run{s};
  if (n < 16) return copyShortN8(d, 0, n, run);
  const size_t off = putHeadTo16(d, 0, run);
  const size_t rest = n - off;
  if (rest > kN8ProbeAboveBytes) {
    const size_t cacheBytes = probeCacheBytes(ProbeShare::wholeCache);
    if (cacheBytes != 0 && rest > cacheBytes / 2) return streamBlocks16(d, off, rest, run);
  }
  putAlignedBlocks16(d, off, rest, run);
}

// y8, u8: below 64 bytes, 32, 16, 8 and 4 bytes, then 1 to 3 from the end.
void copyShortY8(uint8_t* d, size_t off, size_t n, const SourceRun& run) {
  const size_t end = off + n;
  if (end - off >= 32) run.put<16>(d, off), run.put<16>(d, off + 16), off += 32;
  if (end - off >= 16) run.put<16>(d, off), off += 16;
  if (end - off >= 8) run.put<8>(d, off), off += 8;
  if (end - off >= 4) run.put<4>(d, off), off += 4;
  for (size_t i = end; i-- > off;) run.put<1>(d, i);
}

// Whether an aligned copy runs from the end backwards: by the offsets of source and destination within their
// 4 KiB pages, so that loads and stores do not alias in the store buffer.
bool copiesBackwards(const uint8_t* s, const uint8_t* d) {
  constexpr intptr_t kPageMask = 4095;
  const intptr_t difference = (reinterpret_cast<intptr_t>(s) & kPageMask) - (reinterpret_cast<intptr_t>(d) & kPageMask);
  return difference == 0 || difference > 160 || (difference >= -3936 && difference <= -1);
}

void putAlignedBlocks16Backwards(uint8_t* d, size_t off, size_t n, const SourceRun& run) {
  const size_t whole = n & ~size_t{15};
  putShort(d, off + whole, n - whole, run);
  for (size_t at = whole; at > 0;) {
    at -= 16;
    storeAligned16(d, off + at, run.vec16(off + at));
  }
}

[[maybe_unused]] void copyY8(const uint8_t* s, uint8_t* d, size_t n) {
  const SourceRun run{s};
  if (n < 64) return copyShortY8(d, 0, n, run);
  const size_t off = putHeadTo16(d, 0, run);
  const size_t rest = n - off;
  if (rest >= kY8ProbeFromBytes) {
    const size_t cacheBytes = probeCacheBytes(ProbeShare::wholeCache);
    if (cacheBytes != 0 && rest >= cacheBytes / 2) return streamTouched(d, off, rest, run, kY8TouchStride);
  }
  if (isAligned(s + off, 16) && copiesBackwards(s + off, d + off))
    return putAlignedBlocks16Backwards(d, off, rest, run);
  putAlignedBlocks16(d, off, rest, run);
}

void copyPlain(const uint8_t* s, uint8_t* d, size_t n) {
  if constexpr (kLevel == Level::e9) {
#if defined(__AVX__)
    writeAvx(d, n, SourceRun{s}, kAvxBackwardsFromBytes);
#endif
  } else if constexpr (kLevel == Level::base) {
    copyBase(s, d, n);
  } else if constexpr (kLevel == Level::n8) {
    copyN8(s, d, n);
  } else {
    copyY8(s, d, n);
  }
}

// The streaming kernel streams more than 1 MiB when the library's cache query finds a smaller cache.
bool streams(size_t bytes) { return bytes > kStreamingAboveBytes && exceedsReportedCache(bytes); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

void* ZVKS_VARIANT(ownzvksCopy_8u)(const void* pSrc, void* pDst, size_t nBytes) {
  if (nBytes != 0) copyPlain(static_cast<const uint8_t*>(pSrc), static_cast<uint8_t*>(pDst), nBytes);
  return pDst;
}

void* ZVKS_VARIANT(ownzvksCopy_8u_nt)(const void* pSrc, void* pDst, size_t nBytes) {
  const auto* s = static_cast<const uint8_t*>(pSrc);
  auto* d = static_cast<uint8_t*>(pDst);
  if (streams(nBytes))
    streamFrom64(d, nBytes, SourceRun{s});
  else
    ZVKS_VARIANT(ownzvksCopy_8u)(s, d, nBytes);
  return pDst;
}

}  // extern "C"
