// Coverage for libFuzzer from the encoder and the primitives, which GCC compiles (they rely on its constant
// evaluation of the math functions, which clang lacks): GCC's -fsanitize-coverage=trace-pc calls a hook at every
// basic block, renamed to fuzzTracePc in the fuzzing build's copies of the libraries, and the hook counts each
// block in a section that libFuzzer reads as extra features. The float and double comparisons of trace-cmp are
// of no use to libFuzzer.
#include <cstddef>
#include <cstdint>

namespace {
constexpr size_t kCounters = size_t(1) << 16;  // blocks are hashed into this many counters
}

__attribute__((section("__libfuzzer_extra_counters"))) uint8_t gBlockCounters[kCounters];

extern "C" void fuzzTracePc() {
  const auto pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
  uint8_t& counter = gBlockCounters[(pc ^ pc >> 16) % kCounters];
  counter = uint8_t(counter + 1);
}

extern "C" void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" void __sanitizer_cov_trace_cmpd(double, double) {}
