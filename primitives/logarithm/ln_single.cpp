// ln_single.cpp: single-precision logarithms of float, 32-bit and 16-bit vectors (compiled once per level).
//
// An element's last unit depends on its step: the four-element step divides once per element, the eight-element
// step once per pair (i, i + 4). So the choice of steps, which follows the count and the addresses, is kept.
#include <emmintrin.h>

#include <bit>
#include <cstdint>

#include "common/memory.h"
#include "common/saturate.h"
#include "logarithm/element_types.h"
#include "logarithm/log_core.h"

namespace ZVKS_NS {
namespace {

constexpr int64_t kEightFromLength = 32;
constexpr int kGroup = 8;
constexpr int kHeaderFloats = 8;
constexpr int kFlagZero = 2;
constexpr int kFlagNegative = 4;
constexpr uint32_t kSignBit = 0x80000000;
constexpr uint32_t kExponentBits = 0x7f800000;
constexpr uint32_t kQuietBit = 0x00400000;
constexpr uint32_t kNegativeQuietNaN = 0xffc00000;
constexpr uint32_t kMinusInfinity = 0xff800000;
constexpr uint32_t kPlusInfinity = 0x7f800000;
// 2^25 lifts every subnormal number into the normal range.
constexpr float kSubnormalLift = 0x1p25f;
constexpr float kSubnormalLiftExponent = 25.0f;
// The 32-bit results are bounded by the single-precision numbers 0xceffffff and 0x4effffff.
constexpr float kLowest32 = -2147483520.0f;
constexpr float kHighest32 = 2147483520.0f;

float lane(__m128 v) { return _mm_cvtss_f32(v); }

struct Split {
  float m, e;
};
Split split(uint32_t bits) {
  const logcore::Reduced r = logcore::reduceBits(_mm_set1_epi32(static_cast<int32_t>(bits)));
  return {lane(r.m), lane(r.e)};
}
float ratio(float m) { return lane(logcore::ratio(_mm_set1_ps(m))); }
float scaledLog(float z, float e, float k, float l) {
  return lane(logcore::scaledLog(_mm_set1_ps(z), _mm_set1_ps(e), _mm_set1_ps(k), _mm_set1_ps(l)));
}

// What an element type contributes: its bit pattern for the split, its class, and its output.
struct Int32Elements {
  using Src = int32_t;
  using Dst = int32_t;
  static uint32_t bits(int32_t x) { return std::bit_cast<uint32_t>(static_cast<float>(x)); }
  static int flag(int32_t x) { return x == 0 ? kFlagZero : (x < 0 ? kFlagNegative : 0); }
  static int32_t output(int32_t x, float y, float, float) {
    if (x <= 0) return INT32_MIN;
    const float bounded = y < kLowest32 ? kLowest32 : (y > kHighest32 ? kHighest32 : y);
    return _mm_cvtss_si32(_mm_set_ss(bounded));
  }
};

struct Int16Elements {
  using Src = int16_t;
  using Dst = int16_t;
  static uint32_t bits(int16_t x) { return std::bit_cast<uint32_t>(static_cast<float>(x)); }
  static int flag(int16_t x) { return x == 0 ? kFlagZero : (x < 0 ? kFlagNegative : 0); }
  static int16_t output(int16_t x, float y, float, float) {
    if (x <= 0) return INT16_MIN;
    return saturate<int16_t>(_mm_cvtss_si32(_mm_set_ss(y)));
  }
};

struct FloatElements {
  using Src = float;
  using Dst = float;
  static uint32_t bits(float x) { return std::bit_cast<uint32_t>(x); }
  static int flag(float x) {
    const uint32_t b = bits(x);
    return b == 0 ? kFlagZero : ((b & kSignBit) != 0 ? kFlagNegative : 0);
  }
  // y for positive normal numbers; the special values by their bit fields.
  static float output(float x, float y, float k, float l) {
    const uint32_t b = bits(x);
    if (b == 0) return std::bit_cast<float>(kMinusInfinity);
    if ((b & kSignBit) != 0) return std::bit_cast<float>(kNegativeQuietNaN);
    if ((b & kExponentBits) == kExponentBits) return b == kPlusInfinity ? x : std::bit_cast<float>(b | kQuietBit);
    if ((b & kExponentBits) == 0) {
      const Split s = split(bits(x * kSubnormalLift));
      return scaledLog(ratio(s.m), s.e - kSubnormalLiftExponent, k, l);
    }
    return y;
  }
};

// Where the eight-element steps keep e and z between their two passes, element j of their run.
enum class Stash { bothInWork, eInWorkZInDst, zInWorkEInDst };

template <typename E, Stash kStash>
void logarithms(const typename E::Src* pSrc, typename E::Dst* pDst, int64_t n, float k, float l, float* area,
                bool eightSteps, int64_t head) {
  using Dst = typename E::Dst;
  auto four = [&](int64_t i) {
    const auto x = load<typename E::Src>(pSrc + i);
    const Split s = split(E::bits(x));
    store<Dst>(pDst + i, E::output(x, scaledLog(ratio(s.m), s.e, k, l), k, l));
  };
  if (!eightSteps) head = n;
  for (int64_t i = 0; i < head; ++i) four(i);
  const int64_t groups = (n - head) / kGroup;

  auto keep = [&](int64_t j, float e, float z) {
    const int32_t ei = static_cast<int32_t>(e);
    if constexpr (kStash == Stash::bothInWork) {
      store<int32_t>(area + 2 * j, ei);
      store<float>(area + 2 * j + 1, z);
    } else if constexpr (kStash == Stash::eInWorkZInDst) {
      store<int32_t>(area + j, ei);
      store<float>(pDst + head + j, z);
    } else {
      store<float>(area + j, z);
      store<int16_t>(pDst + head + j, saturate<int16_t>(ei));
    }
  };
  auto fetch = [&](int64_t j, float& e, float& z) {
    if constexpr (kStash == Stash::bothInWork) {
      e = static_cast<float>(load<int32_t>(area + 2 * j));
      z = load<float>(area + 2 * j + 1);
    } else if constexpr (kStash == Stash::eInWorkZInDst) {
      e = static_cast<float>(load<int32_t>(area + j));
      z = load<float>(pDst + head + j);
    } else {
      z = load<float>(area + j);
      e = static_cast<float>(load<int16_t>(pDst + head + j));
    }
  };
  // First pass: e and z of every group, elements i and i + 4 sharing one division.
  for (int64_t g = 0; g < groups; ++g) {
    const int64_t first = g * kGroup;
    for (int p = 0; p < kGroup / 2; ++p) {
      const Split a = split(E::bits(load<typename E::Src>(pSrc + head + first + p)));
      const Split b = split(E::bits(load<typename E::Src>(pSrc + head + first + p + 4)));
      __m128 za, zb;
      logcore::pairedRatios(_mm_set1_ps(a.m), _mm_set1_ps(b.m), za, zb);
      keep(first + p, a.e, lane(za));
      keep(first + p + 4, b.e, lane(zb));
    }
  }
  // Second pass: the outputs, over the values of the elements that are not ordinary.
  for (int64_t j = 0; j < groups * kGroup; ++j) {
    float e, z;
    fetch(j, e, z);
    const auto x = load<typename E::Src>(pSrc + head + j);
    store<Dst>(pDst + head + j, E::output(x, scaledLog(z, e, k, l), k, l));
  }
  for (int64_t i = head + groups * kGroup; i < n; ++i) four(i);
}

// The flag word of the first element, in address order, that counts as zero or negative.
template <typename E>
int firstFlag(const typename E::Src* pSrc, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    const int f = E::flag(load<typename E::Src>(pSrc + i));
    if (f != 0) return f;
  }
  return 0;
}

uintptr_t addressOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }
int64_t headTo16(const void* p, int elementBytes) {
  return static_cast<int64_t>((16 - addressOf(p) % 16) % 16 / static_cast<uintptr_t>(elementBytes));
}

// Out of place: eight-element steps when source and destination share their address mod 16 and are element
// aligned; in place: when the vector is element aligned.
bool outOfPlaceEight(const void* src, const void* dst, int64_t n, int elementBytes) {
  return n >= kEightFromLength && addressOf(src) % 16 == addressOf(dst) % 16 && addressOf(dst) % elementBytes == 0;
}
bool inPlaceEight(const void* p, int64_t n, int elementBytes) {
  return n >= kEightFromLength && addressOf(p) % elementBytes == 0;
}

// The header of four copies of K and four of L.
float* header(float* pWork, float k, float l) {
  for (int i = 0; i < 4; ++i) {
    pWork[i] = k;
    pWork[4 + i] = l;
  }
  return pWork + kHeaderFloats;
}

// K = 2^-s on its exponent field, wrap-around.
float scaleMultiplier(int scaleFactor) {
  return std::bit_cast<float>(static_cast<uint32_t>(0x3f800000u - static_cast<uint32_t>(scaleFactor) * (1u << 23)));
}

// The steps for n elements: four-element steps up to the destination's 16-byte boundary when `eight`, the
// eight-element steps after them, four-element steps for the rest.
template <typename E, Stash kStash>
void run(const typename E::Src* pSrc, typename E::Dst* pDst, int64_t n, float k, float l, float* area, bool eight,
         int elementBytes) {
  if (n > 0) logarithms<E, kStash>(pSrc, pDst, n, k, l, area, eight, headTo16(pDst, elementBytes));
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksScaleMultiplier_32f)(int scaleFactor, float* pK) {
  *pK = scaleMultiplier(scaleFactor);
}

// The flag word is read before the outputs are written, since in place they replace the source.
extern "C" int ZVKS_VARIANT(ownzvksLn_32f)(const float* pSrc, float* pDst, int64_t n, float* pWork) {
  const int flag = firstFlag<FloatElements>(pSrc, n);
  run<FloatElements, Stash::eInWorkZInDst>(pSrc, pDst, n, 1.0f, logcore::kLn2, pWork, outOfPlaceEight(pSrc, pDst, n, 4),
                                           4);
  return flag;
}

extern "C" int ZVKS_VARIANT(ownzvksLnInplace_32f)(float* pSrcDst, int64_t n, float* pWork) {
  const int flag = firstFlag<FloatElements>(pSrcDst, n);
  run<FloatElements, Stash::bothInWork>(pSrcDst, pSrcDst, n, 1.0f, logcore::kLn2, pWork, inPlaceEight(pSrcDst, n, 4),
                                        4);
  return flag;
}

extern "C" int ZVKS_VARIANT(ownzvksLn_32s_Sfs)(const int32_t* pSrc, int32_t* pDst, int64_t n, const float* pK,
                                               float* pWork) {
  if (n <= 0) return 0;
  const float k = *pK;
  const float l = k * logcore::kLn2;
  const int flag = firstFlag<Int32Elements>(pSrc, n);
  run<Int32Elements, Stash::eInWorkZInDst>(pSrc, pDst, n, k, l, header(pWork, k, l), outOfPlaceEight(pSrc, pDst, n, 4),
                                           4);
  return flag;
}

extern "C" int ZVKS_VARIANT(ownzvksLnInplace_32s_Sfs)(int32_t* pSrcDst, int64_t n, const float* pK, float* pWork) {
  if (n <= 0) return 0;
  const float k = *pK;
  const float l = k * logcore::kLn2;
  const int flag = firstFlag<Int32Elements>(pSrcDst, n);
  run<Int32Elements, Stash::bothInWork>(pSrcDst, pSrcDst, n, k, l, header(pWork, k, l), inPlaceEight(pSrcDst, n, 4), 4);
  return flag;
}

extern "C" int ZVKS_VARIANT(ownzvksLn_16s_Sfs)(const int16_t* pSrc, int16_t* pDst, int64_t n, int scaleFactor,
                                               float* pWork) {
  if (n <= 0) return 0;
  const float k = scaleMultiplier(scaleFactor);
  const float l = k * logcore::kLn2;
  const int flag = firstFlag<Int16Elements>(pSrc, n);
  run<Int16Elements, Stash::zInWorkEInDst>(pSrc, pDst, n, k, l, header(pWork, k, l), outOfPlaceEight(pSrc, pDst, n, 2),
                                           2);
  return flag;
}

extern "C" int ZVKS_VARIANT(ownzvksLnInplace_16s_Sfs)(int16_t* pSrcDst, int64_t n, int scaleFactor, float* pWork) {
  if (n <= 0) return 0;
  const float k = scaleMultiplier(scaleFactor);
  const float l = k * logcore::kLn2;
  const int flag = firstFlag<Int16Elements>(pSrcDst, n);
  run<Int16Elements, Stash::bothInWork>(pSrcDst, pSrcDst, n, k, l, header(pWork, k, l), inPlaceEight(pSrcDst, n, 2), 2);
  return flag;
}
