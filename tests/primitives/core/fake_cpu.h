// fake_cpu.h: a processor made of fabricated CPUID answers, and scopes that put it under the library's queries.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "core/cache_size.h"
#include "core/cpuid.h"

namespace zvks_test {

// Unlisted leaves answer zeros; every CPUID and XGETBV is counted.
class FakeCpu : public ZvksCpuidSource {
 public:
  using Regs = std::array<uint32_t, 4>;  // EAX, EBX, ECX, EDX

  explicit FakeCpu(const std::string& vendor = "GenuineZorva", uint32_t maxLeaf = 4) : ZvksCpuidSource{answer, xcr} {
    Regs leaf0{maxLeaf, 0, 0, 0};
    std::memcpy(&leaf0[1], vendor.data(), 4);
    std::memcpy(&leaf0[3], vendor.data() + 4, 4);
    std::memcpy(&leaf0[2], vendor.data() + 8, 4);
    set(0, leaf0);
  }

  // A copy answers the same, with its own counts.
  FakeCpu(const FakeCpu& other) : ZvksCpuidSource{answer, xcr}, leaves_(other.leaves_), xcr0_(other.xcr0_) {}
  FakeCpu& operator=(const FakeCpu&) = delete;

  FakeCpu& set(uint32_t leaf, Regs regs, uint32_t subLeaf = 0) {
    leaves_[{leaf, subLeaf}] = regs;
    return *this;
  }
  // Leaf 2 in one round (low byte of EAX 1), with these registers.
  FakeCpu& leaf2(uint32_t eaxHigh, uint32_t ebx, uint32_t ecx, uint32_t edx) {
    return set(2, {(eaxHigh << 8) | 1u, ebx, ecx, edx});
  }
  // One leaf-4 cache of ways x partitions x lineBytes x sets bytes.
  FakeCpu& leaf4Cache(uint32_t subLeaf, uint32_t type, uint32_t ways, uint32_t partitions, uint32_t lineBytes,
                      uint32_t sets, uint32_t coresMinusOne = 0) {
    return set(
        4, {type | (coresMinusOne << 26), ((ways - 1) << 22) | ((partitions - 1) << 12) | (lineBytes - 1), sets - 1, 0},
        subLeaf);
  }
  FakeCpu& xcr0(uint64_t value) {
    xcr0_ = value;
    return *this;
  }

  int cpuidCalls() const { return cpuidCalls_.load(); }
  int xgetbvCalls() const { return xgetbvCalls_.load(); }

 private:
  static void answer(const ZvksCpuidSource* self, uint32_t regs[4], int leaf, int subLeaf) {
    const auto* cpu = static_cast<const FakeCpu*>(self);
    ++cpu->cpuidCalls_;
    const auto it = cpu->leaves_.find({static_cast<uint32_t>(leaf), static_cast<uint32_t>(subLeaf)});
    const Regs r = it == cpu->leaves_.end() ? Regs{} : it->second;
    for (int i = 0; i < 4; ++i) regs[i] = r[i];
  }
  static uint64_t xcr(const ZvksCpuidSource* self, uint32_t) {
    const auto* cpu = static_cast<const FakeCpu*>(self);
    ++cpu->xgetbvCalls_;
    return cpu->xcr0_;
  }

  std::map<std::pair<uint32_t, uint32_t>, Regs> leaves_;
  uint64_t xcr0_ = 0;
  mutable std::atomic<int> cpuidCalls_{0};
  mutable std::atomic<int> xgetbvCalls_{0};
};

// The SSE2-level kernels probe this processor for the scope's lifetime.
class ProbeScope {
 public:
  explicit ProbeScope(const ZvksCpuidSource& cpu) : saved_(zvksProbeCpuid) { zvksProbeCpuid = &cpu; }
  ~ProbeScope() { zvksProbeCpuid = saved_; }
  ProbeScope(const ProbeScope&) = delete;
  ProbeScope& operator=(const ProbeScope&) = delete;

 private:
  const ZvksCpuidSource* saved_;
};

// The cache-size memo set to an answer (status 1: not yet asked) for the scope's lifetime.
class CacheMemoScope {
 public:
  explicit CacheMemoScope(int32_t status = 1, int32_t size = 0)
      : savedStatus_(zvksCacheStatus), savedSize_(zvksCacheSize) {
    zvksCacheStatus = status;
    zvksCacheSize = size;
  }
  ~CacheMemoScope() {
    zvksCacheStatus = savedStatus_;
    zvksCacheSize = savedSize_;
  }
  CacheMemoScope(const CacheMemoScope&) = delete;
  CacheMemoScope& operator=(const CacheMemoScope&) = delete;

 private:
  int32_t savedStatus_;
  int32_t savedSize_;
};

}  // namespace zvks_test
