// Threshold kernels of integer, floating-point and complex vectors: each kernel against its rule, element by
// element and bit for bit, at every placement, into a second vector and in place.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "placements.h"
#include "stats/threshold_kernels.h"
#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;

// Comparing bytes tells -0.0 from 0.0, which == does not, and lets a NaN match an identical NaN,
// which == refuses. The sign and payload of a NaN count too. T must have no padding, as memcmp
// would read it.
template <typename T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One kernel as a call on (source, destination, length), and the rule that each element must follow.
template <typename T>
struct Subject {
  // An in-place kernel has no source argument, so its lambda ignores the first pointer and works
  // on the second.
  std::function<void(const T*, T*, int)> run;
  // Gives the expected result from the original element alone; no kernel here lets one element
  // affect another.
  std::function<T(T)> rule;
  // Makes sweep() stop before its two-vector half. There the destination does not hold the input,
  // so a kernel that reads the destination would have nothing to work on.
  bool inPlaceOnly = false;
};

// Serves as the size of the pools and as the limit in sweep(). After 65 the next entry of
// statsLengths() is 90, so the longest length run is 65.
constexpr int kLongest = 70;

// Runs a kernel in place first and then, unless it is in-place only, from one vector into another.
// A failed ASSERT returns from this function alone, so the loops of the calling test go on with
// the next case.
template <typename T>
void sweep(const Subject<T>& s, const std::vector<T>& pool) {
  for (int len : zvks_test::statsLengths()) {
    // Leaving the loop is right because statsLengths() is in ascending order: no later length
    // could fit.
    if (len > kLongest || static_cast<size_t>(len) > pool.size()) break;
    const std::vector<T> values(pool.begin(), pool.begin() + len);
    for (size_t offset : zvks_test::sweepOffsets()) {
      // The kernel overwrites this copy, so the expected results are worked out from values, which
      // it never sees.
      Guarded<T> data(values, offset);
      s.run(data.data(), data.data(), len);
      ASSERT_TRUE(data.guardsIntact()) << "in place, len " << len << " offset " << offset;
      for (int i = 0; i < len; ++i)
        ASSERT_TRUE(sameBits(data.at(i), s.rule(values[i]))) << "in place, len " << len << " at " << i;
      if (s.inPlaceOnly) continue;
      const Guarded<T> src(values, offset);
      // A different offset for the destination keeps the two vectors from being aligned alike:
      // source offset 0 gives 4, and 8 gives 12.
      Guarded<T> dst(len, (offset * 5 + 4) % 32);
      s.run(src.data(), dst.data(), len);
      ASSERT_TRUE(dst.guardsIntact()) << "len " << len << " offset " << offset;
      for (int i = 0; i < len; ++i)
        ASSERT_TRUE(sameBits(dst.at(i), s.rule(values[i]))) << "len " << len << " offset " << offset << " at " << i;
      // The in-place half cannot show a write to the source, so it is checked here, bit for bit
      // because the pools hold NaNs.
      for (int i = 0; i < len; ++i) ASSERT_TRUE(sameBits(src.at(i), values[i])) << "source written, len " << len;
    }
  }
}

// Floats that meet every comparison case: NaNs of both signs, signed zeros, infinities, a denormal, the levels.
template <typename T>
std::vector<T> floatPool(uint32_t seed) {
  const T nan = std::numeric_limits<T>::quiet_NaN();
  const T inf = std::numeric_limits<T>::infinity();
  const T specials[] = {nan,    -nan,    T(0),    -T(0),  inf,
                        -inf,   T(1.5),  T(-1.5), T(2.5), T(0.5),
                        T(-2),  T(2),    T(-1),   T(1),   std::numeric_limits<T>::denorm_min(),
                        T(100), T(-100), T(1e-3)};
  std::mt19937 gen(seed);
  std::uniform_real_distribution<T> any(-4, 4);
  std::vector<T> pool;
  // The 18 special values come first and in order, so any length from 18 up contains them all. The
  // rest of the pool mixes them with random values from -4 to 4, which moves them to other
  // positions.
  for (T x : specials) pool.push_back(x);
  while (pool.size() < kLongest) pool.push_back(gen() % 2 ? specials[gen() % std::size(specials)] : any(gen));
  return pool;
}

template <typename T>
std::vector<T> floatLevels() {
  // 1.5, -2, infinity and both zeros are also in floatPool(), so elements equal to the level do
  // occur. The two zeros compare equal but have different bits, and the NaN level tests
  // comparisons that are false for any element.
  return {T(1.5), T(0), -T(0), T(-2), std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::infinity()};
}

template <typename T>
std::vector<T> intPool(uint32_t seed) {
  std::vector<T> pool = zvks_test::boundaryValues<T>(kLongest, seed);
  std::mt19937 gen(seed);
  // Even positions get small values from -20 to 20, close to the levels 0, 7 and -7, while odd
  // positions keep their boundary values. Neighbouring elements thus tend to fall on different
  // sides of a level.
  for (size_t i = 0; i < pool.size(); i += 2) pool[i] = static_cast<T>(static_cast<int>(gen() % 41) - 20);
  return pool;
}

template <typename T>
std::vector<T> intLevels() {
  // The limits of the type are the levels that nothing can lie below or above, so one direction
  // must leave the whole vector alone. 100 lies outside the small values of intPool().
  return {0, 7, -7, 100, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}

template <typename T>
T lowerRule(T x, T level) {
  // The element survives only when it is strictly smaller; a NaN on either side, or equality,
  // gives the level. For x = -0.0 and level 0.0 the result is therefore 0.0, a difference that
  // sameBits() sees.
  if (std::isnan(x) || std::isnan(level)) return level;
  return x < level ? x : level;
}
template <typename T>
T raiseRule(T x, T level) {
  // Mirrors lowerRule() with the comparison turned round, and a NaN element again takes the level.
  // With level 1.5, -inf becomes 1.5 and inf stays.
  if (std::isnan(x) || std::isnan(level)) return level;
  return x > level ? x : level;
}

TEST(ThresholdKernels, ReplaceByLevelFollowsItsRule) {
  for (size_t k = 0; k < 5; ++k) {
    // The 64f table decides whether entry k runs in the other tables as well, so they must list
    // the levels in the same order.
    if (!ZVKS_VARIANTS(ownzvksThreshold_64f_Kernel)[k].runnable) continue;
    SCOPED_TRACE(ZVKS_VARIANTS(ownzvksThreshold_64f_Kernel)[k].level);
    for (const float level : floatLevels<float>()) {
      // Flag 2 is the value that separates the two precisions: the float kernels raise with it,
      // the double kernels lower.
      for (int flag : {0, 1, 2}) {
        // Single precision lowers for flag 1 alone, double precision for any nonzero flag.
        const auto rule = [=](float x) { return flag == 1 ? lowerRule(x, level) : raiseRule(x, level); };
        sweep<float>({[&](const float* s, float* d, int n) {
                        ZVKS_VARIANTS(ownzvksThreshold_32f_Kernel)[k].fn(&level, s, d, n, flag);
                      },
                      rule},
                     floatPool<float>(51));
        sweep<float>({[&](const float*, float* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdInplace_32f_Kernel)[k].fn(&level, d, n, flag);
                      },
                      rule, true},
                     floatPool<float>(52));
      }
    }
    for (const double level : floatLevels<double>()) {
      for (int flag : {0, 1, 2}) {
        // Any nonzero flag lowers here, so flags 1 and 2 must give the same results in double
        // precision.
        const auto rule = [=](double x) { return flag != 0 ? lowerRule(x, level) : raiseRule(x, level); };
        sweep<double>({[&](const double* s, double* d, int n) {
                         ZVKS_VARIANTS(ownzvksThreshold_64f_Kernel)[k].fn(&level, s, d, n, flag);
                       },
                       rule},
                      floatPool<double>(53));
        sweep<double>({[&](const double*, double* d, int n) {
                         ZVKS_VARIANTS(ownzvksThresholdInplace_64f_Kernel)[k].fn(&level, d, n, flag);
                       },
                       rule, true},
                      floatPool<double>(54));
      }
    }
    // Integers have no NaN and one zero, so equal elements need no rule: the level and the element
    // are the same bits. The direction is chosen by the kernel's name and not by a flag.
    for (const int32_t level : intLevels<int32_t>()) {
      const auto raise = [=](int32_t x) { return x < level ? level : x; };
      const auto lower = [=](int32_t x) { return x > level ? level : x; };
      const auto pool = intPool<int32_t>(55);
      sweep<int32_t>({[&](const int32_t* s, int32_t* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdBelow_32s_Kernel)[k].fn(s, d, n, level);
                      },
                      raise},
                     pool);
      sweep<int32_t>({[&](const int32_t*, int32_t* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdBelowInplace_32s_Kernel)[k].fn(d, n, level);
                      },
                      raise, true},
                     pool);
      sweep<int32_t>({[&](const int32_t* s, int32_t* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdAbove_32s_Kernel)[k].fn(s, d, n, level);
                      },
                      lower},
                     pool);
      sweep<int32_t>({[&](const int32_t*, int32_t* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdAboveInplace_32s_Kernel)[k].fn(d, n, level);
                      },
                      lower, true},
                     pool);
    }
  }
  // The Parts' cases: a NaN and an equal element take the level, and so does the level's own zero.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = INFINITY, level = 1.5f, zero = 0.0f;
  const std::vector<float> x = {0.5f, 1.5f, 2.5f, nan, inf, -inf};
  // The expected vectors hold no NaN, so comparing with == works. With flag 1 the level 1.5 caps
  // 2.5, inf and the NaN; with flag 0 it lifts 0.5, -inf and the NaN.
  std::vector<float> out(6);
  base_ownzvksThreshold_32f_Kernel(&level, x.data(), out.data(), 6, 1);
  EXPECT_EQ(out, (std::vector<float>{0.5f, 1.5f, 1.5f, 1.5f, 1.5f, -inf}));
  base_ownzvksThreshold_32f_Kernel(&level, x.data(), out.data(), 6, 0);
  EXPECT_EQ(out, (std::vector<float>{1.5f, 1.5f, 2.5f, 1.5f, inf, 1.5f}));
  const float minusZero = -0.0f;
  base_ownzvksThreshold_32f_Kernel(&zero, &minusZero, out.data(), 1, 1);
  // == would accept -0.0 here, so the bits are compared to prove that the level's zero was stored.
  EXPECT_TRUE(sameBits(out[0], 0.0f));
  std::vector<int32_t> v = {-5, 0, 7, INT32_MIN, INT32_MAX};
  base_ownzvksThresholdBelowInplace_32s_Kernel(v.data(), 5, 0);
  EXPECT_EQ(v, (std::vector<int32_t>{0, 0, 7, 0, INT32_MAX}));
}

TEST(ThresholdKernels, ReplaceByValueFollowsItsRule) {
  for (size_t k = 0; k < 5; ++k) {
    if (!ZVKS_VARIANTS(ownzvksThresholdBelowValue_64f_Kernel)[k].runnable) continue;
    SCOPED_TRACE(ZVKS_VARIANTS(ownzvksThresholdBelowValue_64f_Kernel)[k].level);
    // The argument serves only to carry the element type; its value is not used. One body thus
    // covers float and double, with the calls at the end choosing the type.
    const auto floats = [&](auto one) {
      using T = decltype(one);
      const T nan = std::numeric_limits<T>::quiet_NaN();
      const auto pool = floatPool<T>(56);
      for (const T level : floatLevels<T>()) {
        // Neither value can be checked with ==: -0.0 equals 0.0, and a NaN equals nothing. The bit
        // comparison in sweep() is what makes these cases count.
        for (const T value : {-T(0), nan}) {
          // The two rules treat NaN in opposite ways. Below replaces a NaN element, and under a
          // NaN level it replaces everything; above keeps a NaN element, and under a NaN level it
          // replaces nothing.
          const auto below = [=](T x) { return (std::isnan(x) || std::isnan(level) || x < level) ? value : x; };
          const auto above = [=](T x) { return (!std::isnan(x) && !std::isnan(level) && x > level) ? value : x; };
          // Crossed levels too: the below value wins where both hold.
          for (const T upper : {level + T(1), level - T(3)}) {
            // With level 1.5 the upper level is 2.5 or -1.5. In the crossed case 0.5 is below 1.5
            // and also above -1.5, and it must take the below value, not 9.
            const T upperValue = T(9);
            const auto both = [=](T x) {
              if (std::isnan(x) || std::isnan(level) || x < level) return value;
              return (!std::isnan(upper) && x > upper) ? upperValue : x;
            };
            // The branch must be settled at compile time: the float and double kernels take
            // different pointer types, so the branch for the other type would not compile.
            if constexpr (sizeof(T) == 4) {
              sweep<T>({[&](const T* s, T* d, int n) {
                          ZVKS_VARIANTS(ownzvksThresholdBelowAboveValue_32f_Kernel)
                          [k].fn(s, d, n, &level, &value, &upper, &upperValue);
                        },
                        both},
                       pool);
              sweep<T>({[&](const T*, T* d, int n) {
                          ZVKS_VARIANTS(ownzvksThresholdBelowAboveValueInplace_32f_Kernel)
                          [k].fn(d, n, &level, &value, &upper, &upperValue);
                        },
                        both, true},
                       pool);
            } else {
              sweep<T>({[&](const T* s, T* d, int n) {
                          ZVKS_VARIANTS(ownzvksThresholdBelowAboveValue_64f_Kernel)
                          [k].fn(s, d, n, &level, &value, &upper, &upperValue);
                        },
                        both},
                       pool);
              sweep<T>({[&](const T*, T* d, int n) {
                          ZVKS_VARIANTS(ownzvksThresholdBelowAboveValueInplace_64f_Kernel)
                          [k].fn(d, n, &level, &value, &upper, &upperValue);
                        },
                        both, true},
                       pool);
            }
          }
          // These kernels know no upper level, so they are swept outside the loop over it.
          if constexpr (sizeof(T) == 4) {
            sweep<T>({[&](const T* s, T* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdBelowValue_32f_Kernel)[k].fn(s, d, n, &level, &value);
                      },
                      below},
                     pool);
            sweep<T>({[&](const T* s, T* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdAboveValue_32f_Kernel)[k].fn(s, d, n, &level, &value);
                      },
                      above},
                     pool);
          } else {
            sweep<T>({[&](const T* s, T* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdBelowValue_64f_Kernel)[k].fn(s, d, n, &level, &value);
                      },
                      below},
                     pool);
            sweep<T>({[&](const T* s, T* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdAboveValue_64f_Kernel)[k].fn(s, d, n, &level, &value);
                      },
                      above},
                     pool);
            // The double kernels also have separate in-place forms, swept here. The two-vector
            // forms are run in place as well, since sweep() first passes one pointer for both
            // arguments.
            sweep<T>({[&](const T*, T* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdBelowValueInplace_64f_Kernel)[k].fn(d, n, &level, &value);
                      },
                      below, true},
                     pool);
            sweep<T>({[&](const T*, T* d, int n) {
                        ZVKS_VARIANTS(ownzvksThresholdAboveValueInplace_64f_Kernel)[k].fn(d, n, &level, &value);
                      },
                      above, true},
                     pool);
          }
        }
      }
    };
    floats(0.0f);
    floats(0.0);

    // Integers: strict comparisons, levels and values from the low 16 bits for 16-bit elements.
    for (const int level : {0, 5, -10, 65541, INT_MIN, INT_MAX}) {
      // 98304 is 65536 + 32768, so its low 16 bits read as -32768. The levels are cut in the same
      // way: 65541 becomes 5, INT_MIN becomes 0 and INT_MAX becomes -1. A 16-bit kernel that
      // compared with the full int would give other results.
      for (const int value : {-1, 98304}) {
        const auto l16 = static_cast<int16_t>(level), v16 = static_cast<int16_t>(value);
        const auto below = [=](int16_t x) { return x < l16 ? v16 : x; };
        const auto above = [=](int16_t x) { return x > l16 ? v16 : x; };
        const auto pool16 = intPool<int16_t>(57);
        sweep<int16_t>({[&](const int16_t* s, int16_t* d, int n) {
                          ZVKS_VARIANTS(ownzvksThresholdBelowValue_16s_Kernel)[k].fn(s, d, n, level, value);
                        },
                        below},
                       pool16);
        sweep<int16_t>({[&](const int16_t* s, int16_t* d, int n) {
                          ZVKS_VARIANTS(ownzvksThresholdAboveValue_16s_Kernel)[k].fn(s, d, n, level, value);
                        },
                        above},
                       pool16);
        // With level 0, the upper level -20 crosses it: an element of -5 takes the below value
        // although it is above -20, and each element from 0 up becomes 77, so none keeps its
        // value.
        for (const int upper : {10, -20}) {
          const auto u16 = static_cast<int16_t>(upper);
          const auto both16 = [=](int16_t x) { return x < l16 ? v16 : (x > u16 ? int16_t{77} : x); };
          sweep<int16_t>(
              {[&](const int16_t* s, int16_t* d, int n) {
                 ZVKS_VARIANTS(ownzvksThresholdBelowAboveValue_16s_Kernel)[k].fn(s, d, n, level, value, upper, 77);
               },
               both16},
              pool16);
          sweep<int16_t>(
              {[&](const int16_t*, int16_t* d, int n) {
                 ZVKS_VARIANTS(ownzvksThresholdBelowAboveValueInplace_16s_Kernel)[k].fn(d, n, level, value, upper, 77);
               },
               both16, true},
              pool16);
          // The 32-bit rule uses the full level and value, with no cut to 16 bits, so the same
          // arguments lead to other results than in both16.
          const auto both32 = [=](int32_t x) { return x < level ? value : (x > upper ? 77 : x); };
          const auto pool32 = intPool<int32_t>(58);
          sweep<int32_t>(
              {[&](const int32_t* s, int32_t* d, int n) {
                 ZVKS_VARIANTS(ownzvksThresholdBelowAboveValue_32s_Kernel)[k].fn(s, d, n, level, value, upper, 77);
               },
               both32},
              pool32);
          sweep<int32_t>(
              {[&](const int32_t*, int32_t* d, int n) {
                 ZVKS_VARIANTS(ownzvksThresholdBelowAboveValueInplace_32s_Kernel)[k].fn(d, n, level, value, upper, 77);
               },
               both32, true},
              pool32);
        }
      }
    }
  }
  // The Parts' cases.
  const float nan = std::numeric_limits<float>::quiet_NaN(), zero = 0, minusOne = -1, nine = 9;
  const std::vector<float> x = {-0.5f, 0, -0.0f, 2, nan};
  std::vector<float> out(5);
  // -0.5 is below zero and becomes -1, but -0.0 is not below 0.0 and must keep its sign bit. The
  // NaN counts as below and is replaced.
  base_ownzvksThresholdBelowValue_32f_Kernel(x.data(), out.data(), 5, &zero, &minusOne);
  EXPECT_EQ(out[0], -1.0f);
  EXPECT_TRUE(sameBits(out[2], -0.0f));
  EXPECT_EQ(out[4], -1.0f);
  // The NaN is kept this time, unlike in the call before, because the above rule needs a
  // comparison that holds.
  base_ownzvksThresholdAboveValue_32f_Kernel(x.data(), out.data(), 5, &zero, &nine);
  EXPECT_EQ(out[3], 9.0f);
  EXPECT_TRUE(std::isnan(out[4]));
  const double lo = -1, loValue = -100, hi = 1, hiValue = 100;
  const std::vector<double> y = {-2, -1, 0, 1, 2, std::nan("")};
  std::vector<double> got(6);
  // Elements equal to either level stay, as -1 and 1 show. The NaN takes the below value -100, so
  // the expected vector holds no NaN and == can compare it.
  base_ownzvksThresholdBelowAboveValue_64f_Kernel(y.data(), got.data(), 6, &lo, &loValue, &hi, &hiValue);
  EXPECT_EQ(got, (std::vector<double>{-100, -1, 0, 1, 100, -100}));
  const std::vector<int32_t> extremes = {INT32_MIN, INT32_MAX};
  std::vector<int32_t> got32(2);
  // The farthest 32-bit values must land on their own sides of the range. A comparison by wrapping
  // subtraction could fail here, as INT32_MIN - 10 wraps to a positive number.
  base_ownzvksThresholdBelowAboveValue_32s_Kernel(extremes.data(), got32.data(), 2, -10, -100, 10, 100);
  EXPECT_EQ(got32, (std::vector<int32_t>{-100, 100}));
}

TEST(ThresholdKernels, MagnitudeOfRealElementsFollowsItsRule) {
  for (size_t k = 0; k < 5; ++k) {
    if (!ZVKS_VARIANTS(ownzvksThresholdBelowMagnitude_16s_Kernel)[k].runnable) continue;
    SCOPED_TRACE(ZVKS_VARIANTS(ownzvksThresholdBelowMagnitude_16s_Kernel)[k].level);
    // limitFn and raiseFn map a level index to a kernel, so the same rules serve 16-bit and 32-bit
    // elements. The raising sweep uses seed + 1 to get a different pool.
    const auto integers = [&](auto one, auto limitFn, auto raiseFn, uint32_t seed) {
      using T = decltype(one);
      using W = int64_t;
      for (const T level : intLevels<T>()) {
        // The 64-bit copy lets the level be negated without overflow, even at the minimum of a
        // 32-bit type.
        const W l = level;
        // Limiting: min(x, L), then max with -L as the element type wraps it (the most negative level is its own).
        const T n = l == std::numeric_limits<T>::min() ? level : static_cast<T>(-l);
        // The order of the two steps matters for negative levels. With level -7, n is 7: the first
        // step gives at most -7, and the second then turns each element into 7. At the minimum of
        // the type, n is the level itself and each element becomes that minimum.
        const auto limit = [=](T x) {
          const T y = x < level ? x : level;
          return y > n ? y : n;
        };
        // Raising: magnitudes under a positive level take it with the element's sign; other levels change nothing.
        const auto raise = [=](T x) {
          if (l <= 0) return x;
          // Zero counts as positive, so with level 100 both 0 and 1 become 100, while -1 becomes
          // -100. The negative side is compared in 64 bits and never takes the magnitude of x,
          // which the minimum of the type does not have.
          if (x >= 0) return x < level ? level : x;
          return W{x} > -l ? static_cast<T>(-l) : x;
        };
        sweep<T>({[&](const T* s, T* d, int len) { limitFn(k)(s, d, len, level); }, limit}, intPool<T>(seed));
        sweep<T>({[&](const T* s, T* d, int len) { raiseFn(k)(s, d, len, level); }, raise}, intPool<T>(seed + 1));
      }
    };
    integers(
        int16_t{}, [](size_t i) { return ZVKS_VARIANTS(ownzvksThresholdAboveMagnitude_16s_Kernel)[i].fn; },
        [](size_t i) { return ZVKS_VARIANTS(ownzvksThresholdBelowMagnitude_16s_Kernel)[i].fn; }, 61);
    integers(
        int32_t{}, [](size_t i) { return ZVKS_VARIANTS(ownzvksThresholdAboveMagnitude_32s_Kernel)[i].fn; },
        [](size_t i) { return ZVKS_VARIANTS(ownzvksThresholdBelowMagnitude_32s_Kernel)[i].fn; }, 63);

    const auto floats = [&](auto one, auto limitFn, auto raiseFn) {
      using T = decltype(one);
      for (const T level : floatLevels<T>()) {
        // Subtracting from zero gives +0.0 for a level of either zero, whereas -level would give
        // -0.0 for a level of +0.0. The bit comparison in sweep() makes that difference matter.
        const T n = T(0) - level;
        const auto limit = [=](T x) {
          // A NaN element fails the ordered test and becomes the level, which the next step keeps
          // if it is positive. NaN therefore ends as +level whatever its own sign.
          const T y = (!std::isnan(x) && !std::isnan(level) && x < level) ? x : level;
          return (!std::isnan(y) && !std::isnan(n) && y > n) ? y : n;
        };
        const auto raise = [=](T x) {
          // Works on the magnitude and then puts the sign back from the sign bit, not from x < 0.
          // So -0.0 and a NaN with its sign bit set both become -level for a positive level. Under
          // a negative level each magnitude is larger, so numbers come back unchanged.
          const T m = std::fabs(x);
          const T larger = (!std::isnan(m) && !std::isnan(level) && m > level) ? m : level;
          return std::signbit(x) ? std::copysign(larger, T(-1)) : larger;
        };
        sweep<T>({[&](const T* s, T* d, int len) { limitFn(k)(s, d, len, &level); }, limit}, floatPool<T>(65));
        sweep<T>({[&](const T* s, T* d, int len) { raiseFn(k)(s, d, len, &level); }, raise}, floatPool<T>(66));
      }
    };
    floats(
        0.0f, [](size_t i) { return ZVKS_VARIANTS(ownzvksThresholdAboveMagnitude_32f_Kernel)[i].fn; },
        [](size_t i) { return ZVKS_VARIANTS(ownzvksThresholdBelowMagnitude_32f_Kernel)[i].fn; });
    floats(
        0.0, [](size_t i) { return ZVKS_VARIANTS(ownzvksThresholdAboveMagnitude_64f_Kernel)[i].fn; },
        [](size_t i) { return ZVKS_VARIANTS(ownzvksThresholdBelowMagnitude_64f_Kernel)[i].fn; });
  }
  // The Parts' cases.
  const double nan = std::nan(""), inf = INFINITY, level = 1.5;
  const std::vector<double> x = {-2, -1.5, 0.25, -0.0, 1.5, 3, nan, -inf};
  std::vector<double> out(8);
  // Both signs are limited to 1.5, and elements already at -1.5 or 1.5 stay. The NaN becomes +1.5
  // and -inf becomes -1.5.
  base_ownzvksThresholdAboveMagnitude_64f_Kernel(x.data(), out.data(), 8, &level);
  EXPECT_EQ(out, (std::vector<double>{-1.5, -1.5, 0.25, -0.0, 1.5, 1.5, 1.5, -1.5}));
  // The vector comparison treats -0.0 and 0.0 as equal, so the kept sign needs its own check.
  EXPECT_TRUE(std::signbit(out[3]));
  const std::vector<double> y = {0.5, -0.5, 0, -0.0, 2, -2, 1.5, -nan};
  // The signs of the zeros decide their results: 0 goes to 1.5 and -0.0 to -1.5. The NaN is
  // negated in the input and so comes out as -1.5.
  base_ownzvksThresholdBelowMagnitude_64f_Kernel(y.data(), out.data(), 8, &level);
  EXPECT_EQ(out, (std::vector<double>{1.5, -1.5, 1.5, -1.5, 2, -2, 1.5, -1.5}));
  const std::vector<int16_t> s = {0, 1, -1, -100, 100, 101, -32768, 32767};
  std::vector<int16_t> r(8);
  // -32768 must stay, although its magnitude does not fit in 16 bits: a wrapped absolute value
  // would still be -32768 and look smaller than 100.
  base_ownzvksThresholdBelowMagnitude_16s_Kernel(s.data(), r.data(), 8, 100);
  EXPECT_EQ(r, (std::vector<int16_t>{100, 100, -100, -100, 100, 101, -32768, 32767}));
  // No magnitude is under a negative level, so the vector must come through unchanged, 0 and
  // -32768 included.
  base_ownzvksThresholdBelowMagnitude_16s_Kernel(s.data(), r.data(), 8, -5);
  EXPECT_EQ(r, s);
  base_ownzvksThresholdAboveMagnitude_16s_Kernel(s.data(), r.data(), 8, 100);
  EXPECT_EQ(r, (std::vector<int16_t>{0, 1, -1, -100, 100, 100, -100, 100}));
  const std::vector<int32_t> t = {INT32_MIN, INT32_MAX, -7, 6};
  std::vector<int32_t> r32(4);
  // INT32_MIN is limited to -7 without its magnitude being representable, while -7 and 6 are
  // already within the level and stay.
  base_ownzvksThresholdAboveMagnitude_32s_Kernel(t.data(), r32.data(), 4, 7);
  EXPECT_EQ(r32, (std::vector<int32_t>{-7, 7, -7, 6}));
}

}  // namespace
