// The divisions of the other element types over lengths and destination offsets: nothing written beyond the
// destination, and in-place results (destination = dividends) equal to out-of-place ones at the same alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "divide/element_types.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;

// Draws elements by kind: real values in -100 to 100, integers from the low bits of the generator,
// and two real draws for a complex type. Complex arrays get no planted zero, since is_arithmetic
// is false for them.
template <typename T>
std::vector<T> randomElements(size_t count, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<T> v(count);
  for (auto& x : v) {
    if constexpr (std::is_floating_point_v<T>)
      x = static_cast<T>(std::uniform_real_distribution<double>(-100, 100)(gen));
    else if constexpr (std::is_integral_v<T>)
      x = static_cast<T>(gen());
    else
      x = {static_cast<decltype(x.re)>(std::uniform_real_distribution<double>(-100, 100)(gen)),
           static_cast<decltype(x.re)>(std::uniform_real_distribution<double>(-100, 100)(gen))};
  }
  if constexpr (std::is_arithmetic_v<T>) v[count / 3] = T{0};  // one zero divisor among them
  return v;
}

// call(divisors, dividends, destination, len) -> result, for divisions whose destination has the dividends' type.
template <typename T, typename Call>
void sweep(Call call) {
  // Both arrays have 40 elements, so for arithmetic types both hold their zero at index 13, and
  // lengths from 14 up divide 0 by 0.
  const std::vector<T> divisors = randomElements<T>(40, 1), dividends = randomElements<T>(40, 2);
  for (int len = 1; len <= 40; ++len) {
    for (const size_t offset : zvks_test::sweepOffsets()) {
      Guarded<T> out(static_cast<size_t>(len), offset);
      // Same offset as the out-of-place buffer, because results may depend on how the destination
      // splits into head, blocks and tail. A fresh copy is needed each time, as the call
      // overwrites it.
      Guarded<T> inPlace(std::vector<T>(dividends.begin(), dividends.begin() + len), offset);
      const int r1 = call(divisors.data(), dividends.data(), out.data(), len);
      const int r2 = call(divisors.data(), inPlace.data(), inPlace.data(), len);
      ASSERT_EQ(r1 != 0, r2 != 0) << len << " " << offset;
      ASSERT_TRUE(out.guardsIntact() && inPlace.guardsIntact()) << len << " " << offset;
      const std::vector<T> a = out.values(), b = inPlace.values();
      // Compares bytes, because the NaN from 0 / 0 would never equal itself. The quotients are not
      // checked for accuracy here.
      ASSERT_EQ(std::memcmp(a.data(), b.data(), sizeof(T) * a.size()), 0) << len << " " << offset;
    }
  }
}

TEST(DivisionSweep, InPlaceAndGuardedAtEveryLengthAndOffset) {
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_32f)) {
    if (v.runnable) sweep<float>([&](auto... a) { return v.fn(a...); });
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_32fc)) {
    if (v.runnable) sweep<Zvks32fc>([&](auto... a) { return v.fn(a...); });
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_64f)) {
    if (v.runnable) sweep<double>([&](auto... a) { return v.fn(a...); });
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_64fc)) {
    if (v.runnable) sweep<Zvks64fc>([&](auto... a) { return v.fn(a...); });
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_8u)) {
    // The integer kernels take a scale after the four common arguments, so the lambda appends it:
    // -2 here and 0 for the complex type below.
    if (v.runnable) sweep<uint8_t>([&](auto... a) { return v.fn(a..., -2); });
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_16sc)) {
    if (v.runnable) sweep<Zvks16sc>([&](auto... a) { return v.fn(a..., 0); });
  }
  // These four are called by name because they are not reached through the variant lists above.
  sweep<float>([](auto... a) { return base_ownzvksDiv_32f_KeepFlags(a...); });
  sweep<Zvks32fc>([](auto... a) { return base_ownzvksDiv_32fc_KeepFlags(a...); });
  sweep<double>([](auto... a) { return base_ownzvksDiv_64f_Scalar(a...); });
  sweep<Zvks64fc>([](auto... a) { return base_ownzvksDiv_64fc_Scalar(a...); });
}

}  // namespace
