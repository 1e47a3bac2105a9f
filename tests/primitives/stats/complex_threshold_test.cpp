// Magnitude thresholds of complex vectors: scaling to the level's magnitude and replacement by a value.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Comparing bytes lets a NaN match itself and tells -0 from +0; operator== would do neither.
template <typename T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Runs kernel(src, dst, len) at every placement, into a second vector and in place, and checks every element
// against rule(element) bit for bit.
template <typename C, typename Kernel, typename Rule>
void sweep(const std::vector<C>& pool, Kernel kernel, Rule rule) {
  for (int len : zvks_test::statsLengths()) {
    // Stops at the first length above 40 or beyond the pool, so any lengths listed after it are
    // not run either.
    if (len > 40 || static_cast<size_t>(len) > pool.size()) break;
    const std::vector<C> values(pool.begin(), pool.begin() + len);
    for (size_t offset : {0, 4, 8, 12, 2}) {
      // The in-place run overwrites its input, so the expected results below are computed from
      // values, not from data.
      Guarded<C> data(values, offset);
      kernel(data.data(), data.data(), len);
      const Guarded<C> src(values, offset);
      // The destination gets a different offset from the source, so the two are not always placed
      // alike.
      Guarded<C> dst(len, (offset + 8) % 16);
      kernel(src.data(), dst.data(), len);
      // A fatal assertion leaves only this function; the calling test carries on with its next
      // level or flag.
      ASSERT_TRUE(data.guardsIntact() && dst.guardsIntact()) << len;
      for (int i = 0; i < len; ++i) {
        const C want = rule(values[i]);
        ASSERT_TRUE(sameBits(data.at(i), want)) << "in place, len " << len << " offset " << offset << " at " << i;
        ASSERT_TRUE(sameBits(dst.at(i), want)) << "len " << len << " offset " << offset << " at " << i;
      }
    }
  }
}

std::vector<Zvks16sc> pool16(uint32_t seed) {
  const std::vector<int16_t> wide = zvks_test::boundaryValues<int16_t>(80, seed);
  std::mt19937 gen(seed);
  // The sweep takes prefixes of the pool, so these fixed elements are the ones that the shortest
  // lengths see. They include zero, elements exactly at magnitude 5 and the largest possible
  // squared magnitude.
  std::vector<Zvks16sc> pool = {{0, 0}, {-32768, -32768}, {3, 4}, {0, 5}, {-6, 8}, {5, 0}, {-32768, 0}, {1, 1}};
  for (size_t i = 0; pool.size() < 40; i += 2) {
    if (gen() % 2) {
      pool.push_back({wide[i], wide[i + 1]});
    } else {
      // gen() is unsigned, so the subtraction wraps below zero and the cast to int16_t brings back
      // -7 to 7. Such small parts fall on both sides of level 5, which the wide values would
      // rarely do.
      pool.push_back({static_cast<int16_t>(gen() % 15 - 7), static_cast<int16_t>(gen() % 15 - 7)});
    }
  }
  return pool;
}

template <typename C, typename T>
std::vector<C> poolFloat(uint32_t seed) {
  const T nan = std::numeric_limits<T>::quiet_NaN();
  // Holds zeros of both signs, a NaN in either part, and elements lying exactly on the levels used
  // below, such as (3, 4) for 5 and (2, 0) for 2.
  std::vector<C> pool = {{0, 0}, {-T(0), T(0)}, {3, 4},   {0, 5}, {6, 8},
                         {2, 0}, {nan, 0},      {0, nan}, {1, 1}, {2, T(0.5)}};
  std::mt19937 gen(seed);
  std::uniform_real_distribution<T> any(-9, 9);
  while (pool.size() < 40) pool.push_back({any(gen), any(gen)});
  return pool;
}

// The scaled part: |p| * sqrt(L2 / S), plus the offset that rounds down (lowering) or up (raising), truncated
// and held at 32767.
int16_t scaledPart(int16_t p, long long l2, long long s, bool lower) {
  if (p == 0) return 0;
  // The raising offset stays just under 1, so an exact result is not pushed up: (3, 0) to level 5
  // gives 5.99..., truncated to 5, while (1, 1) gives 3.54 + 0.99... and becomes 4. When lowering,
  // (7, 7) gives 3.54 and becomes 3.
  const double offset = lower ? 1.25e-11 : 0.9999999999582077;
  double v = std::trunc(std::abs(static_cast<double>(p)) * std::sqrt(static_cast<double>(l2) / s) + offset);
  // Clamped before the sign returns, so a scaled negative part stops at -32767, not -32768.
  if (v > 32767) v = 32767;
  return static_cast<int16_t>(p < 0 ? -v : v);
}

TEST(ComplexThreshold, SixteenBitElementsScaleToTheLevel) {
  for (const auto& v : ZVKS_VARIANTS(ownzvksThreshold_16sc_Kernel)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (int level : {5, 100, -7, -32768, 0, 32767, 65541}) {
      for (int flag : {0, 1, 3}) {
        // The level counts only through its low 16 bits: 65541 acts as 5. Any nonzero flag lowers
        // here.
        const long long l = static_cast<int16_t>(level), l2 = l * l;
        const bool lower = flag != 0;
        sweep(
            pool16(71), [&](const Zvks16sc* s, Zvks16sc* d, int n) { v.fn(level, s, d, n, flag); },
            [&](Zvks16sc x) {
              // Needs more than 32 signed bits: (-32768, -32768) has the squared magnitude 2^31.
              const long long s = 1LL * x.re * x.re + 1LL * x.im * x.im;
              if (lower ? s <= l2 : s >= l2) return x;
              // Reached only when raising, since 0 never exceeds l2. Zero has no direction to
              // keep, so the real part takes the level with its sign: -7 gives (-7, 0).
              if (s == 0) return Zvks16sc{static_cast<int16_t>(l), 0};
              return Zvks16sc{scaledPart(x.re, l2, s, lower), scaledPart(x.im, l2, s, lower)};
            });
      }
    }
  }
  struct Case {
    int level, flag;
    Zvks16sc in, out;
  };
  // Level -32768 shows both paths of raising: (1, 0) is scaled to 32768 and clamped to 32767,
  // while (0, 0) receives the level itself, -32768.
  const Case cases[] = {
      {5, 1, {6, 8}, {3, 4}},           {5, 1, {-6, 8}, {-3, 4}},         {5, 1, {7, 7}, {3, 3}},
      {5, 1, {3, 4}, {3, 4}},           {5, 1, {0, 5}, {0, 5}},           {100, 1, {-32768, -32768}, {-70, -70}},
      {5, 0, {3, 0}, {5, 0}},           {5, 0, {1, 1}, {4, 4}},           {5, 0, {-1, -1}, {-4, -4}},
      {5, 0, {0, 0}, {5, 0}},           {-7, 0, {0, 0}, {-7, 0}},         {-32768, 0, {1, 0}, {32767, 0}},
      {-32768, 0, {0, 0}, {-32768, 0}}, {0, 1, {-32768, -32768}, {0, 0}}, {0, 0, {-32768, -32768}, {-32768, -32768}},
  };
  for (const Case& c : cases) {
    Zvks16sc out{};
    base_ownzvksThreshold_16sc_Kernel(c.level, &c.in, &out, 1, c.flag);
    EXPECT_EQ(out.re, c.out.re) << c.level << " (" << c.in.re << ", " << c.in.im << ")";
    EXPECT_EQ(out.im, c.out.im) << c.level << " (" << c.in.re << ", " << c.in.im << ")";
  }
}

TEST(ComplexThreshold, DoubleElementsScaleToTheLevelAndNaNsStay) {
  for (const auto& v : ZVKS_VARIANTS(ownzvksThreshold_64fc_Kernel)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (double level : {5.0, -3.0, 0.0, std::nan("")}) {
      for (int flag : {0, 1}) {
        const double l2 = level * level;
        sweep(
            poolFloat<Zvks64fc, double>(72),
            [&](const Zvks64fc* s, Zvks64fc* d, int n) { v.fn(&level, s, d, n, flag); },
            [&](Zvks64fc x) {
              const double s = x.re * x.re + x.im * x.im;
              // The NaN tests must come first: every ordered comparison with NaN is false, so such
              // an element would otherwise go on to be scaled instead of staying as it is.
              if (std::isnan(s) || std::isnan(l2) || (flag ? s <= l2 : s >= l2)) return x;
              // Dividing by s would give infinity here. The real part takes the signed level, and
              // the imaginary zero is kept as it was, with its sign.
              if (s == 0) return Zvks64fc{level, x.im};
              // The results are compared bit for bit, so the order of operations matters: divide,
              // take the root, then multiply each part. Another algebraically equal form could
              // round differently.
              const double f = std::sqrt(l2 / s);
              return Zvks64fc{x.re * f, x.im * f};
            });
      }
    }
  }
  const double five = 5;
  const Zvks64fc in[] = {{6, 8}, {0, 0}, {0, 1}};
  Zvks64fc out[3];
  // Only one element is processed by this call; the next one runs over all three and raises (0, 0)
  // to (5, 0) and (0, 1) to (0, 5).
  base_ownzvksThreshold_64fc_Kernel(&five, in, out, 1, 1);
  EXPECT_EQ(out[0].re, 3.0);
  EXPECT_EQ(out[0].im, 4.0);
  base_ownzvksThreshold_64fc_Kernel(&five, in, out, 3, 0);
  EXPECT_EQ(out[1].re, 5.0);
  EXPECT_EQ(out[2].im, 5.0);
}

TEST(ComplexThreshold, ReplaceByValueOnTheMagnitude) {
  // An index is used because several kernel tables are read side by side; the runnable flag of the
  // first one decides for all of them.
  for (size_t k = 0; k < 5; ++k) {
    if (!ZVKS_VARIANTS(ownzvksThresholdBelowValue_16sc_Kernel)[k].runnable) continue;
    SCOPED_TRACE(ZVKS_VARIANTS(ownzvksThresholdBelowValue_16sc_Kernel)[k].level);
    const Zvks16sc value{1, 2};
    for (int level : {5, 0, -32768, 32767, 65541}) {
      const long long l = static_cast<int16_t>(level), l2 = l * l;
      const auto s = [](Zvks16sc x) { return 1LL * x.re * x.re + 1LL * x.im * x.im; };
      // Both directions compare strictly, so an element exactly on the level, such as (3, 4) at 5,
      // survives either kernel.
      sweep(
          pool16(73),
          [&](const Zvks16sc* a, Zvks16sc* d, int n) {
            ZVKS_VARIANTS(ownzvksThresholdBelowValue_16sc_Kernel)[k].fn(a, d, n, level, &value);
          },
          [&](Zvks16sc x) { return s(x) < l2 ? value : x; });
      sweep(
          pool16(74),
          [&](const Zvks16sc* a, Zvks16sc* d, int n) {
            ZVKS_VARIANTS(ownzvksThresholdAboveValue_16sc_Kernel)[k].fn(a, d, n, level, &value);
          },
          [&](Zvks16sc x) { return s(x) > l2 ? value : x; });
    }
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    // The negative zero makes the bitwise comparison check that the replacement is copied with its
    // sign.
    const Zvks32fc valueF{7, -0.0f};
    for (float level : {2.0f, 0.0f, -3.0f, nanF}) {
      const float l2 = level * level;
      // A NaN in the element or the level means no replacement here, so a NaN level leaves the
      // whole vector unchanged.
      const auto below = [&](Zvks32fc x) {
        const float s = x.re * x.re + x.im * x.im;
        return (!std::isnan(s) && !std::isnan(l2) && s < l2) ? valueF : x;
      };
      // The opposite of the rule for below: an element stays only if it is known to be within the
      // level. NaN elements are replaced, and a NaN level replaces everything.
      const auto above = [&](Zvks32fc x) {
        const float s = x.re * x.re + x.im * x.im;
        return (!std::isnan(s) && !std::isnan(l2) && s <= l2) ? x : valueF;
      };
      const auto pool = poolFloat<Zvks32fc, float>(75);
      sweep(
          pool,
          [&](const Zvks32fc* a, Zvks32fc* d, int n) {
            ZVKS_VARIANTS(ownzvksThresholdBelowValue_32fc_Kernel)[k].fn(a, d, n, &level, &valueF);
          },
          below);
      sweep(
          pool,
          [&](const Zvks32fc* a, Zvks32fc* d, int n) {
            ZVKS_VARIANTS(ownzvksThresholdAboveValue_32fc_Kernel)[k].fn(a, d, n, &level, &valueF);
          },
          above);
    }
    const Zvks64fc valueD{7, std::nan("")};
    for (double level : {2.0, 0.0, -3.0, std::nan("")}) {
      const double l2 = level * level;
      const auto below = [&](Zvks64fc x) {
        const double s = x.re * x.re + x.im * x.im;
        return (!std::isnan(s) && !std::isnan(l2) && s < l2) ? valueD : x;
      };
      const auto above = [&](Zvks64fc x) {
        const double s = x.re * x.re + x.im * x.im;
        return (!std::isnan(s) && !std::isnan(l2) && s <= l2) ? x : valueD;
      };
      const auto pool = poolFloat<Zvks64fc, double>(76);
      const auto& kernels = k;
      sweep(
          pool,
          [&](const Zvks64fc* a, Zvks64fc* d, int n) {
            // The sweep passes the same pointer twice for its in-place run, and that run goes to
            // the separate in-place kernel.
            if (a == d) {
              ZVKS_VARIANTS(ownzvksThresholdBelowValueInplace_64fc_Kernel)[kernels].fn(d, n, &level, &valueD);
            } else {
              ZVKS_VARIANTS(ownzvksThresholdBelowValue_64fc_Kernel)[kernels].fn(a, d, n, &level, &valueD);
            }
          },
          below);
      sweep(
          pool,
          [&](const Zvks64fc* a, Zvks64fc* d, int n) {
            if (a == d) {
              ZVKS_VARIANTS(ownzvksThresholdAboveValueInplace_64fc_Kernel)[kernels].fn(d, n, &level, &valueD);
            } else {
              ZVKS_VARIANTS(ownzvksThresholdAboveValue_64fc_Kernel)[kernels].fn(a, d, n, &level, &valueD);
            }
          },
          above);
    }
  }
  // The Parts' cases.
  const Zvks16sc value{1, 2};
  const Zvks16sc in[] = {{3, 4}, {5, 0}, {3, 2}, {0, 0}, {3, 5}, {-32768, 1}, {-32768, -32768}, {-32768, 0}};
  Zvks16sc out[8];
  base_ownzvksThresholdBelowValue_16sc_Kernel(in, out, 4, 5, &value);
  EXPECT_TRUE(sameBits(out[0], in[0]) && sameBits(out[1], in[1]));
  EXPECT_TRUE(sameBits(out[2], value) && sameBits(out[3], value));
  base_ownzvksThresholdAboveValue_16sc_Kernel(in, out, 5, 5, &value);
  EXPECT_TRUE(sameBits(out[0], in[0]) && sameBits(out[4], value));
  // The level squares to 2^30. (-32768, 1) exceeds it by one and is replaced, while (-32768, 0)
  // equals it and stays.
  base_ownzvksThresholdAboveValue_16sc_Kernel(in + 5, out, 3, -32768, &value);
  EXPECT_TRUE(sameBits(out[0], value) && sameBits(out[1], value) && sameBits(out[2], in[7]));
}

// The single-precision kernels scale through an estimate: within about 2^-21 of the level's magnitude, keeping
// the direction; elements that do not cross the level stay exactly, and in place they are not written.
TEST(ComplexThreshold, SinglePrecisionScalesWithinTheEstimate) {
  constexpr double kTolerance = 1.0 / (1 << 19);
  std::mt19937 gen(77);
  std::uniform_real_distribution<float> any(-9, 9);
  std::vector<Zvks32fc> pool = {{0, 0}, {6, 8}, {3, 4}, {0, 5}, {0, 1}, {-0.0f, 0}};
  while (pool.size() < 40) pool.push_back({any(gen), any(gen)});
  for (size_t k = 0; k < 5; ++k) {
    if (!ZVKS_VARIANTS(ownzvksThreshold_32fc_Kernel)[k].runnable) continue;
    SCOPED_TRACE(ZVKS_VARIANTS(ownzvksThreshold_32fc_Kernel)[k].level);
    for (float level : {5.0f, -5.0f, 2.5f, 0.0f}) {
      for (int flag : {1, 0, 2}) {
        const double magnitude = std::fabs(level);
        // Only flag 1 lowers in these kernels; 2 raises just as 0 does, unlike the 16-bit ones,
        // where any nonzero flag lowers.
        const bool lower = flag == 1;
        for (int len : {1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 40}) {
          const std::vector<Zvks32fc> values(pool.begin(), pool.begin() + len);
          for (size_t offset : {0, 8, 4}) {
            const Guarded<Zvks32fc> src(values, offset);
            Guarded<Zvks32fc> dst(len, 16 - offset % 16), data(values, offset);
            ZVKS_VARIANTS(ownzvksThreshold_32fc_Kernel)[k].fn(&level, src.data(), dst.data(), len, flag);
            ZVKS_VARIANTS(ownzvksThresholdInplace_32fc_Kernel)[k].fn(&level, data.data(), len, flag);
            ASSERT_TRUE(dst.guardsIntact() && data.guardsIntact());
            for (int i = 0; i < len; ++i) {
              const Zvks32fc x = values[i];
              // Computed in float, like the kernels' element type, because the choice between
              // unchanged and scaled depends on this rounded value.
              const float s = x.re * x.re + x.im * x.im, l2 = level * level;
              const bool crosses = lower ? l2 < s : s < l2;
              for (const Zvks32fc y : {dst.at(i), data.at(i)}) {
                if (!crosses) {
                  ASSERT_TRUE(sameBits(y, x)) << len << " at " << i;
                } else if (s == 0) {
                  // The zero element takes the absolute level, so -5 gives 5 here, where the
                  // 16-bit and double kernels keep the sign.
                  ASSERT_TRUE(sameBits(y, Zvks32fc{static_cast<float>(magnitude), x.im})) << len << " at " << i;
                } else {
                  const double r = std::hypot(static_cast<double>(y.re), static_cast<double>(y.im));
                  // The tolerance is relative, so lowering to level 0 demands a magnitude of
                  // exactly 0.
                  ASSERT_NEAR(r, magnitude, magnitude * kTolerance) << len << " at " << i;
                  // The same direction: a positive multiple of the element.
                  ASSERT_NEAR(static_cast<double>(y.re) * x.im, static_cast<double>(y.im) * x.re, 1e-4) << i;
                  // The cross product above is also zero for the opposite direction, so the sign
                  // of the dot product is what rules out a flipped element.
                  ASSERT_GE(static_cast<double>(y.re) * x.re + static_cast<double>(y.im) * x.im, 0.0) << i;
                }
              }
            }
          }
        }
      }
    }
  }
  const float five = 5;
  const Zvks32fc in[] = {{6, 8}, {3, 4}, {0, 5}, {1, 1}};
  Zvks32fc out[4];
  // Only (6, 8) lies beyond the level and goes through the estimate. (3, 4) and (0, 5) lie exactly
  // on it and (1, 1) inside, so those three must come out bit for bit.
  base_ownzvksThreshold_32fc_Kernel(&five, in, out, 4, 1);
  EXPECT_NEAR(out[0].re, 3.0f, 3e-6f);
  EXPECT_NEAR(out[0].im, 4.0f, 3e-6f);
  EXPECT_TRUE(sameBits(out[1], in[1]) && sameBits(out[2], in[2]) && sameBits(out[3], in[3]));
}

}  // namespace
