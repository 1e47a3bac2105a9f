// thread_count_scope.h: sets the library's thread count for the lifetime of a scope.
#pragma once

#include <cstdint>

#include "core/level.h"

namespace zvks_test {

class ThreadCountScope {
 public:
  explicit ThreadCountScope(int32_t threads) : saved_(zvksNumThreads) { zvksNumThreads = threads; }
  ~ThreadCountScope() { zvksNumThreads = saved_; }
  ThreadCountScope(const ThreadCountScope&) = delete;
  ThreadCountScope& operator=(const ThreadCountScope&) = delete;

 private:
  int32_t saved_;
};

}  // namespace zvks_test
