// memory.h: loads and stores at any address, and alignment.
//
// Callers may pass odd addresses, so a kernel never dereferences a wider type through a cast pointer: it goes
// through these, which compile to plain moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/variant.h"

namespace ZVKS_NS {

template <typename T>
inline T load(const void* p) {
  T value;
  std::memcpy(&value, p, sizeof(T));
  return value;
}

template <typename T>
inline void store(void* p, T value) {
  // NOLINTNEXTLINE(bugprone-sizeof-expression): T may be a pointer (store<Spec*>), whose size is what is stored.
  std::memcpy(p, &value, sizeof(T));
}

// The first address at or above p that is a multiple of `alignment` (a power of two).
template <typename T>
inline T* alignUp(T* p, size_t alignment) {
  // The step is added to the pointer rather than the address turned back into one, so the result stays a pointer
  // into p's object.
  const uintptr_t step = (0 - reinterpret_cast<uintptr_t>(p)) & (uintptr_t{alignment} - 1);
  using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + step);
}

constexpr size_t alignUp(size_t n, size_t alignment) { return (n + alignment - 1) & ~(alignment - 1); }

inline bool isAligned(const void* p, size_t alignment) {
  return (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0;
}

// Byte count of `count` elements of T, formed in size_t so that no length can wrap it.
template <typename T>
constexpr size_t bytesOf(int count) {
  return static_cast<size_t>(count) * sizeof(T);
}

}  // namespace ZVKS_NS
