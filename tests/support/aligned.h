// aligned.h: arrays and pointers at chosen alignments, for kernels and specs that need 16- or 32-byte starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zvks_test {

// The first address at or above p that is a multiple of `alignment` (a power of two), as a pointer into p's array.
template <typename T>
T* alignedIn(T* p, size_t alignment) {
  const uintptr_t step = (0 - reinterpret_cast<uintptr_t>(p)) & (uintptr_t{alignment} - 1);
  return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(p) + step);
}

// `count` elements of T from a 32-byte boundary.
template <typename T>
struct Aligned {
  explicit Aligned(size_t count) : bytes(count * sizeof(T) + 64) {}
  T* data() { return reinterpret_cast<T*>(alignedIn(bytes.data(), 32)); }
  const T* data() const { return const_cast<Aligned*>(this)->data(); }
  std::vector<uint8_t> bytes;
};

}  // namespace zvks_test
