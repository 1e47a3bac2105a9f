// work_buffer.h: the scratch memory of a transform, taken from the caller or allocated for one call.
#pragma once

#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"
#include "core/allocator.h"

namespace ZVKS_NS {

inline constexpr size_t kWorkAlignment = 32;

// A caller's work buffer is used from its first 32-byte aligned address. Without one, `bytes` (the work size that
// the spec records, alignment room included) are allocated through this level's allocator and released when the
// guard goes, on every path. A failed allocation leaves data() null: the transform then returns
// zvksStsNoMemoryErr before it writes anything.
class WorkBuffer {
 public:
  WorkBuffer(void* given, int bytes)
      : owned_(given == nullptr ? ZVKS_VARIANT(zvksMalloc_8u)(bytes) : nullptr),
        data_(given != nullptr ? alignUp(static_cast<uint8_t*>(given), kWorkAlignment)
                               : static_cast<uint8_t*>(owned_)) {}
  ~WorkBuffer() {
    if (owned_ != nullptr) ZVKS_VARIANT(zvksFree)(owned_);
  }
  WorkBuffer(const WorkBuffer&) = delete;
  WorkBuffer& operator=(const WorkBuffer&) = delete;

  uint8_t* data() const { return data_; }
  template <typename T>
  T* as() const {
    return reinterpret_cast<T*>(data_);
  }

 private:
  void* owned_;
  uint8_t* data_;
};

}  // namespace ZVKS_NS
