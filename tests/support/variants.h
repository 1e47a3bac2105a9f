// variants.h: every processor variant of a function, for tests that meet all of them with one table of cases.
//
//   for (const auto& v : ZVKS_VARIANTS(zvksAdd_16s_Sfs)) {
//     if (!v.runnable) continue;                 // this processor lacks the level
//     SCOPED_TRACE(v.level);
//     EXPECT_EQ(v.fn(a, b, d, n, 0), zvksStsOk);
//   }
#pragma once

#include <array>
#include <string_view>

#include "common/variant.h"

namespace zvks_test {

// Whether this processor runs code of a level (base needs SSE3).
inline bool levelRunnable(const char* level) {
  const std::string_view l = level;
  if (l == "base") return __builtin_cpu_supports("sse3");
  if (l == "u8" || l == "n8") return __builtin_cpu_supports("ssse3");
  if (l == "y8") return __builtin_cpu_supports("sse4.1");
  if (l == "e9") return __builtin_cpu_supports("avx");
  return false;
}

template <typename F>
struct Variant {
  const char* level;
  F* fn;
  bool runnable;
};

template <typename F>
std::array<Variant<F>, 5> variants(F* base, F* u8, F* n8, F* y8, F* e9) {
  return {{{"base", base, levelRunnable("base")},
           {"u8", u8, levelRunnable("u8")},
           {"n8", n8, levelRunnable("n8")},
           {"y8", y8, levelRunnable("y8")},
           {"e9", e9, levelRunnable("e9")}}};
}

// The processor levels as dispatch slots, with whether each can run here.
struct Slot {
  int index;
  bool runnable;
};
inline std::array<Slot, 6> slots() {
  return {{{0, levelRunnable("base")},
           {1, levelRunnable("base")},
           {2, levelRunnable("n8")},
           {3, levelRunnable("n8")},
           {4, levelRunnable("y8")},
           {5, levelRunnable("e9")}}};
}

}  // namespace zvks_test

#define ZVKS_VARIANTS(name)                                                                                       \
  ::zvks_test::variants(&ZVKS_CAT(base_, name), &ZVKS_CAT(u8_, name), &ZVKS_CAT(n8_, name), &ZVKS_CAT(y8_, name), \
                        &ZVKS_CAT(e9_, name))
