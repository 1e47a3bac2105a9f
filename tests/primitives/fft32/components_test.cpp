// components_test.cpp: the permutations, integer-path kernels and tables, fixed-size kernels, the real split step,
// scaling and plans.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft32/real_16s.h"
#include "fft32/small_kernel_names.h"
#include "reference.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Cld;

// Reverses the lowest bits of x: with three bits 1 becomes 4 and 6 (110) becomes 3 (011). Higher
// bits of x are dropped.
uint32_t reverseBits(uint32_t x, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1u) << (bits - 1 - b);
  return r;
}

// Element i holds i: after a permutation element rev(i) must hold i.
template <typename E>
void expectReversed(const zvks_test::Guarded<E>& data, int order) {
  for (uint32_t i = 0; i < (1u << order); ++i) {
    const E e = data.at(reverseBits(i, order));
    uint32_t tag;
    // The tag is the bit pattern in an element's first four bytes, so one check serves the float,
    // double and integer element types.
    std::memcpy(&tag, &e, sizeof(tag));
    ASSERT_EQ(tag, i) << "order " << order << " index " << i;
  }
  EXPECT_TRUE(data.guardsIntact());
}

// Writes index i as raw bits into the first four bytes of element i and leaves the rest zero. The
// tags are not meaningful float values, so they suit code that moves elements without calculating
// on them.
template <typename E>
std::vector<E> tagged(size_t n) {
  std::vector<E> v(n);
  for (uint32_t i = 0; i < n; ++i) std::memcpy(&v[i], &i, sizeof(i));
  return v;
}

// Runs the permutations driven by the full table and those driven by the swap list over the same
// orders, with the same check for both.
TEST(BitReversal, TableAndSwapListPermutationsReverseEveryIndex) {
  // Sized once for the largest order, 2^17 / 4 entries and 8 more; each pass of the loop rebuilds
  // both tables in these buffers.
  std::vector<int32_t> table((1 << 17) / 4 + 8), list((1 << 17) / 4 + 8);
  for (int order = 3; order <= 17; ++order) {
    const size_t n = size_t{1} << order;
    ownzvksFftInitBitRevTable(order, table.data());
    base_ownzvksFftInitBitRevSwap(order, list.data());
    for (size_t offset : {0, 4, 8}) {
      // Each permutation gets its own freshly tagged data. A second reversal of the same buffer
      // would restore the original order and fail the check.
      zvks_test::Guarded<Zvks32fc> inPlace(tagged<Zvks32fc>(n), offset), src(tagged<Zvks32fc>(n), offset),
          dst(n, offset + 4), swapped(tagged<Zvks32fc>(n), offset);
      base_ownzvksFftBitRevInplace_32fc(inPlace.data(), n, table.data());
      expectReversed(inPlace, order);
      base_ownzvksFftBitRev_32fc(src.data(), dst.data(), n, table.data());
      expectReversed(dst, order);
      EXPECT_EQ(src.values().size(), n);
      base_ownzvksFftBitRevSwap_32fc(swapped.data(), n, list.data());
      expectReversed(swapped, order);
    }
    // The n8 level's double permutations read the swap list.
    auto formOf = [&](const char* level) { return std::string_view(level) == "n8" ? list.data() : table.data(); };
    // Each level must be given the kind of table it reads, which formOf picks from the level's
    // name.
    for (const auto& v : ZVKS_VARIANTS(ownzvksFftBitRevInplace_64fc)) {
      if (!v.runnable) continue;
      zvks_test::Guarded<Zvks64fc> wide(tagged<Zvks64fc>(n), 8);
      v.fn(wide.data(), n, formOf(v.level));
      expectReversed(wide, order);
    }
    for (const auto& v : ZVKS_VARIANTS(ownzvksFftBitRev_64fc)) {
      if (!v.runnable) continue;
      zvks_test::Guarded<Zvks64fc> wideSrc(tagged<Zvks64fc>(n), 0), wideOut(n, 8);
      v.fn(wideSrc.data(), wideOut.data(), n, formOf(v.level));
      expectReversed(wideOut, order);
    }
    zvks_test::Guarded<int32_t> narrow(tagged<int32_t>(n), 2), narrowOut(n, 1);
    base_ownzvksFftBitRevSwap_32s(narrow.data(), n, list.data());
    expectReversed(narrow, order);
    zvks_test::Guarded<int32_t> narrowSrc(tagged<int32_t>(n), 0);
    // The out-of-place form for 32-bit elements is also driven by the swap list, not by the full
    // table.
    base_ownzvksFftBitRevSwapOut_32s(narrowSrc.data(), narrowOut.data(), n, list.data());
    expectReversed(narrowOut, order);
  }
  // Small swap lists: 4 elements exchange 1 and 2, 1 and 2 elements stay.
  int32_t small[4];
  base_ownzvksFftInitBitRevSwap(2, small);
  zvks_test::Guarded<Zvks32sc> four(tagged<Zvks32sc>(4), 0);
  base_ownzvksFftBitRevSwap_32sc(four.data(), 4, small);
  expectReversed(four, 2);
}

// Pins the builders' raw output, because the permutation kernels read these entries directly and
// depend on their exact order.
TEST(BitReversal, BuildersFollowTheirLayouts) {
  int32_t list[16];
  // Order 1 needs no exchanges, so the returned end pointer equals the start: the list takes no
  // space.
  EXPECT_EQ(base_ownzvksFftInitBitRevSwap(1, list), reinterpret_cast<uint8_t*>(list));
  base_ownzvksFftInitBitRevSwap(5, list);
  // The lists checked here have 2^order / 4 + 1 entries: nine for order 5, five for order 4 and
  // 1025 for order 12. Their last entry is 0, but a 0 also occurs earlier, so the first zero does
  // not mark the end.
  const int32_t want5[9] = {4, 16, 12, 24, 0, 28, 20, 8, 0};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(list[k], want5[k]);
  base_ownzvksFftInitBitRevSwap(4, list);
  const int32_t want4[5] = {4, 8, 0, 12, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(list[k], want4[k]);
  // Two-level table of order 20: block entries rev(i) * 64 over 8 bits, then the swap list of order 12.
  std::vector<int32_t> twoLevel(256 + 1025 + 8);
  base_ownzvksFftInitBitRevTwoLevel(20, 6, twoLevel.data());
  // Entry i is the 8-bit reversal of i times 64: rev(1) = 128 gives 8192, rev(2) = 64 gives 4096
  // and rev(255) = 255 gives 16320.
  EXPECT_EQ(twoLevel[1], 8192);
  EXPECT_EQ(twoLevel[2], 4096);
  EXPECT_EQ(twoLevel[255], 16320);
  std::vector<int32_t> swap12(1025 + 8);
  base_ownzvksFftInitBitRevSwap(12, swap12.data());
  // The swap list starts right behind the 256 block entries and must match the separately built
  // one over its 1025 four-byte entries.
  EXPECT_EQ(std::memcmp(twoLevel.data() + 256, swap12.data(), 4 * 1025), 0);
}

// Values are in Q14, where 16384 stands for 1.0 and 11585 for sin(45 degrees).
TEST(IntegerPath, TablesHoldTheirStatedValues) {
  int16_t sine[600];
  base_ownzvksFftInitSinTable_16s(3, sine);
  // Order 3 divides the circle into 8 steps, so a quarter wave has three entries: 0, 45 and 90
  // degrees.
  EXPECT_EQ(sine[0], 0);
  EXPECT_EQ(sine[1], 11585);
  EXPECT_EQ(sine[2], 16384);
  base_ownzvksFftInitSinTable_16s(11, sine);
  // At order 11 a step is 2 pi / 2048, about 50.27 in Q14, so twice the step is 100.53 and rounds
  // to 101. The eighth turn falls at entry 256 and the quarter turn at 512.
  const int16_t head[5] = {0, 50, 101, 151, 201};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(sine[k], head[k]);
  EXPECT_EQ(sine[256], 11585);
  EXPECT_EQ(sine[512], 16384);
  int16_t tw[32];
  // The order-11 table has overwritten the buffer, so the order-3 sines are built again before the
  // twiddles read them.
  base_ownzvksFftInitSinTable_16s(3, sine);
  base_ownzvksFftInitTwiddles_16s(3, sine, 3, tw);
  // Entries are four values (C, S, -S, C). Entry 1 is 45 degrees; entry 3 is 135 degrees, where
  // the cosine turns negative.
  const int16_t entry1[4] = {11585, 11585, -11585, 11585}, entry3[4] = {-11585, 11585, -11585, -11585};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(tw[4 + k], entry1[k]);
    EXPECT_EQ(tw[12 + k], entry3[k]);
  }
  // Order 1 has just the angles 0 and 180 degrees, taken here from the finer order-3 sine table.
  base_ownzvksFftInitTwiddles_16s(1, sine, 3, tw);
  const int16_t order1[8] = {16384, 0, 0, 16384, -16384, 0, 0, -16384};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(tw[k], order1[k]);
}

// Covers hand-computed results of the radix-4 kernel, the narrowing to 16 bits and the product
// with 1 / sqrt(2).
TEST(IntegerPath, KernelsAtTheirEdges) {
  Zvks32sc four[4] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
  int16_t sine[4], tw[16];
  base_ownzvksFftInitSinTable_16s(2, sine);
  base_ownzvksFftInitTwiddles_16s(2, sine, 2, tw);
  base_ownzvksFftRadix4_32sc(four, 4, 1, tw);
  // The kernel leaves its result in bit-reversed order: bins 0, 2, 1, 3. For 1, 2, 3, 4 these are
  // 10, -2, -2 + 2i and -2 - 2i.
  const Zvks32sc want[4] = {{10, 0}, {-2, 0}, {-2, 2}, {-2, -2}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(four[k].re, want[k].re);
    EXPECT_EQ(four[k].im, want[k].im);
  }
  // A positive shift divides by a power of two and a negative one multiplies; want is the value
  // after rounding and saturation.
  struct Narrow {
    int32_t v;
    int shift;
    int16_t want;
  };
  // Ties round toward plus infinity: 1.5 gives 2 and -1.5 gives -1. In the last two cases half of
  // 2^17 is 65536, and adding it in 32 bits would pass INT32_MAX; the expected 16384 shows that
  // the sum must not wrap.
  const Narrow cases[] = {{3, 1, 2},
                          {-3, 1, -1},
                          {65535, 1, 32767},
                          {-65539, 1, -32768},
                          {40000, 0, 32767},
                          {16383, -1, 32766},
                          {16384, -1, 32767},
                          {-16385, -1, -32768},
                          {-1, 40, 0},
                          {12345, 31, 0},
                          {1, -20, 32767},
                          {-1, -40, -32768},
                          {2147418112, 17, 16384},
                          {2147483647, 17, 16384}};
  for (const Narrow& c : cases) {
    int16_t out;
    base_ownzvksFftConvert_32s16s_Sfs(&c.v, &out, 1, c.shift);
    EXPECT_EQ(out, c.want) << c.v << " >> " << c.shift;
  }
  // The split used by q14::eighthPlus with a zero second operand explains these values. For -1 the
  // high half is -1 and the low part 32767, giving -46340 + 46339 = -1; for 1 the dropped lowest
  // bit leaves 0.
  int32_t halves[3] = {65536, -1, 1};
  base_ownzvksFftMulInvSqrt2_32s(halves, 3);
  EXPECT_EQ(halves[0], 46340);
  EXPECT_EQ(halves[1], -1);
  EXPECT_EQ(halves[2], 0);
}

// The Q14 arithmetic of the integer path as its definition states it: sums and products wrap in 32 bits, and a
// product splits each 32-bit operand into its signed high half and bits 1 to 15 of its low half.
namespace q14 {

struct C {
  int32_t re, im;
};
// Reduces modulo 2^32 by way of unsigned types, so overflow has a defined result that the kernels
// can be compared with.
int32_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
// The shift keeps the sign: hi(-3) is -1.
int64_t hi(int32_t v) { return v >> 16; }
// Together the halves give v without its lowest bit, as 65536 * hi + 2 * lo. For -3, lo is 32766
// and the sum is -4.
int64_t lo(int32_t v) { return (static_cast<uint32_t>(v) & 0xFFFFu) >> 1; }
C operator+(C a, C b) { return {wrap(int64_t{a.re} + b.re), wrap(int64_t{a.im} + b.im)}; }
C operator-(C a, C b) { return {wrap(int64_t{a.re} - b.re), wrap(int64_t{a.im} - b.im)}; }
// Adds in 64 bits and wraps once at the end, which modulo 2^32 equals wrapping after each
// addition.
int32_t sum(std::initializer_list<int64_t> terms) {
  int64_t s = 0;
  for (int64_t t : terms) s += t;
  return wrap(s);
}

// P(w0, w1; u, v): about (w0 u + w1 v) / 16384.
int32_t product(int64_t w0, int64_t w1, int32_t u, int32_t v) {
  // With v = 65536 * hi + 2 * lo, w * v / 16384 becomes 4 * w * hi + w * lo / 8192, and 4096
  // rounds the second term. A factor of 16384 on 100000 (hi 1, lo 17232) gives 65536 + 34464.
  return wrap(4 * (w0 * hi(u) + w1 * hi(v)) + ((w0 * lo(u) + w1 * lo(v) + 4096) >> 13));
}
// K+ and K-: about (u + v) / sqrt(2) and (u - v) / sqrt(2).
int32_t eighthPlus(int32_t u, int32_t v) {
  // 46340 is 65536 / sqrt(2) cut to an integer, and 11585 / 8192 is close to 2 / sqrt(2), the
  // weights of the two halves.
  return wrap((hi(u) + hi(v)) * 46340 + (((lo(u) + lo(v)) * 11585 + 4096) >> 13));
}
// The halves are subtracted separately. Calling eighthPlus(u, -v) is not the same, because -v
// splits differently: with u = 0 and v = 1 this returns 0, while eighthPlus(0, -1) returns -1.
int32_t eighthMinus(int32_t u, int32_t v) {
  return wrap((hi(u) - hi(v)) * 46340 + (((lo(u) - lo(v)) * 11585 + 4096) >> 13));
}
// With w = (C, S, -S, C) this is z times e^(-i angle), the forward direction.
C times(C z, const int16_t* w) { return {product(w[0], w[1], z.re, z.im), product(w[2], w[3], z.re, z.im)}; }

// The table of order k: entry e = (C, S, -S, C) of the angle 2 pi e / 2^k, the first quarter from the sine rounded
// half up, each later quarter the one before turned by a quarter.
std::vector<int16_t> twiddles(int order) {
  // The order must be at least 2. Below that the quarter is 0 and the divisions by it fail, which
  // is why the caller passes 2 for order 1.
  const int64_t length = int64_t{1} << order, quarter = length / 4;
  constexpr long double pi = std::numbers::pi_v<long double>;
  auto sine = [&](int64_t i) { return static_cast<int16_t>(floorl(sinl(2 * pi * i / length) * 16384 + 0.5L)); };
  std::vector<int16_t> table;
  for (int64_t e = 0; e < length; ++e) {
    // The cosine is the sine read from the other end of the quarter, so both components share one
    // rounding.
    int16_t c = sine(quarter - e % quarter), s = sine(e % quarter);
    // Each turn maps (c, s) to (-s, c). For order 3 and entry 3 the quarter is 2, so (11585,
    // 11585) is turned once into (-11585, 11585).
    for (int64_t turn = 0; turn < e / quarter; ++turn) {
      const int16_t t = c;
      c = static_cast<int16_t>(-s);
      s = t;
    }
    table.insert(table.end(), {c, s, static_cast<int16_t>(-s), c});
  }
  return table;
}

// The radix-4 transform, stage by stage; the result in bit-reversed order.
std::vector<C> radix4(std::vector<C> x, int direction, const int16_t* w) {
  const int64_t n = static_cast<int64_t>(x.size());
  if (n < 2) return x;
  if (n == 2) return {x[0] + x[1], x[0] - x[1]};
  // Exchanging x[k] with x[n - k] turns the forward transform into the opposite direction without
  // scaling. Elements 0 and n / 2 are their own partners.
  if (direction < 0)
    for (int64_t k = 1; k < n / 2; ++k) std::swap(x[k], x[n - k]);
  int64_t length = n, stride = 1;
  // length * stride stays equal to n, so k * stride picks the table entry for the angle 2 pi k /
  // length from the one table of order n.
  for (; length > 2; length /= 4, stride *= 4) {
    const int64_t q = length / 4;
    for (int64_t g = 0; g < n; g += length)
      for (int64_t k = 0; k < q; ++k) {
        const int64_t j = g + k;
        const C a = x[j], b = x[j + q], c = x[j + 2 * q], d = x[j + 3 * q];
        const C y0 = (a + c) + (b + d), y2 = (a + c) - (b + d);
        // y1 is (a - c) - i (b - d) and y3 is (a - c) + i (b - d), written out by component
        // because multiplying by i only swaps and negates parts.
        const C y1{sum({a.re, -c.re, b.im, -d.im}), sum({a.im, -c.im, -b.re, d.re})};
        const C y3{sum({a.re, -c.re, -b.im, d.im}), sum({a.im, -c.im, b.re, -d.re})};
        x[j] = y0;
        // The twiddle is 1 here, so the values are stored as they are. Passing them through
        // product would lose the lowest bit: 1 has hi 0 and lo 0 and would become 0. The order y0,
        // y2, y1, y3 is what leaves the result bit-reversed.
        if (k == 0) {
          x[j + q] = y2;
          x[j + 2 * q] = y1;
          x[j + 3 * q] = y3;
        } else if (length >= 8 && k == length / 8) {
          // At k = length / 8 the twiddle for y2 is a quarter turn, so the product with -i is
          // exact.
          x[j + q] = {y2.im, wrap(-int64_t{y2.re})};
          // Regroups the inputs of y1 and y3 so that each eighth-turn product is one sum or
          // difference: u1 + u2 equals y1.re + y1.im, and u1 - u2 equals y3.im - y3.re. The
          // grouping must stay, since other operands would split into other low bits and change
          // the rounding.
          const int32_t u1 = sum({a.im, -c.im, b.im, -d.im}), u2 = sum({a.re, -c.re, -b.re, d.re}),
                        u3 = sum({a.im, -c.im, -b.im, d.im}), u4 = sum({-a.re, c.re, -b.re, d.re});
          x[j + 2 * q] = {eighthPlus(u1, u2), eighthPlus(u3, u4)};
          x[j + 3 * q] = {eighthMinus(u1, u2), eighthMinus(u4, u3)};
        } else {
          // y1, y2 and y3 turn by one, two and three times the angle, at four values per entry.
          // Because t < n / 4, entry 3t stays inside the table of n entries.
          const int64_t t = k * stride;
          x[j + 2 * q] = times(y1, w + 4 * t);
          x[j + q] = times(y2, w + 8 * t);
          x[j + 3 * q] = times(y3, w + 12 * t);
        }
      }
  }
  // Dividing by four ends at length 2 for odd orders, for example 8 to 2, and at 1 for even ones.
  // Only the odd orders need this closing stage, which has no twiddles.
  if (length == 2)
    for (int64_t i = 0; i < n; i += 2) {
      const C a = x[i], b = x[i + 1];
      x[i] = a + b;
      x[i + 1] = a - b;
    }
  return x;
}

}  // namespace q14

// Every stage of the radix-4 transform from 2 to 512 points, the inner sizes of the 16-bit MDCT: the eighth turns
// from 8 points (the size that the MDCT's integer path runs), the table's products from 16, and the closing radix-2
// stage at odd orders. Wide inputs wrap in every sum; narrow ones, shifted up as the transforms shift 16-bit
// samples, show that the definition above is the DFT.
TEST(IntegerPath, Radix4FollowsItsArithmeticAtEveryStage) {
  std::mt19937 rng(29);
  for (int order = 1; order <= 9; ++order) {
    const int n = 1 << order;
    const std::vector<int16_t> table = q14::twiddles(order < 2 ? 2 : order);
    for (bool wide : {true, false}) {
      std::vector<q14::C> x(n);
      std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX), sample(-32768, 32767);
      // Narrow parts are at most 2^21 in magnitude. Over 512 points an output part stays below
      // 2^21 * 512 * sqrt(2), about 1.52e9, so it fits 32 bits and the result can be compared with
      // a true DFT.
      for (auto& z : x) z = wide ? q14::C{any(rng), any(rng)} : q14::C{sample(rng) * 64, sample(rng) * 64};
      for (int direction : {1, -1}) {
        SCOPED_TRACE(testing::Message() << n << " points, direction " << direction << (wide ? ", wide" : ""));
        const std::vector<q14::C> want = q14::radix4(x, direction, table.data());
        if (!wide) {
          std::vector<Cld> in(n), got(n);
          for (int i = 0; i < n; ++i) in[i] = Cld(x[i].re, x[i].im);
          // The definition leaves bit-reversed order, so the bins are put back in natural order
          // for the reference, whose exponent sign is the opposite of direction.
          for (int i = 0; i < n; ++i) got[i] = Cld(want[reverseBits(i, order)].re, want[reverseBits(i, order)].im);
          EXPECT_LE(zvks_test::relativeRms(got, zvks_test::referenceDft(in, -direction)), 1e-4L);
        }
        for (const auto& v : ZVKS_VARIANTS(ownzvksFftRadix4_32sc)) {
          if (!v.runnable) continue;
          zvks_test::Guarded<Zvks32sc> data(n, 4);
          // The kernel transforms in place, so each level and direction starts from a new copy of
          // the same input.
          std::memcpy(data.data(), x.data(), sizeof(Zvks32sc) * n);
          v.fn(data.data(), n, direction, table.data());
          const std::vector<Zvks32sc> got = data.values();
          int wrong = 0;
          // Differences are counted rather than asserted one by one, so a wrong level gives one
          // failure with its number of wrong elements.
          for (int i = 0; i < n; ++i) wrong += got[i].re != want[i].re || got[i].im != want[i].im;
          EXPECT_EQ(wrong, 0) << v.level;
          EXPECT_TRUE(data.guardsIntact()) << v.level;
        }
      }
    }
  }
}

// Follows the rounding and shifts through the public 16-bit real transform at two samples, where
// the first output is simply the sum.
TEST(IntegerPath, RoundingSumAndShiftsAreTrue) {
  std::vector<uint8_t> spec(512), init(128), work(128);
  ZvksFftSpecReal_16s* s = nullptr;
  ASSERT_EQ(zvksFftInitReal_16s(&s, 1, zvksFftNoDiv, 0, spec.data(), init.data()), zvksStsOk);
  // 32767 + 32767 = 65534 exceeds 16 bits, and a shift by 2 gives 16383.5, which must round to
  // 16384. An intermediate saturated to 16 bits would give 8192.
  int16_t loud[2] = {32767, 32767}, silence[2] = {0, 0}, out[4];
  ASSERT_EQ(zvksFftFwdReal_16s_Sfs(loud, out, s, 2, work.data()), zvksStsOk);
  EXPECT_EQ(out[0], 16384);
  // Rounding must not turn silence into a nonzero output, even with a shift wider than 16 bits.
  ASSERT_EQ(zvksFftFwdReal_16s_Sfs(silence, out, s, 17, work.data()), zvksStsOk);
  for (int16_t v : out) EXPECT_EQ(v, 0);
  // A shift of -40 scales up past the width of the sum, so the result has to saturate instead of
  // wrapping or becoming zero.
  ASSERT_EQ(zvksFftFwdReal_16s_Sfs(loud, out, s, -40, work.data()), zvksStsOk);
  EXPECT_EQ(out[0], 32767);
}

// The fixed-size kernels of a table against the reference, plain and scaled, in place and misaligned.
template <typename Table>
void checkSmallKernels(const Table& table, int complexEntries) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> dist(-1, 1);
  // Table index k is the order, so the real kernels run from 1 to 32 points.
  for (int k = 0; k <= 5; ++k) {
    const size_t n = size_t{1} << k;
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    const std::vector<Cld> want = zvks_test::referenceRealDft(std::vector<long double>(x.begin(), x.end()));
    std::vector<float> y(n), z(n), scaled(n);
    table.real[k](x.data(), y.data());
    std::vector<Cld> got(n / 2 + 1);
    // The real result is packed: y[0] is bin 0, y[1] is bin n / 2, and then come the pairs of bins
    // 1, 2 and so on. With n = 8, y[2] and y[3] are bin 1. One point has only bin 0, so y[1] is
    // not read.
    got[0] = y[0];
    if (n > 1) got[n / 2] = y[1];
    for (size_t j = 1; j < n / 2; ++j) got[j] = Cld(y[2 * j], y[2 * j + 1]);
    EXPECT_LE(zvks_test::relativeRms(got, want), 5e-7L) << "real " << k;
    // A factor of 1.0 must not disturb the result, so the scaled kernel is compared for equality
    // and not within a tolerance.
    table.realScaled[k](x.data(), scaled.data(), 1.0f);
    EXPECT_EQ(scaled, y) << "factor 1.0";
    z = x;
    // Reading and writing the same buffer must give the same values, so a kernel may not overwrite
    // an input that it still needs.
    table.real[k](z.data(), z.data());
    EXPECT_EQ(z, y) << "in place";
  }
  // The number of complex entries differs between tables, so the caller passes it: an index beyond
  // it would read past the table.
  for (int k = 0; k < complexEntries; ++k) {
    const size_t n = size_t{1} << k;
    std::vector<float> x(2 * n);
    for (auto& v : x) v = dist(rng);
    std::vector<Cld> xc(n);
    for (size_t j = 0; j < n; ++j) xc[j] = Cld(x[2 * j], x[2 * j + 1]);
    const std::vector<Cld> want = zvks_test::referenceDft(xc, -1);
    zvks_test::Guarded<float> src(x, 4), dst(2 * n, 12);
    table.complex[k](src.data(), dst.data());
    const std::vector<float> y = dst.values();
    std::vector<Cld> got(n);
    for (size_t j = 0; j < n; ++j) got[j] = Cld(y[2 * j], y[2 * j + 1]);
    EXPECT_LE(zvks_test::relativeRms(got, want), 5e-7L) << "complex " << k;
    EXPECT_TRUE(dst.guardsIntact());
    std::vector<float> scaled(2 * n), half(2 * n);
    table.complexScaled[k](x.data(), scaled.data(), 1.0f);
    EXPECT_EQ(scaled, y);
    table.complexScaled[k](x.data(), half.data(), 0.5f);
    // With a factor of 0.5 the scaled kernel may round differently from scaling the plain result
    // afterwards, hence the small absolute tolerance.
    for (size_t j = 0; j < 2 * n; ++j) EXPECT_NEAR(half[j], 0.5f * y[j], 1e-6f);
  }
}

TEST(SmallKernels, EveryTableMatchesTheReference) {
  checkSmallKernels(base_zvksFftFwdSmallKernels_32f, 6);
  if (zvks_test::levelRunnable("u8")) checkSmallKernels(u8_zvksFftFwdSmallKernels_32f, 6);
  if (zvks_test::levelRunnable("n8")) checkSmallKernels(n8_zvksFftFwdSmallKernels_32f, 6);
  if (zvks_test::levelRunnable("y8")) checkSmallKernels(y8_zvksFftFwdSmallKernels_32f, 6);
  // This table has a seventh complex kernel, order 6 or 64 points; the others stop at order 5.
  if (zvks_test::levelRunnable("e9")) checkSmallKernels(e9_zvksFftFwdSmallKernels_32f, 7);
  EXPECT_EQ(zvksFftSmallKernelsMdct_32fc.base[4], base_ownzvksFftFwdSmall_32fc_Order4);
  EXPECT_EQ(zvksFftSmallKernelsMdct_32fc.e9Scaled[6], e9_ownzvksFftFwdSmall_32fc_Order6_Scaled);
  // Fixes the layout as 50 pointers, so adding or removing an entry shows up here.
  EXPECT_EQ(sizeof(zvksFftSmallKernelsMdct_32fc), 50 * sizeof(void*));
}

TEST(SmallKernels, PinnedBitPatterns) {
  // A unit sample at index 1 makes bin k equal e^(-2 pi i k / 8). The packed result is therefore
  // 1, -1, then the bins at 45, 90 and 135 degrees.
  const float impulse8[8] = {0, 1, 0, 0, 0, 0, 0, 0};
  float y[8];
  base_ownzvksFftFwdSmall_32f_Order3(impulse8, y);
  const uint32_t want8[8] = {0x3F800000, 0xBF800000, 0x3F3504F3, 0xBF3504F3, 0, 0xBF800000, 0xBF3504F3, 0xBF3504F3};
  // Comparing bits also tells +0 from -0, which a float comparison treats as equal: element 4 must
  // be +0.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(std::bit_cast<uint32_t>(y[k]), want8[k]) << k;
  // The same impulse in complex form gives 1, -i, -1 and i.
  const float z4[8] = {0, 0, 1, 0, 0, 0, 0, 0};
  float x4[8];
  base_ownzvksFftFwdSmall_32fc_Order2(z4, x4);
  const float wantZ4[8] = {1, 0, 0, -1, -1, 0, 0, 1};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(x4[k], wantZ4[k]);
  // The unscaled packed result is 10, -2, -2, 2; the factor 0.5 halves each value without
  // rounding.
  const float ramp[4] = {1, 2, 3, 4};
  float r4[4];
  ownzvksFftFwdSmall_32f_Order2_Scaled(ramp, r4, 0.5f);
  const float wantR4[4] = {5, -1, -1, 1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(r4[k], wantR4[k]);
}

// The forward real split step, one float operation at a time in the order its definition gives, on a table laid
// out the way each level's builder lays it: groups of four first components and then four second components
// (base, n8), or pairs (u8, y8, e9), in bin order 2, 1, 4, 3, ...
namespace split {

struct Form {
  const char* level;
  int64_t twoLevelFrom;  // complex points from which the table is the two-level one
  // True when the two components of an entry are neighbours, false for groups of four first and
  // four second components.
  bool pairs;
};
const Form kForms[] = {{"base", 0x40000, false},
                       {"u8", 0x40000, true},
                       {"n8", 0x20000, false},
                       {"y8", 0x100000, true},
                       {"e9", 0x40000, true}};

// Holds either (A, B) of the direct form or (re, im) of a fine or coarse factor.
struct Pair {
  float first, second;
};

// sin(2 pi i / N) in single precision, i = 0 .. N/4.
std::vector<float> sines(int64_t bigN) {
  std::vector<float> s(bigN / 4 + 1);
  for (int64_t i = 0; i < bigN / 4; ++i)
    s[i] = static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(i) / bigN));
  // The last entry is set to exactly one, and the loop above stops just before it.
  s[bigN / 4] = 1.0f;
  return s;
}

// The values of a table for n complex points (N = 2n real ones). Direct: (A, B) = (cos / 2, (1 - sin) / 2) of bins
// 1 .. N/4. Two-level: the fine (re, im) of e^(-2 pi i f / N), f = 1 .. 1024, and the coarse of e^(-2 pi i 1024 j / N).
struct Table {
  std::vector<Pair> direct, fine, coarse;
};

// Computes the values in bin order only; layOut then arranges them for a level, so reference can
// read the same table without knowing any layout.
Table build(const std::vector<float>& s, int64_t n, bool twoLevel) {
  const int64_t bigN = 2 * n;
  // The cosine is the quarter wave read backwards, so i must lie in 0 .. N/4.
  auto c = [&](int64_t i) { return s[bigN / 4 - i]; };
  Table t;
  if (!twoLevel) {
    // B is formed in double and rounded once to float. A float subtraction from rounded halves
    // could differ in the last bit, and the test compares bits.
    for (int64_t k = 1; k <= bigN / 4; ++k)
      t.direct.push_back({0.5f * c(k), static_cast<float>(0.5 - 0.5 * static_cast<double>(s[k]))});
    return t;
  }
  // Subtracting from 0.0f gives +0 for a zero sine, where a plain negation would give -0. This
  // matters for the first coarse entry, whose angle is 0.
  for (int64_t f = 1; f <= 1024; ++f) t.fine.push_back({c(f), 0.0f - s[f]});
  // Each coarse step spans 1024 bins and n / 2 = N/4 bins are needed, which makes N/4096 entries:
  // 128 for N = 2^19.
  for (int64_t j = 0; j < bigN / 4096; ++j) t.coarse.push_back({c(1024 * j), 0.0f - s[1024 * j]});
  return t;
}

// The table in a level's layout: the entries of bins 1, 2, ... in the order 2, 1, 4, 3, ..., as pairs or as groups
// of four first and four second components; the coarse pairs behind them.
std::vector<float> layOut(const Table& t, bool pairs) {
  const std::vector<Pair>& entries = t.fine.empty() ? t.direct : t.fine;
  std::vector<float> table(2 * entries.size());
  for (size_t k = 1; k <= entries.size(); ++k) {
    // Flipping the lowest bit of the zero-based index exchanges neighbours, so bin 1 goes to place
    // 1 and bin 2 to place 0.
    const size_t place = (k - 1) ^ 1;
    if (pairs) {
      table[2 * place] = entries[k - 1].first;
      table[2 * place + 1] = entries[k - 1].second;
    } else {
      // Place 5 is the second slot of the second group, so its first component goes to index 9 and
      // its second to 13. The number of entries must be a multiple of four; the smallest size, 8
      // points, has exactly four.
      table[8 * (place / 4) + place % 4] = entries[k - 1].first;
      table[8 * (place / 4) + 4 + place % 4] = entries[k - 1].second;
    }
  }
  // The coarse factors stay as plain pairs in natural order, whichever layout the fine entries
  // use.
  for (const Pair& e : t.coarse) table.insert(table.end(), {e.first, e.second});
  return table;
}

// Bins k = 1 .. n/2 against their partners n - k; element 0 stays. The middle bin, its own partner, keeps the
// partner's result.
std::vector<float> reference(std::vector<float> z, int64_t n, const Table& t) {
  // Both partners are computed from the original values, so the input is kept apart from the array
  // being written.
  const std::vector<float> in = z;
  for (int64_t k = 1; k <= n / 2; ++k) {
    const float are = in[2 * k], aim = in[2 * k + 1], bre = in[2 * (n - k)], bim = in[2 * (n - k) + 1];
    float front[2], back[2];
    if (t.fine.empty()) {
      const float A = t.direct[k - 1].first, B = t.direct[k - 1].second;
      // The sums and products are separate float operations in a fixed order. Regrouping them is
      // equal in algebra but can change the last bit.
      const float D = are - bre, S = aim + bim;
      const float T = S * A + D * B, U = S * B - D * A;
      front[0] = bre + T;
      front[1] = U - bim;
      back[0] = are - T;
      back[1] = U - aim;
    } else {
      // The fine factors start at 1, so the index is k - 1: bin 1024 uses coarse 0 and fine 1024,
      // and bin 1025 uses coarse 1 and fine 1. Their product has the angle of bin k.
      const Pair C = t.coarse[(k - 1) / 1024], F = t.fine[(k - 1) % 1024];
      const float gre = C.first * F.first - C.second * F.second, gim = C.first * F.second + C.second * F.first;
      // The direct form has the factor one half in its table; here the inputs are halved instead.
      const float a2re = 0.5f * are, a2im = 0.5f * aim, b2re = 0.5f * bre, b2im = 0.5f * bim;
      const float P = a2re + b2re, M = a2im - b2im, D = a2re - b2re, S = a2im + b2im;
      const float T = S * gre + D * gim, U = S * gim - D * gre;
      front[0] = P + T;
      front[1] = M + U;
      back[0] = P - T;
      back[1] = U - M;
    }
    // The front is stored before the back. At k = n / 2 both go to the same two floats, so
    // swapping the stores would change the middle bin.
    z[2 * k] = front[0];
    z[2 * k + 1] = front[1];
    z[2 * (n - k)] = back[0];
    z[2 * (n - k) + 1] = back[1];
  }
  return z;
}

}  // namespace split

// Both forms of every level's split step to the bit, at sizes from the smallest to each level's two-level
// threshold: at 0x20000 points only n8 is two-level, at 0x40000 all but y8, at 0x100000 all of them. The data start
// on 16-byte boundaries and off them.
TEST(RealSplit, EveryLevelFollowsTheOrderOfOperations) {
  std::mt19937 rng(41);
  std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
  std::uniform_int_distribution<int> exponent(-12, 12);
  for (int64_t n : {8, 16, 32, 256, 4096, 0x20000, 0x40000, 0x100000}) {
    std::vector<float> z(2 * n);
    // Magnitudes spread over many powers of two make the rounding depend on the order of
    // operations, so a regrouped kernel is likely to show a difference.
    for (auto& v : z) v = std::ldexp(mantissa(rng), exponent(rng));
    const std::vector<float> s = split::sines(2 * n);
    for (bool twoLevel : {false, true}) {
      std::vector<const split::Form*> forms;
      for (const split::Form& form : split::kForms)
        if (zvks_test::levelRunnable(form.level) && (n >= form.twoLevelFrom) == twoLevel) forms.push_back(&form);
      if (forms.empty()) continue;
      const split::Table table = split::build(s, n, twoLevel);
      const std::vector<float> want = split::reference(z, n, table);
      for (const split::Form* form : forms) {
        SCOPED_TRACE(testing::Message() << form->level << ", " << n << " points" << (twoLevel ? ", two-level" : ""));
        zvks_test::Guarded<float> twiddles(split::layOut(table, form->pairs), 0);
        for (size_t offset : {0, 4}) {
          zvks_test::Guarded<float> data(z, offset);
          // Looks up the kernel by the form's level name, since the table was laid out for that
          // level alone.
          for (const auto& v : ZVKS_VARIANTS(ownzvksFftFwdRealSplit_32f))
            if (std::string_view(v.level) == form->level) v.fn(data.data(), static_cast<int>(n), 1, twiddles.data());
          const std::vector<float> got = data.values();
          int64_t wrong = 0;
          for (int64_t i = 0; i < 2 * n; ++i)
            wrong += std::bit_cast<uint32_t>(got[i]) != std::bit_cast<uint32_t>(want[i]);
          EXPECT_EQ(wrong, 0) << "offset " << offset;
          EXPECT_TRUE(data.guardsIntact());
        }
        EXPECT_TRUE(twiddles.guardsIntact());
      }
    }
  }
}

TEST(Scaling, ChecksAndShortcuts) {
  for (const auto& v : ZVKS_VARIANTS(ownzvksMulCInplace_32f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    float data[19];
    // Pointer and length are both bad here, and the null pointer must be the one reported.
    EXPECT_EQ(v.fn(2.0f, nullptr, 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(2.0f, data, 0), zvksStsLengthErr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and -0.0 are the values that show whether the factors 1 and 0 are treated as plain
    // multiplications.
    for (int i = 0; i < 19; ++i) data[i] = i % 3 == 0 ? nan : -0.0f;
    // A factor of 1.0 must leave the data as it was: NaN stays NaN and -0.0 keeps its sign bit.
    EXPECT_EQ(v.fn(1.0f, data, 19), zvksStsOk);
    EXPECT_TRUE(std::isnan(data[0]));
    EXPECT_EQ(std::bit_cast<uint32_t>(data[1]), 0x80000000u);
    // A zero factor of either sign must store +0 everywhere. An ordinary multiplication would keep
    // the NaNs and give zeros of both signs.
    EXPECT_EQ(v.fn(-0.0f, data, 19), zvksStsOk);
    for (float f : data) EXPECT_EQ(std::bit_cast<uint32_t>(f), 0u);
    for (int n : {1, 10, 11, 19}) {
      zvks_test::Guarded<float> buf(n, 1);
      std::vector<float> values(n);
      for (int i = 0; i < n; ++i) values[i] = 1.5f + i;
      buf.assign(values);
      EXPECT_EQ(v.fn(3.0f, buf.data(), n), zvksStsOk);
      // The products, such as 19.5 * 3 = 58.5, are exact in float, so equality is the right test.
      for (int i = 0; i < n; ++i) EXPECT_EQ(buf.at(i), values[i] * 3.0f);
      EXPECT_TRUE(buf.guardsIntact());
    }
  }
}

TEST(Plans, SizesOfTheLargeAndDecimationPlans) {
  // One row holds the order and the expected sizes of the plan and of the work buffer.
  struct Case {
    int order, plan, work;
  };
  // The work size does not simply grow with the order: it doubles up to 524288 at order 20, drops
  // to 262144 at 21, and is back at 524288 by 28.
  const Case base[] = {{17, 720960, 65536},     {18, 1441856, 131072},   {19, 2883648, 262144},
                       {20, 4723776, 524288},   {21, 8656960, 262144},   {22, 16916544, 262144},
                       {25, 134844480, 262144}, {28, 1078726720, 524288}};
  for (const Case& c : base) {
    int plan, init, work;
    base_ownzvksFftGetSizePlanLarge_32fc(c.order, &plan, &init, &work);
    EXPECT_EQ(plan, c.plan) << c.order;
    EXPECT_EQ(init, 0);
    EXPECT_EQ(work, c.work) << c.order;
  }
  int plan, init, work;
  if (zvks_test::levelRunnable("u8")) {
    // The sizes depend on the level: at order 20 the base level asks for 524288, four times as
    // much as this one. A buffer must therefore be sized by the level that will use it.
    u8_ownzvksFftGetSizePlanLarge_32fc(20, &plan, &init, &work);
    EXPECT_EQ(work, 131072);
  }
  if (zvks_test::levelRunnable("e9")) {
    e9_ownzvksFftGetSizePlanLarge_32fc(22, &plan, &init, &work);
    EXPECT_EQ(work, 2097152);
  }
  // The work size equals 8 * 2^13 and the plan size is 32 more than that.
  ownzvksFftGetSizePlanMT_32fc(13, &plan, &init, &work);
  EXPECT_EQ(plan, 65568);
  EXPECT_EQ(init, 0);
  EXPECT_EQ(work, 65536);
  uint8_t bytes[4] = {1, 2, 3, 4}, copy[4] = {};
  // As with scaling, a null pointer is reported ahead of a zero length.
  EXPECT_EQ(base_ownzvksFftCopy_8u(nullptr, copy, 0), zvksStsNullPointerErr);
  EXPECT_EQ(base_ownzvksFftCopy_8u(bytes, copy, 0), zvksStsLengthErr);
  EXPECT_EQ(base_ownzvksFftCopy_8u(bytes, copy, 4), zvksStsOk);
  EXPECT_EQ(copy[3], 4);
}

TEST(Plans, SplitTwiddleLayouts) {
  // Order 19 takes the two-level form: 1024 fine pairs and 2^19 / 4096 = 128 coarse pairs, which
  // together make the 1152.
  std::vector<float> fwd(2 * 1152 + 64), inv(2 * 1152 + 64);
  std::vector<float> sine((1 << 19) / 4 + 8);
  base_ownzvksFftInitSinTable_32f(19, sine.data());
  base_ownzvksFftInitTwiddlesRealFwd_32f(19, sine.data(), 19, reinterpret_cast<uint8_t*>(fwd.data()));
  base_ownzvksFftInitTwiddlesRealInv_32f(19, sine.data(), 19, reinterpret_cast<uint8_t*>(inv.data()));
  // The forward and inverse builders must produce the same bytes at this order, over 1152 pairs of
  // 8 bytes.
  EXPECT_EQ(std::memcmp(fwd.data(), inv.data(), 8 * 1152), 0);
  // The coarse pairs begin behind 2 * 1024 floats. The first belongs to angle 0, so it is 1 and a
  // zero without a sign bit, as split::build forms it.
  EXPECT_EQ(fwd[2048], 1.0f);
  EXPECT_EQ(std::bit_cast<uint32_t>(fwd[2049]), 0u);
  float order4[8];
  base_ownzvksFftInitTwiddlesRealFwd_32f(4, zvksFftSinTable1024_32f, 10, reinterpret_cast<uint8_t*>(order4));
  // Sixteen real points use the direct form with one group of four bins in the order 2, 1, 4, 3.
  // Slot 2 is then bin 4, where cos / 2 and (1 - sin) / 2 are both zero, and both must be +0.
  EXPECT_EQ(std::bit_cast<uint32_t>(order4[2]), 0u);
  EXPECT_EQ(std::bit_cast<uint32_t>(order4[6]), 0u);
  // Slot 1 holds bin 1. One step of 16 is 64 steps of 1024, so its cosine is the sine entry 64
  // places before the quarter at 256.
  EXPECT_EQ(order4[1], 0.5f * zvksFftSinTable1024_32f[256 - 64]);
}

}  // namespace
