// harness.h: one sweep that meets every variant of an element-wise function with its reference, over lengths,
// byte offsets, scale factors (or shift counts), constants and in-place use, inside guard bytes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"
#include "zvks.h"

namespace zvks_test {

inline constexpr std::array<const char*, 5> kLevels{"base", "u8", "n8", "y8", "e9"};

// Where the result goes: a separate array, over the second operand (in place), or over the first (in place by a
// constant, and the in-place shifts).
enum class Form { separate, overSecond, overFirst };

template <typename In, typename Out = In>
struct Case {
  using Call = std::function<ZvksStatus(size_t level, const In* x, const In* y, In c, Out* d, int len, int param)>;
  std::string name;
  Form form;
  Call call;
  std::function<Out(In x, In y, In c, int param)> reference;
  std::vector<int> params{0};
  std::vector<In> constants{In{}};
};

// The status of a kernel call, 0 for kernels that return nothing.
template <typename F, typename... A>
ZvksStatus statusOf(F* f, A... args) {
  if constexpr (std::is_void_v<std::invoke_result_t<F*, A...>>) {
    f(args...);
    return zvksStsOk;
  } else {
    return f(args...);
  }
}

// Test data: a quarter boundary values, a quarter powers of two and their neighbours (which meet the rounding
// ties of every scale), the rest uniform; for floating point, any bit pattern.
template <typename T>
std::vector<T> testValues(size_t count, uint32_t seed) {
  if constexpr (std::is_floating_point_v<T>) {
    std::mt19937_64 gen(seed);
    std::vector<T> values(count);
    for (auto& v : values) {
      const uint64_t bits = gen();
      std::memcpy(&v, &bits, sizeof v);
    }
    return values;
  } else {
    std::vector<T> values = boundaryValues<T>(count, seed);
    std::mt19937 gen(seed ^ 0x5eed);
    constexpr int kBits = 8 * sizeof(T) - (std::is_signed_v<T> ? 1 : 0);
    for (auto& v : values) {
      if (gen() % 3 != 0) continue;
      const int64_t power = int64_t{1} << (gen() % kBits);
      const int64_t near = power + static_cast<int64_t>(gen() % 3) - 1;
      const bool negative = std::is_signed_v<T> && gen() % 2 == 0;
      v = static_cast<T>(negative ? -near : near);
    }
    return values;
  }
}

template <typename T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct Placement {
  int len;
  size_t dstOffset;
  size_t srcOffset;
};

// Every length at an aligned destination, and up to 129 at an odd one; every offset at a few lengths around the
// block sizes.
inline std::vector<Placement> placements() {
  std::vector<Placement> all;
  for (int len : sweepLengths()) {
    all.push_back({len, 0, 0});
    if (len <= 129) all.push_back({len, 1, 6});
  }
  for (size_t offset : sweepOffsets())
    for (int len : {5, 17, 40, 129}) all.push_back({len, offset, (offset * 7 + 3) % 32});
  return all;
}

// Where a separate destination sits: in its own buffer, or on top of one of the sources.
enum class Alias { none, first, second };

template <typename In, typename Out>
class Sweep {
 public:
  explicit Sweep(const Case<In, Out>& c) : c_(c) {}

  void run() {
    size_t slice = 0;
    for (size_t level = 0; level < kLevels.size(); ++level) {
      // u8 is compiled from the same source with the same flag as n8, and no row of the family holds it.
      if (!levelRunnable(kLevels[level]) || std::string_view(kLevels[level]) == "u8") continue;
      for (int param : c_.params)
        for (In constant : c_.constants)
          for (const Placement& p : placements()) {
            slice = (slice + 997) % (kPool - static_cast<size_t>(p.len));
            once(level, param, constant, p, Alias::none, slice);
            if constexpr (std::is_same_v<In, Out>) {
              if (c_.form == Form::separate && p.len <= 40) {
                once(level, param, constant, p, Alias::first, slice);
                once(level, param, constant, p, Alias::second, slice);
              }
            }
            if (failures_ >= kMaxFailures) return;
          }
    }
  }

 private:
  static constexpr int kMaxFailures = 5;
  static constexpr size_t kPool = 16384;

  // The operands of one call: `len` values of each pool from `slice` on.
  void once(size_t level, int param, In constant, const Placement& p, Alias alias, size_t slice) {
    const std::vector<In> xs(xPool_.begin() + slice, xPool_.begin() + slice + p.len);
    const std::vector<In> ys(yPool_.begin() + slice, yPool_.begin() + slice + p.len);
    std::vector<Out> expected(p.len);
    for (int i = 0; i < p.len; ++i) expected[i] = c_.reference(xs[i], ys[i], constant, param);

    Guarded<In> x(xs, p.srcOffset);
    Guarded<In> y(ys, (p.srcOffset + 5) % 32);
    Guarded<Out> d(p.len, p.dstOffset);
    In* xp = x.data();
    In* yp = y.data();
    Out* dp = d.data();
    if constexpr (std::is_same_v<In, Out>) {
      if (c_.form == Form::overSecond) dp = yp;
      if (c_.form == Form::overFirst) dp = xp;
      if (alias == Alias::first) dp = xp;
      if (alias == Alias::second) dp = yp;
    }
    const ZvksStatus status = c_.call(level, xp, yp, constant, dp, p.len, param);

    const bool overX = static_cast<const void*>(dp) == xp;
    const bool overY = static_cast<const void*>(dp) == yp;
    const auto result = [&](int i) -> Out {
      Out v;
      std::memcpy(&v, reinterpret_cast<const char*>(dp) + i * sizeof(Out), sizeof v);
      return v;
    };
    const auto where = [&] {
      return c_.name + " " + kLevels[level] + " param " + std::to_string(param) + " constant " +
             std::to_string(constant) + " len " + std::to_string(p.len) + " dst offset " + std::to_string(p.dstOffset) +
             " alias " + std::to_string(static_cast<int>(alias));
    };
    bool ok = true;
    if (status != zvksStsOk) ok = false, ADD_FAILURE() << where() << ": status " << status;
    if (ok && !(x.guardsIntact() && y.guardsIntact() && d.guardsIntact()))
      ok = false, ADD_FAILURE() << where() << ": guard bytes written";
    for (int i = 0; i < p.len && ok; ++i) {
      if (!sameBits(result(i), expected[i])) {
        ADD_FAILURE() << where() << ": element " << i << " of (" << +xs[i] << ", " << +ys[i] << ") is " << +result(i)
                      << ", expected " << +expected[i];
        ok = false;
      }
    }
    if (ok && !overX && !sameBitsAll(x, xs)) ok = false, ADD_FAILURE() << where() << ": first source written";
    if (ok && !overY && !sameBitsAll(y, ys)) ok = false, ADD_FAILURE() << where() << ": second source written";
    if (!ok) ++failures_;
  }

  static bool sameBitsAll(const Guarded<In>& g, const std::vector<In>& values) {
    for (size_t i = 0; i < values.size(); ++i)
      if (!sameBits(g.at(i), values[i])) return false;
    return true;
  }

  const Case<In, Out>& c_;
  const std::vector<In> xPool_ = testValues<In>(kPool, 1);
  const std::vector<In> yPool_ = testValues<In>(kPool, 2);
  int failures_ = 0;
};

template <typename In, typename Out>
void sweep(const Case<In, Out>& c) {
  SCOPED_TRACE(c.name);
  Sweep<In, Out>(c).run();
}

}  // namespace zvks_test

// Adapters from each argument list to the harness's (x, y, c, d, len, param), for every variant of `name`.
#define ZVKS_ARITH_CALL(name, ...)                                                                          \
  [](size_t level, [[maybe_unused]] const auto* x, [[maybe_unused]] const auto* y, [[maybe_unused]] auto c, \
     [[maybe_unused]] auto* d, int len,                                                                     \
     [[maybe_unused]] int param) { return ::zvks_test::statusOf(ZVKS_VARIANTS(name)[level].fn, __VA_ARGS__); }
#define THREE_OPERAND(name) ZVKS_ARITH_CALL(name, x, y, d, len)
#define THREE_OPERAND_SFS(name) ZVKS_ARITH_CALL(name, x, y, d, len, param)
#define IN_PLACE_SFS(name) ZVKS_ARITH_CALL(name, x, d, len, param)
#define UNARY(name) ZVKS_ARITH_CALL(name, x, d, len)
#define BY_CONSTANT_SFS(name) ZVKS_ARITH_CALL(name, x, c, d, len, param)
#define BY_CONSTANT_IN_PLACE_SFS(name) ZVKS_ARITH_CALL(name, c, d, len, param)
#define SHIFT_IN_PLACE(name) ZVKS_ARITH_CALL(name, param, d, len)
#define SHIFT(name) ZVKS_ARITH_CALL(name, x, param, d, len)
