// int_tables.cpp: the Q14 sine and twiddle tables of the integer path.
#include <cmath>

#include "common/memory.h"
#include "fft32/real_16s.h"

namespace ZVKS_NS {
namespace {

// Builds the two Q14 tables of the integer path: a quarter wave of sines and, from it, the
// twiddles. For orders above 1 the sine table has to be filled first, because cosines are read
// from it backwards from its far end. Neither builder checks its arguments; both write from the
// start of the caller's buffer and return the next 32-byte boundary, where another table can
// follow.
constexpr int kStaticOrder = 10;
constexpr int16_t kOne = 16384;  // 1.0 in Q14

// floor(sin(2 pi k / 1024) * 16384 + 0.5), k = 0 .. 255.
constexpr int16_t kSine1024Q14[256] = {
    0,     101,   201,   302,   402,   503,   603,   704,   804,   904,   1005,  1105,  1205,  1306,  1406,  1506,
    1606,  1706,  1806,  1906,  2006,  2105,  2205,  2305,  2404,  2503,  2603,  2702,  2801,  2900,  2999,  3098,
    3196,  3295,  3393,  3492,  3590,  3688,  3786,  3883,  3981,  4078,  4176,  4273,  4370,  4467,  4563,  4660,
    4756,  4852,  4948,  5044,  5139,  5235,  5330,  5425,  5520,  5614,  5708,  5803,  5897,  5990,  6084,  6177,
    6270,  6363,  6455,  6547,  6639,  6731,  6823,  6914,  7005,  7096,  7186,  7276,  7366,  7456,  7545,  7635,
    7723,  7812,  7900,  7988,  8076,  8163,  8250,  8337,  8423,  8509,  8595,  8680,  8765,  8850,  8935,  9019,
    9102,  9186,  9269,  9352,  9434,  9516,  9598,  9679,  9760,  9841,  9921,  10001, 10080, 10159, 10238, 10316,
    10394, 10471, 10549, 10625, 10702, 10778, 10853, 10928, 11003, 11077, 11151, 11224, 11297, 11370, 11442, 11514,
    11585, 11656, 11727, 11797, 11866, 11935, 12004, 12072, 12140, 12207, 12274, 12340, 12406, 12472, 12537, 12601,
    12665, 12729, 12792, 12854, 12916, 12978, 13039, 13100, 13160, 13219, 13279, 13337, 13395, 13453, 13510, 13567,
    13623, 13678, 13733, 13788, 13842, 13896, 13949, 14001, 14053, 14104, 14155, 14206, 14256, 14305, 14354, 14402,
    14449, 14497, 14543, 14589, 14635, 14680, 14724, 14768, 14811, 14854, 14896, 14937, 14978, 15019, 15059, 15098,
    15137, 15175, 15213, 15250, 15286, 15322, 15357, 15392, 15426, 15460, 15493, 15525, 15557, 15588, 15619, 15649,
    15679, 15707, 15736, 15763, 15791, 15817, 15843, 15868, 15893, 15917, 15941, 15964, 15986, 16008, 16029, 16049,
    16069, 16088, 16107, 16125, 16143, 16160, 16176, 16192, 16207, 16221, 16235, 16248, 16261, 16273, 16284, 16295,
    16305, 16315, 16324, 16332, 16340, 16347, 16353, 16359, 16364, 16369, 16373, 16376, 16379, 16381, 16383, 16384,
};

uint8_t* endOf(void* start, size_t bytes) { return alignUp(static_cast<uint8_t*>(start) + bytes, 32); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitSinTable_16s)(int order, int16_t* table) {
  const int64_t n = int64_t{1} << order, quarter = n / 4;
  if (order <= kStaticOrder) {
    // Order 5 takes every 32nd stored value, so table[1] is 3196. The stored wave stops short of
    // its peak, which is why table[quarter] is written separately.
    for (int64_t k = 0; k < quarter; ++k) table[k] = kSine1024Q14[k << (kStaticOrder - order)];
  } else {
    const double step = 6.283185307179586 / static_cast<double>(n);
    // The values are not negative, so adding 0.5 and truncating rounds to nearest. Past an eighth
    // of a turn the cosine of the complement is used, keeping arguments within 45 degrees.
    for (int64_t k = 0; k <= n / 8; ++k)
      table[k] = static_cast<int16_t>(static_cast<int32_t>(std::sin(static_cast<double>(k) * step) * 16384.0 + 0.5));
    for (int64_t k = n / 8 + 1; k <= quarter; ++k)
      table[k] =
          static_cast<int16_t>(static_cast<int32_t>(std::cos(static_cast<double>(quarter - k) * step) * 16384.0 + 0.5));
  }
  // For orders 0 and 1 quarter is 0, and this is the only entry.
  table[quarter] = kOne;
  return endOf(table, 2 * (quarter + 1));
}

// An entry is (c, s, -s, c) for the angle 2 pi i / length; the dot products of a pair (re, im)
// with its two halves are the parts of (re + i im)(c - i s). Above order 1, sineOrder must be at
// least order, or the stride shift goes negative.
extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitTwiddles_16s)(int order, const int16_t* sine, int sineOrder,
                                                             int16_t* out) {
  const int64_t length = int64_t{1} << order;
  // Tables of fewer than four entries hold the formula's values directly.
  if (order <= 1) {
    // With quarter at 0, the loops below would derive entry 0 from itself, unwritten.
    const int16_t first[4] = {kOne, 0, 0, kOne}, second[4] = {-kOne, 0, 0, -kOne};
    for (int k = 0; k < 4; ++k) out[k] = first[k];
    if (order == 1)
      for (int k = 0; k < 4; ++k) out[4 + k] = second[k];
    return endOf(out, 8 * length);
  }
  const int64_t quarter = length / 4, half = length / 2, stride = int64_t{1} << (sineOrder - order);
  for (int64_t i = 0; i < quarter; ++i) {
    // Order 3 over a sine table of order 10 has stride 128, so entry 1 is (11585, 11585, -11585,
    // 11585).
    const int16_t c = sine[(quarter - i) * stride], s = sine[i * stride];
    int16_t* e = out + 4 * i;
    e[0] = c;
    e[1] = s;
    e[2] = static_cast<int16_t>(-s);
    e[3] = c;
  }
  for (int64_t i = quarter; i < half; ++i) {
    // A quarter turn further the cosine is -s and the sine is c, so entry 3 of that example
    // becomes (-11585, 11585, -11585, -11585).
    const int16_t* e = out + 4 * (i - quarter);
    int16_t* d = out + 4 * i;
    d[0] = static_cast<int16_t>(-e[1]);
    d[1] = e[0];
    d[2] = static_cast<int16_t>(-e[0]);
    d[3] = static_cast<int16_t>(-e[1]);
  }
  for (int64_t i = half; i < length; ++i) {
    // Half a turn negates both parts. This reads what the two loops above wrote, so it must come
    // last.
    const int16_t* e = out + 4 * (i - half);
    int16_t* d = out + 4 * i;
    d[0] = static_cast<int16_t>(-e[0]);
    d[1] = static_cast<int16_t>(-e[1]);
    d[2] = e[1];
    d[3] = static_cast<int16_t>(-e[0]);
  }
  return endOf(out, 8 * length);
}
