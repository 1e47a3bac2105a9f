/*
 * Checks the scaled 16-bit and 32-bit integer divisions against an exact __int128 reference, both
 * through the public functions and through the kernels of each level. Operands come from shifted
 * boundary values, from an enumeration of exact ties, or from pinned tables; expectedQuotient
 * gives the result each pair must reach. Whether a kernel must match it or may differ by one
 * depends on element width, level and scale, and the full-vector tests and the length sweeps apply
 * the same bounds. The library takes divisors before dividends, the reverse of the reference
 * helpers, so swapped arguments compile silently.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "divide/divide.h"
#include "primitives/divide/exact_quotient.h"
#include "primitives/parallel/thread_count_scope.h"
#include "support/guarded.h"
#include "support/level_scope.h"
#include "support/random.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::exactQuotient;
using zvks_test::Guarded;
using zvks_test::zeroDivisorValue;

// The reference for each comparison that can meet a zero divisor or an extreme scale.
// exactQuotient needs a nonzero divisor and a scale within 64 of zero, so zero is answered first
// and the scale is clamped. Clamping changes no result for these types: at 64 the largest 32-bit
// quotient, 2^31 / 2^64, rounds to 0, and at -64 the smallest nonzero one, 2^64 / 2^31 = 2^33,
// already saturates. It also keeps INT32_MIN from being negated as a shift count.
template <typename T>
T expectedQuotient(T dividend, T divisor, int scale) {
  if (divisor == 0) return zeroDivisorValue(dividend);
  const int s = scale < -64 ? -64 : (scale > 64 ? 64 : scale);
  return exactQuotient<T>(dividend, divisor, s);
}

// Parallel arrays: element i of dividend is divided by element i of divisor, so both must keep the
// same length.
template <typename T>
struct Operands {
  std::vector<T> divisor, dividend;
};

// Divisors and dividends of every size, so that each scale meets quotients in range, saturating and rounding to
// zero, with zero divisors and zero dividends among them.
template <typename T>
Operands<T> divisionInputs(size_t count, uint32_t seed) {
  std::mt19937 gen(seed);
  // Consecutive seeds give divisors and dividends different sequences; with one seed both would
  // start from the same values.
  const std::vector<T> a = zvks_test::boundaryValues<T>(count, seed);
  const std::vector<T> b = zvks_test::boundaryValues<T>(count, seed + 1);
  Operands<T> o{std::vector<T>(count), std::vector<T>(count)};
  constexpr int kBits = sizeof(T) * 8;
  for (size_t i = 0; i < count; ++i) {
    // The shift of 0 to kBits - 1 bits spreads magnitudes over all sizes. A positive value can
    // shrink to 0, while a negative one stops at -1, since the shift keeps the sign.
    o.divisor[i] = static_cast<T>(a[i] >> (gen() % kBits));
    o.dividend[i] = static_cast<T>(b[i] >> (gen() % kBits));
  }
  return o;
}

// Every pair (dividend, divisor) of 16-bit values whose quotient at the scale is an exact half: the dividend is an
// odd multiple of divisor * 2^(s-1), which must be an integer.
Operands<int16_t> halfwayQuotients(int scale) {
  Operands<int16_t> o;
  for (int d = -32768; d <= 32767; ++d) {
    if (d == 0) continue;
    // Below scale 1 the half step is divisor / 2^(1 - scale), so divisors that leave a remainder
    // have no exact half and are skipped. At scale -1 the divisor must be a multiple of 4: 4 gives
    // unit 1, and 1 * 2 / 4 = 0.5.
    if (scale < 1 && d % (1 << (1 - scale)) != 0) continue;
    const int64_t unit = scale >= 1 ? int64_t{d} * (int64_t{1} << (scale - 1)) : d / (1 << (1 - scale));
    // Only positive odd multiples are walked, since the inner loop adds both signs. The bound is
    // 32768, not 32767, so that -32768 is reached; its positive twin is dropped by the range
    // check. The unit is never 0 here, which is what ends the loop. At scale 0, divisor 6 has unit
    // 3 and gives 3 / 6 = 0.5, 9 / 6 = 1.5 and so on.
    for (int64_t odd = 1; odd * (unit < 0 ? -unit : unit) <= 32768; odd += 2) {
      for (int64_t x : {odd * unit, -odd * unit}) {
        if (x > 32767 || x < -32768) continue;
        o.divisor.push_back(static_cast<int16_t>(d));
        o.dividend.push_back(static_cast<int16_t>(x));
      }
    }
  }
  return o;
}

// ---- 32-bit

TEST(Div32s, EveryVariantIsExactFromScaleMinus21UpAndWithinOneBelow) {
  // One operand set serves all variants and scales. It must contain a zero divisor, because the
  // status is expected to be the warning in every run.
  const Operands<int32_t> o = divisionInputs<int32_t>(20000, 1);
  const int n = static_cast<int>(o.divisor.size());
  for (const auto& v : ZVKS_VARIANTS(zvksDiv_32s_Sfs)) {
    if (!v.runnable) continue;
    for (int scale :
         {INT32_MIN, -100, -63, -62, -50, -40, -30, -22, -21, -20, -10, -1, 0, 1, 2, 15, 31, 32, 33, 64, INT32_MAX}) {
      SCOPED_TRACE(testing::Message() << v.level << " scale " << scale);
      std::vector<int32_t> q(o.divisor.size());
      ASSERT_EQ(v.fn(o.divisor.data(), o.dividend.data(), q.data(), n, scale), zvksStsDivideByZeroWarn);
      for (int i = 0; i < n; ++i) {
        const int32_t expected = expectedQuotient(o.dividend[i], o.divisor[i], scale);
        // Below -62 each nonzero dividend saturates, so equality is required again: even 1 /
        // INT32_MIN at -63 is 2^63 / -2^31 = -2^32, beyond the type. Only from -62 to -22 may a
        // result be one off.
        if (scale >= -21 || scale < -62)
          ASSERT_EQ(q[i], expected) << o.dividend[i] << " / " << o.divisor[i];
        else
          ASSERT_LE(std::llabs(int64_t{q[i]} - expected), 1) << o.dividend[i] << " / " << o.divisor[i];
      }
    }
  }
}

// Fixed results for ties, saturation, scale limits and zero divisors. 7 / 2 = 3.5 goes to 4 but 5
// / 2 = 2.5 goes to 2, both to the even neighbour. 10 / 3 at -3 is 80 / 3 = 26.67, so 27.
// INT32_MIN at 32 is exactly -0.5 and gives 0, while INT32_MAX at 31 is just below 1 and gives 1.
TEST(Div32s, PinnedValues) {
  struct Case {
    int32_t dividend, divisor;
    int scale;
    int32_t quotient;
  };
  const Case cases[] = {{7, 2, 0, 4},
                        {5, 2, 0, 2},
                        {-5, 2, 0, -2},
                        {-7, 2, 0, -4},
                        {INT32_MIN, -1, 0, INT32_MAX},
                        {1, 3, -2, 1},
                        {10, 3, -3, 27},
                        {INT32_MAX, 1, 31, 1},
                        {INT32_MAX, 1, 33, 0},
                        {INT32_MIN, 1, 32, 0},
                        {1, 1, 32, 0},
                        {1, -7, -63, INT32_MIN},
                        {-3, 0, -63, INT32_MIN},
                        {0, 0, -63, 0},
                        {5, 0, 33, INT32_MAX}};
  for (const Case& c : cases) {
    // No case expects -9, so a quotient that was not written fails the comparison.
    int32_t q = -9;
    const ZvksStatus expected = c.divisor == 0 ? zvksStsDivideByZeroWarn : zvksStsOk;
    EXPECT_EQ(zvksDiv_32s_Sfs(&c.divisor, &c.dividend, &q, 1, c.scale), expected);
    EXPECT_EQ(q, c.quotient) << c.dividend << " / " << c.divisor << " at " << c.scale;
  }
}

TEST(Div32s, KernelsTakeAnyLengthAlignmentAndInPlaceUse) {
  // The count must be at least the largest sweep length, since each run copies a prefix of these
  // arrays.
  const Operands<int32_t> o = divisionInputs<int32_t>(4099, 2);
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_32s)) {
    if (!v.runnable) continue;
    for (int len : zvks_test::sweepLengths()) {
      for (size_t offset : zvks_test::sweepOffsets()) {
        // Odd offsets write over the dividends, even ones to a separate buffer.
        const bool inPlace = offset % 2 == 1;
        // Scales -2 to 1 lie where each 32-bit variant must be exact, so the sweep can demand
        // equality.
        const int scale = len % 4 - 2;
        const std::vector<int32_t> d(o.divisor.begin(), o.divisor.begin() + len);
        // This copy keeps the dividends for the reference, as an in-place run overwrites gx.
        const std::vector<int32_t> x(o.dividend.begin(), o.dividend.begin() + len);
        Guarded<int32_t> gd(d, (offset + 4) % 32), gx(x, offset), out(len, (offset * 7) % 32);
        int32_t* dst = inPlace ? gx.data() : out.data();
        bool zero = false;
        // A short prefix may hold no zero divisor, so the expected result is worked out for each
        // length.
        for (int32_t e : d) zero |= e == 0;
        EXPECT_EQ(v.fn(gd.data(), gx.data(), dst, len, scale) != 0, zero);
        ASSERT_TRUE(gx.guardsIntact() && out.guardsIntact() && gd.values() == d) << v.level << " len " << len;
        for (int i = 0; i < len; ++i) {
          const int32_t got = inPlace ? gx.at(i) : out.at(i);
          ASSERT_EQ(got, expectedQuotient(x[i], d[i], scale)) << v.level << " len " << len << " i " << i;
        }
      }
    }
  }
}

// ---- 16-bit

TEST(Div16s, BaseIsExactAndUpperLevelsWithinOneAtEveryScale) {
  const Operands<int16_t> o = divisionInputs<int16_t>(20000, 3);
  const int n = static_cast<int>(o.divisor.size());
  for (const auto& v : ZVKS_VARIANTS(zvksDiv_16s_Sfs)) {
    if (!v.runnable) continue;
    const bool base = std::string_view(v.level) == "base";
    // The range runs past both ends of useful scales. At -31 even 1 / -32768 is 2^31 / -2^15 =
    // -65536 and saturates; at 17 the largest quotient, 2^15 / 2^17 = 0.25, rounds to 0.
    for (int scale = -33; scale <= 18; ++scale) {
      SCOPED_TRACE(testing::Message() << v.level << " scale " << scale);
      std::vector<int16_t> q(o.divisor.size());
      ASSERT_EQ(v.fn(o.divisor.data(), o.dividend.data(), q.data(), n, scale), zvksStsDivideByZeroWarn);
      for (int i = 0; i < n; ++i) {
        const int16_t expected = expectedQuotient(o.dividend[i], o.divisor[i], scale);
        // Upper levels get a tolerance of one only from scale -5 up and only for nonzero divisors;
        // the value for a zero divisor is fixed at each level.
        if (base || scale < -5 || o.divisor[i] == 0)
          ASSERT_EQ(q[i], expected) << o.dividend[i] << " / " << o.divisor[i];
        else
          ASSERT_LE(std::abs(q[i] - expected), 1) << o.dividend[i] << " / " << o.divisor[i];
      }
    }
  }
}

// The base level's blocks round exact halves to even like its single elements, whatever the processor's estimate.
TEST(Div16s, BaseRoundsEveryExactHalfToEvenInBlocksAndSingleElements) {
  for (int scale : {0, 1, 2, 7, 15, -1, -2, -5}) {
    const Operands<int16_t> o = halfwayQuotients(scale);
    ASSERT_FALSE(o.divisor.empty()) << scale;
    const int n = static_cast<int>(o.divisor.size());
    for (size_t offset : {0, 2, 6}) {
      Guarded<int16_t> q(o.divisor.size(), offset);
      // halfwayQuotients never emits a zero divisor, so the status is plain success and
      // exactQuotient can be called directly.
      ASSERT_EQ(base_zvksDiv_16s_Sfs(o.divisor.data(), o.dividend.data(), q.data(), n, scale), zvksStsOk);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(q.at(i), exactQuotient<int16_t>(o.dividend[i], o.divisor[i], scale))
            << o.dividend[i] << " / " << o.divisor[i] << " at " << scale;
    }
  }
}

// Each case runs at each runnable slot, so no upper level may use its tolerance of one on these
// operands. 3 / 128 at -6 is 192 / 128 = 1.5 and 5 / 128 is 2.5, and both round to 2. 16385 at 15
// is just above one half and gives 1. 1 / 32767 at -30 is a little over 32769 and saturates.
TEST(Div16s, PinnedValues) {
  struct Case {
    int16_t dividend, divisor;
    int scale;
    int16_t quotient;
  };
  const Case cases[] = {{3, 2, 0, 2},          {1, 2, 0, 0},       {-32768, -1, 0, 32767},
                        {32767, 1, -1, 32767}, {-32768, 1, 16, 0}, {1, -32768, -31, -32768},
                        {0, 5, -31, 0},        {100, 7, 0, 14},    {100, 7, -1, 29},
                        {100, 7, 1, 7},        {1, 3, 0, 0},       {2, 3, 0, 1},
                        {-2, 3, 0, -1},        {16385, 1, 15, 1},  {1, 32767, -30, 32767},
                        {1, 3, -6, 21},        {2, 3, -6, 43},     {3, 128, -6, 2},
                        {5, 128, -6, 2},       {5, 0, 3, 32767},   {-5, 0, -20, -32768},
                        {0, 0, 0, 0}};
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    // The object needs a name: an unnamed temporary would be destroyed before the cases run.
    zvks_test::LevelScope level(slot.index);
    for (const Case& c : cases) {
      int16_t q = -9, inPlace = c.dividend;
      const ZvksStatus expected = c.divisor == 0 ? zvksStsDivideByZeroWarn : zvksStsOk;
      EXPECT_EQ(zvksDiv_16s_Sfs(&c.divisor, &c.dividend, &q, 1, c.scale), expected);
      EXPECT_EQ(zvksDivInplace_16s_Sfs(&c.divisor, &inPlace, 1, c.scale), expected);
      EXPECT_EQ(q, c.quotient) << c.dividend << " / " << c.divisor << " at " << c.scale << " slot " << slot.index;
      EXPECT_EQ(inPlace, c.quotient) << c.dividend << " / " << c.divisor << " at " << c.scale;
    }
  }
}

TEST(Div16s, KernelsTakeAnyLengthAlignmentAndInPlaceUse) {
  const Operands<int16_t> o = divisionInputs<int16_t>(4099, 4);
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_16s)) {
    if (!v.runnable) continue;
    const bool base = std::string_view(v.level) == "base";
    for (int len : zvks_test::sweepLengths()) {
      for (size_t offset : zvks_test::sweepOffsets()) {
        const bool inPlace = offset % 2 == 1;
        // 7 and 46 share no factor, so 46 successive lengths at one offset would meet all 46
        // scales. Length 10 at offset 3 gives 73 % 46 - 30 = -3.
        const int scale = (len * 7 + static_cast<int>(offset)) % 46 - 30;  // -30 to 15
        const std::vector<int16_t> d(o.divisor.begin(), o.divisor.begin() + len);
        const std::vector<int16_t> x(o.dividend.begin(), o.dividend.begin() + len);
        Guarded<int16_t> gd(d, (offset + 2) % 32), gx(x, offset), out(len, (offset * 3) % 32);
        int16_t* dst = inPlace ? gx.data() : out.data();
        bool zero = false;
        for (int16_t e : d) zero |= e == 0;
        EXPECT_EQ(v.fn(gd.data(), gx.data(), dst, len, scale) != 0, zero);
        ASSERT_TRUE(gx.guardsIntact() && out.guardsIntact() && gd.values() == d) << v.level << " len " << len;
        for (int i = 0; i < len; ++i) {
          const int16_t got = inPlace ? gx.at(i) : out.at(i);
          const int16_t expected = expectedQuotient(x[i], d[i], scale);
          if (base || scale < -5 || d[i] == 0)
            ASSERT_EQ(got, expected) << v.level << " len " << len << " scale " << scale << " i " << i;
          else
            ASSERT_LE(std::abs(got - expected), 1) << v.level << " len " << len << " scale " << scale;
        }
      }
    }
  }
}

TEST(Div16s, InPlaceLeavesTheDivisorsAndReplacesTheDividends) {
  const Operands<int16_t> o = divisionInputs<int16_t>(300, 5);
  std::vector<int16_t> d = o.divisor, x = o.dividend, q(300);
  // The out-of-place call has to come first, because the next one overwrites x. At scale -3 an
  // upper level may be one off, so comparing x with q demands the same bits from both entry
  // points, not merely two results within tolerance.
  ASSERT_EQ(zvksDiv_16s_Sfs(d.data(), x.data(), q.data(), 300, -3), zvksStsDivideByZeroWarn);
  ASSERT_EQ(zvksDivInplace_16s_Sfs(d.data(), x.data(), 300, -3), zvksStsDivideByZeroWarn);
  EXPECT_EQ(d, o.divisor);
  EXPECT_EQ(x, q);
}

TEST(Division, ErrorsComeFirstAndWriteNothing) {
  const int16_t a[2] = {1, 2};
  const int32_t b[2] = {1, 2};
  Guarded<int16_t> d16(2);
  Guarded<int32_t> d32(2);
  // A null pointer together with a zero length must report the pointer, which fixes the order of
  // the two checks.
  EXPECT_EQ(zvksDiv_16s_Sfs(nullptr, a, d16.data(), 0, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksDiv_16s_Sfs(a, nullptr, d16.data(), 2, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksDiv_16s_Sfs(a, a, nullptr, 2, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksDiv_16s_Sfs(a, a, d16.data(), 0, 0), zvksStsLengthErr);
  EXPECT_EQ(zvksDivInplace_16s_Sfs(nullptr, d16.data(), 0, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksDivInplace_16s_Sfs(a, nullptr, 2, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksDivInplace_16s_Sfs(a, d16.data(), -1, 0), zvksStsLengthErr);
  EXPECT_EQ(zvksDiv_32s_Sfs(nullptr, b, d32.data(), 0, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksDiv_32s_Sfs(b, b, nullptr, 2, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksDiv_32s_Sfs(b, b, d32.data(), 0, 0), zvksStsLengthErr);
  EXPECT_TRUE(d16.untouched());
  EXPECT_TRUE(d32.untouched());
}

// The upper levels split long vectors over two threads when the library's count allows: the bits and the status
// are those of one thread, with a zero divisor in the second part only, in both parts, or in none.
TEST(Division, TwoThreadsGiveTheBitsAndStatusOfOne) {
  const Operands<int16_t> o16 = divisionInputs<int16_t>(3001, 6);
  const Operands<int32_t> o32 = divisionInputs<int32_t>(3001, 7);
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    for (int zeros : {0, 1, 2}) {
      Operands<int16_t> a = o16;
      Operands<int32_t> b = o32;
      // Zeros from the generator are replaced by 1, so the ones planted below are the only zero
      // divisors. Index 2999 lies near the end of the 3001 elements and index 3 near the start.
      for (auto& e : a.divisor) e = e == 0 ? 1 : e;
      for (auto& e : b.divisor) e = e == 0 ? 1 : e;
      if (zeros >= 1) a.divisor[2999] = b.divisor[2999] = 0;
      if (zeros >= 2) a.divisor[3] = b.divisor[3] = 0;
      for (int scale : {-14, 0, 5, -21}) {
        std::vector<int16_t> q16a(3001), q16b(3001);
        std::vector<int32_t> q32a(3001), q32b(3001);
        const ZvksStatus s16 = zvksDiv_16s_Sfs(a.divisor.data(), a.dividend.data(), q16a.data(), 3001, scale);
        const ZvksStatus s32 = zvksDiv_32s_Sfs(b.divisor.data(), b.dividend.data(), q32a.data(), 3001, scale);
        // The reference results are taken before this scope opens. It closes with each scale, so
        // the next reference is again computed outside it.
        zvks_test::ThreadCountScope threads(2);
        EXPECT_EQ(zvksDiv_16s_Sfs(a.divisor.data(), a.dividend.data(), q16b.data(), 3001, scale), s16);
        EXPECT_EQ(zvksDiv_32s_Sfs(b.divisor.data(), b.dividend.data(), q32b.data(), 3001, scale), s32);
        EXPECT_EQ(s16, zeros ? zvksStsDivideByZeroWarn : zvksStsOk);
        EXPECT_EQ(q16b, q16a) << "slot " << slot.index << " scale " << scale;
        EXPECT_EQ(q32b, q32a) << "slot " << slot.index << " scale " << scale;
      }
    }
  }
}

}  // namespace
