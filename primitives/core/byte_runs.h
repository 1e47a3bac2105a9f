// byte_runs.h: what the zero, copy and fill kernels write, and the store patterns they share.
//
// A kernel walks its destination once, choosing store widths from the length and the alignment; what each store
// writes comes from a byte run: zeros, a repeated element, or a source buffer. A run gives the bytes that belong
// at any offset from the destination's start, so every store, of any width and at any alignment, writes exactly
// the bytes of the result, and overlapping stores write the same bytes twice.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/memory.h"
#include "common/variant.h"
#include "core/cache_size.h"

namespace ZVKS_NS {

inline constexpr bool kAvx = kLevel == Level::e9;

// All zeros.
struct ZeroRun {
  static constexpr size_t kElementBytes = 1;
  template <size_t N>
  void put(uint8_t* d, size_t off) const {
    if constexpr (N == 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + off), _mm_setzero_si128());
    } else {
      uint8_t zeros[N] = {};
      std::memcpy(d + off, zeros, N);
    }
  }
  __m128i vec16(size_t) const { return _mm_setzero_si128(); }
#if defined(__AVX__)
  __m256i vec32(size_t) const { return _mm256_setzero_si256(); }
#endif
};

// One element of E bytes (a power of two up to 16) repeated; offset k holds byte k mod E of the element.
template <size_t E>
class RepeatedRun {
 public:
  static_assert(E == 1 || E == 2 || E == 4 || E == 8 || E == 16);
  static constexpr size_t kElementBytes = E;
  explicit RepeatedRun(const void* element) {
    for (size_t i = 0; i < sizeof bytes_; i += E) std::memcpy(bytes_ + i, element, E);
  }
  template <size_t N>
  void put(uint8_t* d, size_t off) const {
    std::memcpy(d + off, at(off), N);
  }
  __m128i vec16(size_t off) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at(off))); }
#if defined(__AVX__)
  __m256i vec32(size_t off) const { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at(off))); }
#endif

 private:
  const uint8_t* at(size_t off) const { return bytes_ + (off & (E - 1)); }
  alignas(32) uint8_t bytes_[64];
};

// The bytes of a source buffer, read at the same offsets.
struct SourceRun {
  static constexpr size_t kElementBytes = 1;
  const uint8_t* s;
  template <size_t N>
  void put(uint8_t* d, size_t off) const {
    if constexpr (N == 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + off), vec16(off));
    } else {
      std::memcpy(d + off, s + off, N);
    }
  }
  __m128i vec16(size_t off) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + off)); }
#if defined(__AVX__)
  __m256i vec32(size_t off) const { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + off)); }
#endif
};

inline bool isAlignedAt(const uint8_t* d, size_t off, size_t alignment) { return isAligned(d + off, alignment); }

inline void storeAligned16(uint8_t* d, size_t off, __m128i v) {
  _mm_store_si128(reinterpret_cast<__m128i*>(d + off), v);
}
inline void stream16(uint8_t* d, size_t off, __m128i v) { _mm_stream_si128(reinterpret_cast<__m128i*>(d + off), v); }
#if defined(__AVX__)
inline void storeUnaligned32(uint8_t* d, size_t off, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + off), v);
}
inline void storeAligned32(uint8_t* d, size_t off, __m256i v) {
  _mm256_store_si256(reinterpret_cast<__m256i*>(d + off), v);
}
inline void stream32(uint8_t* d, size_t off, __m256i v) { _mm256_stream_si256(reinterpret_cast<__m256i*>(d + off), v); }
#endif

// The store of one vector width: 16 bytes, or 32 at the AVX level.
template <typename Run>
inline void putVector(uint8_t* d, size_t off, const Run& run) {
#if defined(__AVX__)
  storeUnaligned32(d, off, run.vec32(off));
#else
  run.template put<16>(d, off);
#endif
}
inline constexpr size_t kVectorBytes = kAvx ? 32 : 16;

// Fewer than 16 bytes: two overlapping 8-byte or 4-byte stores, or single bytes.
template <typename Run>
inline void putShort(uint8_t* d, size_t off, size_t n, const Run& run) {
  if (n >= 8) {
    if (n > 8) run.template put<8>(d, off);
    run.template put<8>(d, off + n - 8);
  } else if (n >= 4) {
    run.template put<4>(d, off);
    run.template put<4>(d, off + n - 4);
  } else {
    for (size_t i = 0; i < n; ++i) run.template put<1>(d, off + i);
  }
}

// Fewer than 32 bytes by the bits of the count, largest first: 16, 8, 4, 2, 1.
template <typename Run>
inline size_t putByBits(uint8_t* d, size_t off, size_t n, const Run& run) {
  if (n & 16) run.template put<16>(d, off), off += 16;
  if (n & 8) run.template put<8>(d, off), off += 8;
  if (n & 4) run.template put<4>(d, off), off += 4;
  if (n & 2) run.template put<2>(d, off), off += 2;
  if (n & 1) run.template put<1>(d, off), off += 1;
  return off;
}

// The bytes from off up to the next multiple of 16 of the address, smallest stores first (1, 2, 4, 8), so that
// each store lands aligned to its width. Returns the new offset.
template <typename Run>
inline size_t putHeadTo16(uint8_t* d, size_t off, const Run& run) {
  const size_t head = (16 - (reinterpret_cast<uintptr_t>(d + off) & 15)) & 15;
  if (head & 1) run.template put<1>(d, off), off += 1;
  if (head & 2) run.template put<2>(d, off), off += 2;
  if (head & 4) run.template put<4>(d, off), off += 4;
  if (head & 8) run.template put<8>(d, off), off += 8;
  return off;
}

// From a 16-byte aligned offset: 64-byte blocks of aligned stores, up to three 16-byte stores, then the short
// tail.
template <typename Run>
inline void putAlignedBlocks16(uint8_t* d, size_t off, size_t n, const Run& run) {
  const size_t end = off + n;
  for (; end - off >= 64; off += 64) {
    storeAligned16(d, off, run.vec16(off));
    storeAligned16(d, off + 16, run.vec16(off + 16));
    storeAligned16(d, off + 32, run.vec16(off + 32));
    storeAligned16(d, off + 48, run.vec16(off + 48));
  }
  if (end - off >= 16) storeAligned16(d, off, run.vec16(off)), off += 16;
  if (end - off >= 16) storeAligned16(d, off, run.vec16(off)), off += 16;
  if (end - off >= 16) storeAligned16(d, off, run.vec16(off)), off += 16;
  putShort(d, off, end - off, run);
}

// From a 16-byte aligned offset: non-temporal 16-byte stores, a store fence, then the short tail.
template <typename Run>
inline void streamBlocks16(uint8_t* d, size_t off, size_t n, const Run& run) {
  const size_t end = off + n;
  for (; end - off >= 16; off += 16) stream16(d, off, run.vec16(off));
  _mm_sfence();
  putShort(d, off, end - off, run);
}

}  // namespace ZVKS_NS

namespace ZVKS_NS {

// Fewer than 256 bytes by the bits of the count: 128, 64 and 32 in vector stores, then 16, 8, 4, 2, 1.
template <typename Run>
inline size_t putByBitsWide(uint8_t* d, size_t off, size_t n, const Run& run) {
  for (size_t piece = 128; piece >= 32; piece /= 2) {
    if ((n & piece) == 0) continue;
    for (size_t v = 0; v < piece; v += kVectorBytes) putVector(d, off + v, run);
    off += piece;
  }
  return putByBits(d, off, n & 31, run);
}

// The streaming write of the kernels with the _nt suffix: the first 64 bytes unaligned, then 64-byte blocks of
// non-temporal vector stores from the destination's next 64-byte boundary, the tail by the bits of its length,
// and a store fence.
template <typename Run>
inline void streamFrom64(uint8_t* d, size_t n, const Run& run) {
  for (size_t v = 0; v < 64; v += kVectorBytes) putVector(d, v, run);
  size_t off = 64 - (reinterpret_cast<uintptr_t>(d) & 63);
  const size_t end = n;
  for (; end - off >= 64; off += 64) {
#if defined(__AVX__)
    stream32(d, off, run.vec32(off));
    stream32(d, off + 32, run.vec32(off + 32));
#else
    for (size_t v = 0; v < 64; v += 16) stream16(d, off + v, run.vec16(off + v));
#endif
  }
  putByBitsWide(d, off, end - off, run);
  _mm_sfence();
}

#if defined(__AVX__)
// The AVX-level write: below 256 bytes by the bits of the length; otherwise one unaligned 32-byte store brings
// the destination to 32-byte alignment, and from `backwardsFromBytes` on, 64-byte blocks are written from the end
// backwards (the unaligned last 64 bytes first), below it 256-byte blocks forwards and the rest by its bits.
template <typename Run>
inline void writeAvx(uint8_t* d, size_t n, const Run& run, size_t backwardsFromBytes) {
  if (n < 256) {
    putByBitsWide(d, 0, n, run);
    return;
  }
  storeUnaligned32(d, 0, run.vec32(0));
  size_t off = (32 - (reinterpret_cast<uintptr_t>(d) & 31)) & 31;
  const size_t rest = n - off;
  if (n >= backwardsFromBytes) {
    if (rest % 64 != 0) {
      storeUnaligned32(d, off + rest - 64, run.vec32(off + rest - 64));
      storeUnaligned32(d, off + rest - 32, run.vec32(off + rest - 32));
    }
    for (size_t block = rest / 64; block-- > 0;) {
      const size_t at = off + block * 64;
      storeAligned32(d, at + 32, run.vec32(at + 32));
      storeAligned32(d, at, run.vec32(at));
    }
    return;
  }
  const size_t end = n;
  for (; end - off >= 256; off += 256)
    for (size_t v = 0; v < 256; v += 32) storeAligned32(d, off + v, run.vec32(off + v));
  putByBitsWide(d, off, end - off, run);
}
#endif

// Whether ownzvksGetCacheSize finds a cache, and bytes exceed it.
inline bool exceedsReportedCache(size_t bytes) {
  int cacheBytes = 0;
  return ownzvksGetCacheSize(&cacheBytes) == zvksStsOk && cacheBytes > 0 && bytes > static_cast<size_t>(cacheBytes);
}

}  // namespace ZVKS_NS
