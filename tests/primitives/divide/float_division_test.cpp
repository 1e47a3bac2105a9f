// Tests of the floating-point divisions: accuracy against long double quotients, and a table of special values.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "divide/element_types.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kInfD = std::numeric_limits<double>::infinity();

// Units in the last place between two finite values of the same type.
template <typename T>
int64_t ulps(T a, T b) {
  using U = std::conditional_t<sizeof(T) == 4, int32_t, int64_t>;
  // Maps the bit pattern to an integer that rises with the value, so that subtracting two of them
  // counts the steps between. Negative floats have patterns that grow with magnitude, hence the
  // reflection: -0.0 maps to 0 like +0.0, and the smallest negative subnormal to -1.
  auto ordered = [](T v) {
    const U bits = std::bit_cast<U>(v);
    return bits < 0 ? static_cast<int64_t>(std::numeric_limits<U>::min()) - bits : static_cast<int64_t>(bits);
  };
  const int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

// Used where == cannot decide: a NaN never equals itself, and its sign and payload are part of
// what is pinned.
uint32_t bitsOf(float v) { return std::bit_cast<uint32_t>(v); }
uint64_t bitsOf(double v) { return std::bit_cast<uint64_t>(v); }

// Magnitudes from 2^-40 to 2^40 of both signs, so that groups meet every exponent the estimate serves.
template <typename T>
std::vector<T> ordinaryValues(size_t count, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::vector<T> v(count);
  // Nothing here is zero, infinite or subnormal, so the kernels must return 0. Quotients stay
  // within about 2^-81 to 2^81 and squared magnitudes of complex values below about 2^84, both
  // well inside the range of a float.
  for (auto& x : v) x = static_cast<T>(std::ldexp(mantissa(gen), exponent(gen)) * (gen() % 2 ? 1 : -1));
  return v;
}

TEST(SingleDivision, RealQuotientsWithinFourUnits) {
  const std::vector<float> b = ordinaryValues<float>(300, 1), a = ordinaryValues<float>(300, 2);
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_32f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const size_t offset : {0, 1, 4, 8, 12}) {
      Guarded<float> out(b.size(), offset);
      EXPECT_EQ(v.fn(b.data(), a.data(), out.data(), static_cast<int>(b.size())), 0);
      EXPECT_TRUE(out.guardsIntact());
      for (size_t i = 0; i < b.size(); ++i) ASSERT_LE(ulps(out.at(i), a[i] / b[i]), 4) << i;
    }
  }
  // This form divides one constant by each element, so the value is the dividend and the array
  // holds the divisors.
  for (const auto& v : ZVKS_VARIANTS(ownzvksDivCRev_32f)) {
    if (!v.runnable) continue;
    const float value = 3.7f;
    std::vector<float> out(b.size());
    EXPECT_EQ(v.fn(b.data(), &value, out.data(), static_cast<int>(b.size())), 0);
    for (size_t i = 0; i < b.size(); ++i) ASSERT_LE(ulps(out[i], value / b[i]), 4) << v.level << " " << i;
  }
  std::vector<float> out(b.size());
  EXPECT_EQ(base_ownzvksDiv_32f_KeepFlags(b.data(), a.data(), out.data(), static_cast<int>(b.size())), 0);
  for (size_t i = 0; i < b.size(); ++i) ASSERT_LE(ulps(out[i], a[i] / b[i]), 4) << i;
}

// Elements beside a zero divisor, and operands the estimate cannot serve, are divided exactly.
TEST(SingleDivision, SpecialValuesAndExactElements) {
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_32f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    // The first four divisors are zeros, the next four put an ordinary value beside extremes, 8 to
    // 11 are plain, and the last four mix one ordinary divisor with three extremes. 1e-40f and
    // 1e-41f are subnormal, below the smallest normal float of about 1.2e-38.
    alignas(16) float b[16] = {0, 0, 0, -0.0f, 3, 1e38f, 1e-40f, kInf, 3, 3, 3, 3, 7, 1e38f, 1e-41f, 3e38f};
    alignas(16) float a[16] = {1, -3, 0, 5, 1, 1e38f, 1e-40f, 1, 1, 1, 1, 1, 1, 3e38f, 1e-39f, 1e-30f};
    alignas(16) float q[16];
    EXPECT_EQ(v.fn(b, a, q, 16), 1);
    EXPECT_EQ(q[0], kInf);
    EXPECT_EQ(q[1], -kInf);
    // 0 / 0 must give the positive quiet NaN; the processor's own default NaN has the sign bit
    // set, so the bits are compared.
    EXPECT_EQ(bitsOf(q[2]), 0x7fc00000u);
    // The divisor is -0.0f, for which IEEE division of 5 would give minus infinity. The infinity
    // takes the sign of the dividend alone.
    EXPECT_EQ(q[3], kInf);
    EXPECT_EQ(q[4], 1.0f / 3.0f);  // the block holds a zero divisor: exact
    for (int k = 8; k < 13; ++k) EXPECT_LE(ulps(q[k], a[k] / b[k]), 4) << k;
    for (int k = 13; k < 16; ++k) EXPECT_EQ(q[k], a[k] / b[k]) << k;  // out of the estimate's reach: exact
    // Elements 5 to 7 were not checked in the full run. Here each goes alone, as a vector of
    // length one, and must return 0 because a huge, subnormal or infinite divisor is not a zero
    // divisor.
    EXPECT_EQ(v.fn(b + 5, a + 5, q, 1), 0);
    EXPECT_EQ(q[0], 1.0f);  // 1e38 / 1e38
    EXPECT_EQ(v.fn(b + 6, a + 6, q, 1), 0);
    EXPECT_EQ(q[0], 1.0f);
    EXPECT_EQ(v.fn(b + 7, a + 7, q, 1), 0);
    EXPECT_EQ(q[0], 0.0f);
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksDivCRev_32f)) {
    if (!v.runnable) continue;
    alignas(16) float b[2] = {0, -4};
    alignas(16) float q[2];
    const float two = 2;
    EXPECT_EQ(v.fn(b, &two, q, 2), 1);
    EXPECT_EQ(q[0], kInf);
    EXPECT_EQ(q[1], -0.5f);
  }
}

// Runs the KeepFlags kernels under several MXCSR values and checks the word they leave. The
// divisions by zero among the operands would normally raise the invalid and divide-by-zero flags,
// so a kernel that does not put them back is noticed.
TEST(SingleDivision, KeepFlagsGivesBackTheCallersWord) {
  const uint32_t saved = _mm_getcsr();
  const float b[3] = {0, 0, 2}, a[3] = {0, -1, 1};
  float q[3];
  for (const uint32_t entry : {0x1f80u, 0x1fc0u, 0x1f85u}) {  // clean; denormals-are-zero; flags already raised
    _mm_setcsr(entry);
    const int result = base_ownzvksDiv_32f_KeepFlags(b, a, q, 3);
    const uint32_t exit = _mm_getcsr();
    // The caller's word is restored before any expectation runs, so a changed mode cannot affect
    // the comparisons or later tests. The exit word has to be read first.
    _mm_setcsr(saved);
    EXPECT_EQ(result, 1);
    // This entry point has its own pattern for 0 / 0, with the quiet bit clear, unlike the
    // 0x7fc00000 expected from ownzvksDiv_32f.
    EXPECT_EQ(bitsOf(q[0]), 0x7fbfffffu);
    EXPECT_EQ(bitsOf(q[1]), 0xff800000u);
    EXPECT_EQ(q[2], 0.5f);
    // The mask keeps the control bits and the invalid and divide-by-zero flags, and leaves out
    // denormal, overflow, underflow and inexact. Entry 0x1f85 has both kept flags raised, and they
    // must still be raised on return.
    EXPECT_EQ(exit & 0xffc5u, entry & 0xffc5u) << std::hex << entry;
  }
  const Zvks32fc cb[2] = {{0, 0}, {1, 1}}, ca[2] = {{1, 1}, {2, 0}};
  Zvks32fc cq[2];
  for (const uint32_t entry : {0x1f80u, 0x1fc0u, 0x1f81u}) {
    _mm_setcsr(entry);
    const int result = base_ownzvksDiv_32fc_KeepFlags(cb, ca, cq, 2);
    const uint32_t exit = _mm_getcsr();
    _mm_setcsr(saved);
    EXPECT_NE(result, 0);
    EXPECT_TRUE(std::isnan(cq[0].re) && std::isnan(cq[0].im));
    EXPECT_EQ(cq[1].re, 1.0f);
    EXPECT_EQ(cq[1].im, -1.0f);
    // The mask is narrower for complex division: of the flags only invalid is compared, so
    // divide-by-zero may differ.
    EXPECT_EQ(exit & 0xffc1u, entry & 0xffc1u) << std::hex << entry;
  }
}

std::complex<long double> wide(Zvks32fc z) { return {z.re, z.im}; }
std::complex<long double> wide(Zvks64fc z) { return {z.re, z.im}; }

template <typename C, typename T>
std::vector<C> complexValues(size_t count, uint32_t seed) {
  // Neighbouring values become the real and imaginary part of one element, hence twice the count.
  const std::vector<T> parts = ordinaryValues<T>(2 * count, seed);
  std::vector<C> v(count);
  for (size_t i = 0; i < count; ++i) v[i] = {parts[2 * i], parts[2 * i + 1]};
  return v;
}

// Error of each part measured against the quotient's magnitude, in units of its last place.
template <typename C, typename T>
void expectComplexQuotients(const std::vector<C>& b, const std::vector<C>& a, const C* q, double units) {
  for (size_t i = 0; i < b.size(); ++i) {
    const std::complex<long double> ref = wide(a[i]) / wide(b[i]);
    // A part that nearly cancels can be far smaller than the quotient, so its own last place would
    // be too strict a measure. For 3 + 4i the magnitude is 5, and four units in float allow 20 *
    // 2^-23, about 2.4e-6, on either part.
    const long double unit = std::abs(ref) * std::numeric_limits<T>::epsilon();
    ASSERT_LE(std::fabs(static_cast<long double>(q[i].re) - ref.real()), units * unit) << i;
    ASSERT_LE(std::fabs(static_cast<long double>(q[i].im) - ref.imag()), units * unit) << i;
  }
}

TEST(SingleDivision, ComplexQuotientsAndZeroDivisors) {
  const auto b = complexValues<Zvks32fc, float>(200, 3), a = complexValues<Zvks32fc, float>(200, 4);
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_32fc)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const size_t offset : {0, 8}) {
      Guarded<Zvks32fc> out(b.size(), offset);
      EXPECT_EQ(v.fn(b.data(), a.data(), out.data(), static_cast<int>(b.size())), 0);
      expectComplexQuotients<Zvks32fc, float>(b, a, out.values().data(), 4);
    }
    // The three pairs are a zero dividend, a zero divisor, and a divisor whose square is 1e-44.
    // That is only about seven times the smallest float subnormal, so a reciprocal built from it
    // would lose nearly all precision.
    const Zvks32fc zb[3] = {{3, 4}, {0, 0}, {1e-22f, 0}}, za[3] = {{0, 0}, {1, 1}, {1e-22f, 1e-22f}};
    Zvks32fc q[3];
    EXPECT_NE(v.fn(zb, za, q, 3), 0);
    EXPECT_EQ(q[0].re, 0.0f);
    EXPECT_EQ(q[0].im, 0.0f);
    EXPECT_EQ(bitsOf(q[1].re), 0x7fc00000u);
    EXPECT_EQ(bitsOf(q[1].im), 0x7fc00000u);
    EXPECT_NEAR(q[2].re, 1.0f, 1e-6f);  // a subnormal squared magnitude is divided exactly
    EXPECT_NEAR(q[2].im, 1.0f, 1e-6f);
  }
  std::vector<Zvks32fc> out(b.size());
  EXPECT_EQ(base_ownzvksDiv_32fc_KeepFlags(b.data(), a.data(), out.data(), static_cast<int>(b.size())), 0);
  expectComplexQuotients<Zvks32fc, float>(b, a, out.data(), 4);
}

TEST(DoubleDivision, ProductFormsWithinTenUnits) {
  // 203 elements leave a remainder after blocks of any even size, so a tail is reached as well.
  const std::vector<double> b = ordinaryValues<double>(203, 5), a = ordinaryValues<double>(203, 6);
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_64f)) {
    if (!v.runnable) continue;
    for (const size_t offset : {0, 8, 3}) {
      Guarded<double> out(b.size(), offset);
      EXPECT_EQ(v.fn(b.data(), a.data(), out.data(), static_cast<int>(b.size())), 0);
      for (size_t i = 0; i < b.size(); ++i) ASSERT_LE(ulps(out.at(i), a[i] / b[i]), 10) << v.level << " " << i;
    }
  }
  std::vector<double> out(b.size());
  EXPECT_EQ(base_ownzvksDiv_64f_Scalar(b.data(), a.data(), out.data(), static_cast<int>(b.size())), 0);
  for (size_t i = 0; i < b.size(); ++i) ASSERT_LE(ulps(out[i], a[i] / b[i]), 10) << i;

  const auto cb = complexValues<Zvks64fc, double>(101, 7), ca = complexValues<Zvks64fc, double>(101, 8);
  std::vector<Zvks64fc> cq(cb.size());
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_64fc)) {
    if (!v.runnable) continue;
    EXPECT_EQ(v.fn(cb.data(), ca.data(), cq.data(), static_cast<int>(cb.size())), 0);
    expectComplexQuotients<Zvks64fc, double>(cb, ca, cq.data(), 10);
  }
  EXPECT_EQ(base_ownzvksDiv_64fc_Scalar(cb.data(), ca.data(), cq.data(), static_cast<int>(cb.size())), 0);
  expectComplexQuotients<Zvks64fc, double>(cb, ca, cq.data(), 10);
}

TEST(DoubleDivision, SpecialValuesInEveryPosition) {
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_64f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const int at : {0, 3, 9}) {  // the head, inside a block, the tail
      alignas(16) double b[10] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, a[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
      alignas(16) double q[10];
      b[at] = 0;
      for (const double x : {1.0, -2.0, 0.0}) {
        a[at] = x;
        // Only a nonzero result is required here, and the NaN of 0 / 0 is accepted with any sign
        // or payload.
        EXPECT_NE(v.fn(b, a, q, 10), 0);
        if (x == 0)
          EXPECT_TRUE(std::isnan(q[at]));
        else
          EXPECT_EQ(q[at], x > 0 ? kInfD : -kInfD);
      }
    }
    alignas(16) double b[8] = {3, 3, 3, 3, 3, 3, 3, 3}, a[8] = {1, 1, 1, 1, 1, 1, 1, 1}, q[8];
    EXPECT_EQ(v.fn(b, a, q, 8), 0);
    // The double nearest to 1/3 ends in 5, so this pins the result of the product form; a plain
    // division of 1 by 3 would fail the line.
    EXPECT_EQ(bitsOf(q[0]), 0x3fd5555555555554u);  // four units in the last place
    // A zero divisor beside an infinite one is reported; tiny and huge divisors divide exactly.
    const double special[8] = {0, kInfD, 1e-100, 1e-100, 1e300, 1e300, 1e-300, 1e-300};
    const double five[8] = {5, 5, 1, 1, 1, 1, 1, 1};
    EXPECT_NE(v.fn(special, five, q, 8), 0);
    EXPECT_EQ(q[0], kInfD);
    EXPECT_EQ(q[1], 0.0);
    // No divisor is zero, yet the product of the first four, 1e-400, underflows to 0. The call
    // must still return 0 and the quotients must equal plain division.
    const double tiny[8] = {1e-100, 1e-100, 1e-100, 1e-100, 1e300, 1e-300, 1e150, 1e-160};
    EXPECT_EQ(v.fn(tiny, a, q, 8), 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(q[k], 1.0 / tiny[k]) << k;
  }
  const double nanDivisor = std::numeric_limits<double>::quiet_NaN(), one = 1;
  double q;
  // For the scalar form a NaN divisor is reported like a zero one.
  EXPECT_EQ(base_ownzvksDiv_64f_Scalar(&nanDivisor, &one, &q, 1), 1);
  EXPECT_EQ(bitsOf(q), 0x7ff8000000000000u);
  // Multiplying even two neighbours leaves the range of a double here: 1e-200 squared underflows
  // and 1e300 squared overflows.
  const double tiny[8] = {1e-200, 1e-200, 1e-200, 1e-200, 1e300, 1e300, 1e300, 1e-300};
  const double ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  double q8[8];
  EXPECT_EQ(base_ownzvksDiv_64f_Scalar(tiny, ones, q8, 8), 0);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(q8[k], 1.0 / tiny[k]) << k;

  // The squared magnitude 1e200 still fits, but the product of two of them, 1e400, overflows.
  // 1e-170 squared underflows to 0 although the divisor is not zero; only the scalar call, with
  // length 4, includes that element.
  const Zvks64fc zb[4] = {{1e100, 0}, {1e100, 0}, {0, 0}, {1e-170, 0}},
                 za[4] = {{1e100, 0}, {1e100, 0}, {1, 1}, {1e-170, 0}};
  Zvks64fc zq[4];
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_64fc)) {
    if (!v.runnable) continue;
    EXPECT_NE(v.fn(zb, za, zq, 3), 0);
    EXPECT_EQ(zq[0].re, 1.0);
    EXPECT_EQ(zq[1].re, 1.0);
    EXPECT_EQ(bitsOf(zq[2].re), 0x7ff8000000000000u);
  }
  EXPECT_NE(base_ownzvksDiv_64fc_Scalar(zb, za, zq, 4), 0);
  EXPECT_EQ(zq[0].re, 1.0);
  // The scalar form's imaginary NaN is pinned with the sign bit set, so it has to be compared by
  // bits.
  EXPECT_EQ(bitsOf(zq[2].im), 0xfff8000000000000u);
}

}  // namespace
