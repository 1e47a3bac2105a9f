// div_32f.cpp: single-precision real and complex divisions (compiled once per level).
//
// The quotients come from the processor's reciprocal estimate and one correction where the operands allow it, and
// from exact division where a group holds a zero divisor or an operand is subnormal, huge, infinite or NaN. Which
// elements form a group follows the destination's address, so the grouping below is kept as it is.
#include <xmmintrin.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "common/memory.h"
#include "common/mxcsr_frame.h"
#include "divide/element_types.h"
#include "divide/float_lanes.h"

namespace ZVKS_NS {
namespace {

constexpr int kQuad = 4;
constexpr int kBlock = 8;
constexpr int kFlagBlock = 16;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint32_t kQuietNaN = 0x7fc00000;
// The special value of 0 / 0 and NaN / 0 in the kernels that keep the status flags, and its quiet form.
constexpr uint32_t kSignallingNaN = 0x7fbfffff;
constexpr uint32_t kSignallingNaNQuieted = 0x7fffffff;
constexpr uint32_t kMagnitudeBits = 0x7fffffff;
constexpr int32_t kSmallestNormalBits = 0x00800000;
constexpr float kSmallestNormal = 0x1p-126f;
// Squared magnitudes from here on have a reciprocal estimate of 0.
constexpr float kEstimateLimit = 0x1p126f;
constexpr uint32_t kDivideByZeroFlag = 0x0004;

float fromBits(uint32_t bits) { return std::bit_cast<float>(bits); }
unsigned addressBits(const void* p, unsigned mask) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)) & mask;
}

// A zero or NaN divisor: +inf or -inf by the dividend's sign, a quiet NaN for a zero or NaN dividend.
float exactLane(float a, float b, int& result) {
  if (b == 0.0f || b != b) {
    result = 1;
    if (b != b || a == 0.0f || a != a) return fromBits(kQuietNaN);
    return a > 0.0f ? kInfinity : -kInfinity;
  }
  return a / b;
}

float refinedLane(float a, float b) {
  return floatlane::estimateServes(a, b) ? floatlane::correctedQuotient(a, b) : a / b;
}

// count lanes of 1 to 4; a group with a zero divisor divides every lane exactly.
int quadStep(const float* b, const float* a, float* q, int count) {
  bool zero = false;
  for (int k = 0; k < count; ++k) zero |= b[k] == 0.0f;
  int result = 0;
  for (int k = 0; k < count; ++k) q[k] = zero ? exactLane(a[k], b[k], result) : refinedLane(a[k], b[k]);
  return result;
}

// The elements [i, i + count) of a division through quadStep, by loaded copies.
template <typename Dividend>
int quadAt(const float* pDivisor, Dividend dividend, float* pDst, int i, int count) {
  float b[kQuad] = {1, 1, 1, 1}, a[kQuad] = {1, 1, 1, 1}, q[kQuad] = {};  // spare lanes: 1 / 1
  for (int k = 0; k < count; ++k) {
    b[k] = load<float>(pDivisor + i + k);
    a[k] = dividend(i + k);
  }
  const int result = quadStep(b, a, q, count);
  for (int k = 0; k < count; ++k) store<float>(pDst + i + k, q[k]);
  return result;
}

// The walk shared by the real kernels: on addresses that are not multiples of 4, groups of four, a pair and a
// single element; otherwise single and pair steps to the destination's 16-byte boundary, blocks of eight, a group
// of four, a pair, a single element.
template <typename Quad, typename Block>
void walkReal(int len, const float* pDst, bool misaligned, Quad quad, Block block) {
  int i = 0;
  if (misaligned) {
    for (; len - i >= kQuad; i += kQuad) quad(i, kQuad);
  } else {
    if (addressBits(pDst, 4) != 0) quad(i++, 1);
    if (i < len && addressBits(pDst + i, 8) != 0 && len - i >= 2) {
      quad(i, 2);
      i += 2;
    }
    for (; len - i >= kBlock; i += kBlock) block(i);
    if (len - i >= kQuad) {
      quad(i, kQuad);
      i += kQuad;
    }
  }
  if (len - i >= 2) {
    quad(i, 2);
    i += 2;
  }
  if (i < len) quad(i, 1);
}

// The complex numerators and squared magnitude of b / a's quotient, in this order of operations.
struct ComplexTerms {
  float d, re, im;
};
ComplexTerms complexTerms(Zvks32fc b, Zvks32fc a) {
  return {b.re * b.re + b.im * b.im, b.re * a.re + a.im * b.im, b.re * a.im - b.im * a.re};
}

bool reciprocalEstimateServes(float d) { return d >= kSmallestNormal && d < kEstimateLimit; }

// Lanes of the complex group; a zero squared magnitude gives NaN parts and sets its lane's bit.
int complexQuad(const Zvks32fc* b, const Zvks32fc* a, Zvks32fc* q, int count) {
  int mask = 0;
  for (int k = 0; k < count; ++k) {
    const ComplexTerms t = complexTerms(b[k], a[k]);
    if (t.d == 0.0f) {
      mask |= 1 << k;
      q[k] = {fromBits(kQuietNaN), fromBits(kQuietNaN)};
    } else if (reciprocalEstimateServes(t.d)) {
      const float r = floatlane::newtonReciprocal(t.d);
      q[k] = {t.re * r, t.im * r};
    } else {
      q[k] = {t.re / t.d, t.im / t.d};
    }
  }
  return mask;
}

// The status word around the kernels that keep the caller's flags.
uint32_t statusWord() { return _mm_getcsr(); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" int ZVKS_VARIANT(ownzvksDiv_32f_Quad)(const float* pSrc1, const float* pSrc2, float* pDst, int count) {
  return quadAt(
      pSrc1, [&](int i) { return load<float>(pSrc2 + i); }, pDst, 0, count);
}

extern "C" int ZVKS_VARIANT(ownzvksDiv_32f)(const float* pSrc1, const float* pSrc2, float* pDst, int len) {
  int result = 0;
  const bool misaligned = addressBits(pSrc1, 3) != 0 || addressBits(pSrc2, 3) != 0 || addressBits(pDst, 3) != 0;
  auto quad = [&](int i, int count) {
    result |= ZVKS_VARIANT(ownzvksDiv_32f_Quad)(pSrc1 + i, pSrc2 + i, pDst + i, count);
  };
  // One choice for all eight: a zero divisor anywhere makes the whole block exact.
  auto block = [&](int i) {
    bool zero = false;
    for (int k = 0; k < kBlock; ++k) zero |= load<float>(pSrc1 + i + k) == 0.0f;
    for (int k = 0; k < kBlock; ++k) {
      const float b = load<float>(pSrc1 + i + k), a = load<float>(pSrc2 + i + k);
      store<float>(pDst + i + k, zero ? exactLane(a, b, result) : refinedLane(a, b));
    }
  };
  walkReal(len, pDst, misaligned, quad, block);
  return result;
}

extern "C" int ZVKS_VARIANT(ownzvksDivCRev_32f)(const float* pSrc, const float* pVal, float* pDst, int len) {
  const float value = *pVal;
  auto dividend = [&](int) { return value; };
  int result = 0;
  const bool misaligned = addressBits(pSrc, 3) != 0 || addressBits(pDst, 3) != 0;
  auto quad = [&](int i, int count) { result |= quadAt(pSrc, dividend, pDst, i, count); };
  // Each half of a block chooses for itself.
  auto block = [&](int i) {
    quad(i, kQuad);
    quad(i + kQuad, kQuad);
  };
  walkReal(len, pDst, misaligned, quad, block);
  return result;
}

extern "C" int ZVKS_VARIANT(ownzvksDiv_32fc_Quad)(const Zvks32fc* pSrc1, const Zvks32fc* pSrc2, Zvks32fc* pDst,
                                                  int count) {
  Zvks32fc b[kQuad] = {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, a[kQuad] = {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, q[kQuad] = {};
  for (int k = 0; k < count; ++k) {
    b[k] = load<Zvks32fc>(pSrc1 + k);
    a[k] = load<Zvks32fc>(pSrc2 + k);
  }
  const int mask = complexQuad(b, a, q, count);
  for (int k = 0; k < count; ++k) store<Zvks32fc>(pDst + k, q[k]);
  return mask;
}

// Groups: one element to the destination's 16-byte boundary, groups of four, a pair, one element.
extern "C" int ZVKS_VARIANT(ownzvksDiv_32fc)(const Zvks32fc* pSrc1, const Zvks32fc* pSrc2, Zvks32fc* pDst, int len) {
  int result = 0;
  auto group = [&](int i, int count) {
    result |= ZVKS_VARIANT(ownzvksDiv_32fc_Quad)(pSrc1 + i, pSrc2 + i, pDst + i, count);
  };
  int i = 0;
  if (addressBits(pDst, 8) != 0) group(i++, 1);
  for (; len - i >= kQuad; i += kQuad) group(i, kQuad);
  if (len - i >= 2) {
    group(i, 2);
    i += 2;
  }
  if (i < len) group(i, 1);
  return result;
}

// Zero divisors give sign(a) * inf, and 0x7FBFFFFF for a zero or NaN dividend. Single elements to the
// destination's 16-byte boundary and after the blocks divide exactly; a block of 16 whose divisors are all normal
// or larger takes the estimate.
extern "C" int ZVKS_VARIANT(ownzvksDiv_32f_KeepFlags)(const float* pSrc1, const float* pSrc2, float* pDst, int len) {
  const uint32_t entry = statusWord();
  int result = 0;
  auto exact = [&](int i) {
    const float b = load<float>(pSrc1 + i), a = load<float>(pSrc2 + i);
    float q;
    if (b == 0.0f) {
      result = 1;
      q = a == 0.0f || a != a
              ? fromBits(kSignallingNaN)
              : fromBits((std::bit_cast<uint32_t>(a) & ~kMagnitudeBits) | std::bit_cast<uint32_t>(kInfinity));
    } else {
      q = a / b;
    }
    store<float>(pDst + i, q);
  };
  auto block = [&](int i) {
    bool estimate = true;
    for (int k = 0; k < kFlagBlock; ++k)
      estimate &= static_cast<int32_t>(load<uint32_t>(pSrc1 + i + k) & kMagnitudeBits) > kSmallestNormalBits;
    for (int k = 0; k < kFlagBlock; ++k) {
      if (!estimate) {
        exact(i + k);
        continue;
      }
      store<float>(pDst + i + k, refinedLane(load<float>(pSrc2 + i + k), load<float>(pSrc1 + i + k)));
    }
  };
  int i = 0;
  for (; i < len && addressBits(pDst + i, 12) != 0; ++i) exact(i);
  for (; len - i >= kFlagBlock; i += kFlagBlock) block(i);
  for (; i < len; ++i) exact(i);

  constexpr uint32_t kKept = kMxcsrInvalidFlag | kDivideByZeroFlag;
  const uint32_t exit = statusWord();
  if (((exit ^ entry) & kKept) != 0) _mm_setcsr((exit & ~kKept) | (entry & kKept));
  return result;
}

extern "C" int ZVKS_VARIANT(ownzvksDiv_32fc_KeepFlags)(const Zvks32fc* pSrc1, const Zvks32fc* pSrc2, Zvks32fc* pDst,
                                                       int len) {
  const uint32_t entry = statusWord();
  int result = 0;
  auto byReciprocal = [](const ComplexTerms& t) {
    if (!reciprocalEstimateServes(t.d)) return Zvks32fc{t.re / t.d, t.im / t.d};
    const float r = 1.0f / t.d;
    return Zvks32fc{t.re * r, t.im * r};
  };
  auto terms = [&](int i) { return complexTerms(load<Zvks32fc>(pSrc1 + i), load<Zvks32fc>(pSrc2 + i)); };
  auto scalar = [&](int i) {
    const ComplexTerms t = terms(i);
    Zvks32fc q;
    if (t.d == 0.0f || t.d != t.d) {
      result = 1;
      q = {fromBits(kSignallingNaN), fromBits(kSignallingNaN)};
    } else {
      q = byReciprocal(t);
    }
    store<Zvks32fc>(pDst + i, q);
  };
  auto groupStep = [&](int i, int count) {
    for (int k = 0; k < count; ++k) {
      const ComplexTerms t = terms(i + k);
      Zvks32fc q;
      if (t.d == 0.0f) {
        result |= 1 << k;
        q = {fromBits(kSignallingNaNQuieted), fromBits(kSignallingNaNQuieted)};
      } else {
        q = byReciprocal(t);
      }
      store<Zvks32fc>(pDst + i + k, q);
    }
  };
  auto block = [&](int i) {
    bool newton = true;
    for (int k = 0; k < kBlock; ++k) newton &= std::bit_cast<int32_t>(terms(i + k).d) >= kSmallestNormalBits;
    if (!newton) {
      groupStep(i, kQuad);
      groupStep(i + kQuad, kQuad);
      return;
    }
    for (int k = 0; k < kBlock; ++k) {
      const ComplexTerms t = terms(i + k);
      Zvks32fc q;
      if (reciprocalEstimateServes(t.d)) {
        const float r = floatlane::newtonReciprocal(t.d);
        q = {t.re * r, t.im * r};
      } else {
        q = {t.re / t.d, t.im / t.d};
      }
      store<Zvks32fc>(pDst + i + k, q);
    }
  };
  int i = 0;
  if (addressBits(pDst, 8) != 0) scalar(i++);
  for (; len - i >= kBlock; i += kBlock) block(i);
  if (len - i >= kQuad) {
    groupStep(i, kQuad);
    i += kQuad;
  }
  if (len - i >= 2) {
    groupStep(i, 2);
    i += 2;
  }
  if (i < len) scalar(i);

  const uint32_t exit = statusWord();
  if (result != 0 && (entry & kMxcsrInvalidFlag) == 0 && (exit & kMxcsrInvalidFlag) != 0)
    _mm_setcsr(exit & ~kMxcsrInvalidFlag);
  return result;
}
