// level_scope.h: runs the public entries at another processor level for the lifetime of a scope.
#pragma once

#include "core/level.h"

namespace zvks_test {

class LevelScope {
 public:
  explicit LevelScope(int level) : saved_(zvksCurrentCpuLevel) { zvksCurrentCpuLevel = level; }
  ~LevelScope() { zvksCurrentCpuLevel = saved_; }
  LevelScope(const LevelScope&) = delete;
  LevelScope& operator=(const LevelScope&) = delete;

 private:
  ZvksCpuLevel saved_;
};

}  // namespace zvks_test
