// guarded.h: buffers at any byte offset, fenced by guard bytes that a test checks after every call.
//
// Primitives accept any address, so tests place their data at odd offsets. Such a pointer is never dereferenced
// here: values go in and out through memcpy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zvks_test {

inline constexpr size_t kGuardBytes = 64;
inline constexpr uint8_t kGuardPattern = 0xA5;

template <typename T>
class Guarded {
 public:
  // `count` elements starting `byteOffset` bytes past a 64-byte boundary, the rest of the buffer guard bytes.
  Guarded(size_t count, size_t byteOffset = 0) : count_(count), offset_(byteOffset) {
    bytes_.assign(kGuardBytes * 2 + kGuardBytes + count * sizeof(T), kGuardPattern);
    const auto base = reinterpret_cast<uintptr_t>(bytes_.data());
    start_ = static_cast<size_t>((kGuardBytes - base % kGuardBytes) % kGuardBytes) + kGuardBytes + offset_;
  }
  Guarded(const std::vector<T>& values, size_t byteOffset) : Guarded(values.size(), byteOffset) { assign(values); }

  T* data() { return reinterpret_cast<T*>(bytes_.data() + start_); }
  const T* data() const { return reinterpret_cast<const T*>(bytes_.data() + start_); }
  size_t size() const { return count_; }

  void assign(const std::vector<T>& values) {
    std::memcpy(bytes_.data() + start_, values.data(), values.size() * sizeof(T));
  }
  T at(size_t i) const {
    T v;
    std::memcpy(&v, bytes_.data() + start_ + i * sizeof(T), sizeof(T));
    return v;
  }
  std::vector<T> values() const {
    std::vector<T> out(count_);
    std::memcpy(out.data(), bytes_.data() + start_, count_ * sizeof(T));
    return out;
  }
  // Whether every byte outside the elements still holds the guard pattern.
  bool guardsIntact() const {
    for (size_t i = 0; i < bytes_.size(); ++i) {
      const bool inside = i >= start_ && i < start_ + count_ * sizeof(T);
      if (!inside && bytes_[i] != kGuardPattern) return false;
    }
    return true;
  }
  // Whether every byte of the elements holds the guard pattern, that is, nothing was written.
  bool untouched() const {
    for (size_t i = start_; i < start_ + count_ * sizeof(T); ++i)
      if (bytes_[i] != kGuardPattern) return false;
    return true;
  }

 private:
  size_t count_;
  size_t offset_;
  size_t start_ = 0;
  std::vector<uint8_t> bytes_;
};

// Lengths that cross the block sizes of 128-bit and 256-bit kernels and their unrolled loops.
inline std::vector<int> sweepLengths() {
  std::vector<int> lengths;
  for (int n = 1; n <= 40; ++n) lengths.push_back(n);
  for (int n : {63, 64, 65, 127, 128, 129, 255, 256, 257, 511, 512, 513, 1023, 1024, 1025, 2048, 4099})
    lengths.push_back(n);
  return lengths;
}

// Byte offsets from a 64-byte boundary: aligned, odd, and every element-aligned position within 16 and 32 bytes.
inline std::vector<size_t> sweepOffsets() { return {0, 1, 2, 3, 4, 6, 8, 12, 14, 16, 20, 24, 31}; }

}  // namespace zvks_test
