// Integers widened to floating point.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "convert/convert.h"
#include "support/random.h"
#include "support/variants.h"
#include "sweep.h"

namespace {

// Every value of a 16-bit or narrower type, repeated to fill the longest sweep.
template <typename T>
std::vector<T> everyValue() {
  std::vector<T> values;
  // The counter is wider than T, so it can step past the maximum and end the loop; a counter of
  // type T would wrap around.
  for (int64_t v = std::numeric_limits<T>::min(); v <= std::numeric_limits<T>::max(); ++v)
    values.push_back(static_cast<T>(v));
  return values;
}

template <typename T>
float exactSingle(T x) {
  // Long double holds these integers exactly, so at most one rounding can occur, and none for
  // sources of 16 bits or fewer.
  return static_cast<float>(static_cast<long double>(x));
}

TEST(ConvertIntToFloat, NarrowIntegersAreExact) {
  for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_16s32f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    // Every 16-bit value at one offset pair, then the sweep over a salted prefix.
    const std::vector<int16_t> all = everyValue<int16_t>();
    std::vector<float> out(all.size());
    v.fn(all.data(), out.data(), static_cast<int>(all.size()));
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(out[i], exactSingle(all[i]));
    zvks_test::sweepConversion<int16_t, float>(
        zvks_test::boundaryValues<int16_t>(1027, 3), [&](const int16_t* s, float* d, int n) { v.fn(s, d, n); },
        exactSingle<int16_t>);
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_8s32f)) {
    if (!v.runnable) continue;
    zvks_test::sweepConversion<int8_t, float>(
        everyValue<int8_t>(), [&](const int8_t* s, float* d, int n) { v.fn(s, d, n); }, exactSingle<int8_t>);
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_8u32f)) {
    if (!v.runnable) continue;
    zvks_test::sweepConversion<uint8_t, float>(
        everyValue<uint8_t>(), [&](const uint8_t* s, float* d, int n) { v.fn(s, d, n); }, exactSingle<uint8_t>);
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_16u32f)) {
    if (!v.runnable) continue;
    // The upper half of the range shows whether the source is widened as unsigned: 0xFFFF must
    // become 65535, not -1.
    const std::vector<uint16_t> all = everyValue<uint16_t>();
    std::vector<float> out(all.size());
    v.fn(all.data(), out.data(), static_cast<int>(all.size()));
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(out[i], exactSingle(all[i]));
  }
}

TEST(ConvertIntToFloat, Int32ToDoubleIsExact) {
  for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_32s64f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    // A double has 53 significant bits, enough for any int32_t, so the result does not depend on
    // the rounding mode.
    zvks_test::sweepConversion<int32_t, double>(
        zvks_test::boundaryValues<int32_t>(1027, 5), [&](const int32_t* s, double* d, int n) { v.fn(s, d, n); },
        [](int32_t x) { return static_cast<double>(static_cast<long double>(x)); });
  }
}

// Single precision keeps 24 bits: the nearest single, ties to even, or the one toward zero.
float roundedSingle(int32_t x, bool towardZero) {
  // Widened before negating, since -INT32_MIN does not fit in 32 bits.
  const int64_t magnitude = x < 0 ? -int64_t{x} : x;
  int shift = 0;
  while ((magnitude >> shift) >= (int64_t{1} << 24)) ++shift;
  int64_t kept = magnitude >> shift;
  const int64_t rest = magnitude - (kept << shift);
  // With shift 0 nothing is dropped and the 1 is only a placeholder, as the next test requires
  // shift > 0.
  const int64_t half = shift == 0 ? 1 : int64_t{1} << (shift - 1);
  // 2^24 + 1 gives kept 8388608 and a tie, and the even value stays: 16777216. 2^24 + 3 gives the
  // odd 8388609, which goes up, for 16777220; toward zero it is 16777218.
  if (!towardZero && shift > 0 && (rest > half || (rest == half && (kept & 1)))) ++kept;
  // kept is at most 2^24 even after a carry, so both the cast and ldexp are exact. The function
  // therefore gives the same answer in whichever mode the sweep runs it.
  const float value = std::ldexp(static_cast<float>(kept), shift);
  return x < 0 ? -value : value;
}

TEST(ConvertIntToFloat, Int32ToSingleRoundsInTheCallersMode) {
  std::vector<int32_t> pool = zvks_test::boundaryValues<int32_t>(1027, 9);
  // These three need 25 bits and are exact ties, the first with an even kept part and the others
  // with an odd one.
  pool[0] = (1 << 24) + 1;
  pool[1] = (1 << 24) + 3;
  pool[2] = -(1 << 24) - 3;
  for (bool towardZero : {false, true}) {
    for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_32s32f)) {
      if (!v.runnable) continue;
      SCOPED_TRACE(v.level);
      // Covers the whole sweep, expected values included, and is reset afterwards so that the next
      // variant starts to nearest.
      std::fesetround(towardZero ? FE_TOWARDZERO : FE_TONEAREST);
      zvks_test::sweepConversion<int32_t, float>(
          pool, [&](const int32_t* s, float* d, int n) { v.fn(s, d, n); },
          [&](int32_t x) { return roundedSingle(x, towardZero); });
      std::fesetround(FE_TONEAREST);
    }
  }
}

}  // namespace
