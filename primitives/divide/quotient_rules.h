// quotient_rules.h: what every integer division gives where the quotient's value does not matter.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

#include "common/memory.h"
#include "common/variant.h"

namespace ZVKS_NS {

// 2^n with a zero fraction, made on its exponent field; n must keep it a normal number.
inline float powerOfTwoF(int n) { return std::bit_cast<float>(static_cast<uint32_t>(127 + n) << 23); }
inline double powerOfTwoD(int n) { return std::bit_cast<double>(static_cast<uint64_t>(1023 + n) << 52); }

// A zero divisor's result: 0 for a zero dividend, else the saturation value of the dividend's sign.
template <typename T>
constexpr T zeroDivisorResult(T dividend) {
  if (dividend == 0) return 0;
  return dividend > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// The quotients of the scale factors outside a kernel's range; true when a divisor was zero.
// Above the range every quotient of a nonzero divisor rounds to 0. Below it every nonzero dividend saturates by the
// sign of its quotient, a zero divisor counting as positive.
template <typename T>
bool fixedScaleQuotients(const T* pDivisor, const T* pDividend, T* pDst, int len, bool aboveRange) {
  bool zeroDivisor = false;
  for (int i = 0; i < len; ++i) {
    const T d = load<T>(pDivisor + i);
    const T x = load<T>(pDividend + i);
    zeroDivisor |= d == 0;
    T q;
    if (aboveRange)
      q = d == 0 ? zeroDivisorResult(x) : T{0};
    else
      q = x == 0 ? T{0} : ((x < 0) == (d < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min());
    store<T>(pDst + i, q);
  }
  return zeroDivisor;
}

}  // namespace ZVKS_NS
