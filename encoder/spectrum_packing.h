// The keys under which the code-table specs hold the quadruples and pairs of each spectrum codebook.
#pragma once

#include <cstdint>

namespace aaczenc {

struct BookPacking {
  int32_t tupleSize;  // 4 quadruples, 2 pairs, 0 nothing
  int32_t shift;      // bits per value in the key
  int32_t offset;     // added to every value but the first
  bool escapes;       // book 11: pairs with escape sequences, coded by the pair encoder itself
};

inline constexpr BookPacking kBookPacking[12] = {
    {0, 0, 0, false}, {4, 2, 2, false}, {4, 2, 2, false}, {4, 3, 4, false},  {4, 3, 4, false},  {2, 4, 8, false},
    {2, 4, 8, false}, {2, 4, 8, false}, {2, 4, 8, false}, {2, 5, 16, false}, {2, 5, 16, false}, {2, 6, 16, true}};

constexpr bool samePacking(const BookPacking& a, const BookPacking& b) {
  return a.tupleSize == b.tupleSize && a.shift == b.shift && a.offset == b.offset && a.escapes == b.escapes;
}

// The key of one tuple, in 16-bit arithmetic: the first value carries no offset, since the spec's own offset
// absorbs it.
inline int16_t tupleKey(const int16_t* y, const BookPacking& p) {
  const int s = p.shift, o = p.offset;
  if (p.tupleSize == 4) {
    return int16_t((y[0] << (3 * s)) + ((y[1] + o) << (2 * s)) + ((y[2] + o) << s) + (y[3] + o));
  }
  return int16_t((y[0] << s) + (y[1] + o));
}

// Keys of the `lines` values with a packing known when compiling, which lets the compiler pack many tuples at a
// time.
template <int kTupleSize, int kShift, int kOffset>
inline int packKeysAs(const int16_t* values, int lines, int16_t* keys) {
  static constexpr BookPacking kPacking{kTupleSize, kShift, kOffset, false};
  const int count = lines / kTupleSize;
  for (int i = 0; i < count; ++i) keys[i] = tupleKey(values + i * kTupleSize, kPacking);
  return count;
}

// Keys of the `lines` values (a multiple of the tuple size); returns the number of keys.
inline int packKeys(const int16_t* values, int lines, const BookPacking& p, int16_t* keys) {
  const auto is = [&p](int tupleSize, int shift, int offset) {
    return p.tupleSize == tupleSize && p.shift == shift && p.offset == offset;
  };
  // The packings of codebooks 1 to 10.
  if (is(4, 2, 2)) return packKeysAs<4, 2, 2>(values, lines, keys);
  if (is(4, 3, 4)) return packKeysAs<4, 3, 4>(values, lines, keys);
  if (is(2, 4, 8)) return packKeysAs<2, 4, 8>(values, lines, keys);
  if (is(2, 5, 16)) return packKeysAs<2, 5, 16>(values, lines, keys);
  const int count = lines / p.tupleSize;
  for (int i = 0; i < count; ++i) keys[i] = tupleKey(values + i * p.tupleSize, p);
  return count;
}

}  // namespace aaczenc
