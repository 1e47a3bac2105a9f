// bit_reversal.cpp: the bit-reversal permutations of complex and real elements of this level.
//
// Element i goes to rev(i). The table-driven forms move groups of 16 elements, (a, b, c) = a n/4 + 4b + c, to
// (rev2(c), b', rev2(a)) with b' read from the table; the swap-list forms exchange pairs named by the list.
// Elements are moved as bytes, so no alignment is needed.
#include <cstdint>
#include <cstring>

#include "fft32/internal.h"
#include "fft32/real_16s.h"

namespace ZVKS_NS {
namespace {

template <size_t E>
struct Element {
  uint8_t bytes[E];
};

template <size_t E>
Element<E> get(const void* base, int64_t i) {
  Element<E> e;
  std::memcpy(e.bytes, static_cast<const uint8_t*>(base) + i * E, E);
  return e;
}
template <size_t E>
void put(void* base, int64_t i, const Element<E>& e) {
  std::memcpy(static_cast<uint8_t*>(base) + i * E, e.bytes, E);
}
template <size_t E>
void exchange(void* base, int64_t i, int64_t j) {
  const Element<E> a = get<E>(base, i), b = get<E>(base, j);
  put<E>(base, i, b);
  put<E>(base, j, a);
}

constexpr int kRev2[4] = {0, 2, 1, 3};
constexpr int kRev3Of8[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Group b of 16 elements into group b' of the destination.
template <size_t E>
void moveGroup(const Element<E> (&group)[16], void* dst, int64_t n, int64_t target) {
  for (int a = 0; a < 4; ++a)
    for (int c = 0; c < 4; ++c) put<E>(dst, kRev2[c] * (n / 4) + 4 * target + kRev2[a], group[4 * a + c]);
}
template <size_t E>
void gatherGroup(const void* src, int64_t n, int64_t b, Element<E> (&group)[16]) {
  for (int a = 0; a < 4; ++a)
    for (int c = 0; c < 4; ++c) group[4 * a + c] = get<E>(src, a * (n / 4) + 4 * b + c);
}

template <size_t E>
void bitRevInplace(void* data, int64_t n, const int32_t* table) {
  if (n == 8) {
    exchange<E>(data, 1, 4);
    exchange<E>(data, 3, 6);
    return;
  }
  for (int64_t b = n / 16 - 1; b >= 0; --b) {
    const int64_t partner = table[b] / 8;
    if (partner < b) continue;
    Element<E> mine[16], theirs[16];
    gatherGroup<E>(data, n, b, mine);
    if (partner > b) {
      gatherGroup<E>(data, n, partner, theirs);
      moveGroup<E>(theirs, data, n, b);
    }
    moveGroup<E>(mine, data, n, partner);
  }
}

template <size_t E>
void bitRev(const void* src, void* dst, int64_t n, const int32_t* table) {
  if (n == 8) {
    for (int k = 0; k < 8; ++k) put<E>(dst, k, get<E>(src, kRev3Of8[k]));
    return;
  }
  for (int64_t b = 0; b < n / 16; ++b) {
    Element<E> group[16];
    gatherGroup<E>(src, n, b, group);
    moveGroup<E>(group, dst, n, table[b] / 8);
  }
}

// (t, p, u) = t n/2 + 2p + u, with p the middle index named by the list as 4p.
template <size_t E>
void bitRevSwap(void* data, int64_t n, const int32_t* list) {
  if (n < 4) return;
  const int64_t half = n / 2;
  auto at = [half](int t, int64_t p, int u) { return t * half + 2 * p + u; };
  int64_t i = 0;
  for (; list[i] > 0; i += 2) {
    const int64_t p = list[i] / 4, q = list[i + 1] / 4;
    exchange<E>(data, at(0, p, 0), at(0, q, 0));
    exchange<E>(data, at(1, p, 1), at(1, q, 1));
    exchange<E>(data, at(0, p, 1), at(1, q, 0));
    exchange<E>(data, at(1, p, 0), at(0, q, 1));
  }
  // Fixed points, from the 0 that ended the pairs (p = 0) to the next 0.
  exchange<E>(data, at(0, 0, 1), at(1, 0, 0));
  for (++i; list[i] != 0; ++i) {
    const int64_t p = list[i] / 4;
    exchange<E>(data, at(0, p, 1), at(1, p, 0));
  }
}

// Source-to-destination form of the swap list.
template <size_t E>
void bitRevSwapOut(const void* src, void* dst, int64_t n, const int32_t* list) {
  if (n <= 2) {
    for (int64_t k = 0; k < n; ++k) put<E>(dst, k, get<E>(src, k));
    return;
  }
  if (n == 4) {
    constexpr int kOrder[4] = {0, 2, 1, 3};
    for (int k = 0; k < 4; ++k) put<E>(dst, k, get<E>(src, kOrder[k]));
    return;
  }
  const int64_t half = n / 2;
  auto at = [half](int t, int64_t p, int u) { return t * half + 2 * p + u; };
  auto moveAll = [&](int64_t p, int64_t q) {
    for (int t = 0; t < 2; ++t)
      for (int u = 0; u < 2; ++u) put<E>(dst, at(u, q, t), get<E>(src, at(t, p, u)));
  };
  int64_t i = 0;
  for (; list[i] > 0; i += 2) {
    moveAll(list[i] / 4, list[i + 1] / 4);
    moveAll(list[i + 1] / 4, list[i] / 4);
  }
  moveAll(0, 0);
  for (++i; list[i] != 0; ++i) moveAll(list[i] / 4, list[i] / 4);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

#define ZVKS_TABLE_MEMBERS(suffix, type, bytes)                                                                  \
  extern "C" void ZVKS_VARIANT(ownzvksFftBitRevInplace_##suffix)(type * data, int64_t n, const int32_t* table) { \
    bitRevInplace<bytes>(data, n, table);                                                                        \
  }                                                                                                              \
  extern "C" void ZVKS_VARIANT(ownzvksFftBitRev_##suffix)(const type* src, type* dst, int64_t n,                 \
                                                          const int32_t* table) {                                \
    bitRev<bytes>(src, dst, n, table);                                                                           \
  }
ZVKS_TABLE_MEMBERS(32fc, Zvks32fc, 8)

// The n8 level's double complex chain permutes whole arrays by a swap list (its specs hold one in place of the
// table); the other levels by the table.
extern "C" void ZVKS_VARIANT(ownzvksFftBitRevInplace_64fc)(Zvks64fc* data, int64_t n, const int32_t* table) {
  if constexpr (kLevel == zvks::Level::n8)
    bitRevSwap<16>(data, n, table);
  else
    bitRevInplace<16>(data, n, table);
}
extern "C" void ZVKS_VARIANT(ownzvksFftBitRev_64fc)(const Zvks64fc* src, Zvks64fc* dst, int64_t n,
                                                    const int32_t* table) {
  if constexpr (kLevel == zvks::Level::n8)
    bitRevSwapOut<16>(src, dst, n, table);
  else
    bitRev<16>(src, dst, n, table);
}

ZVKS_TABLE_MEMBERS(32f, float, 4)
ZVKS_TABLE_MEMBERS(64f, double, 8)

#define ZVKS_SWAP_MEMBER(suffix, type, bytes)                                                                \
  extern "C" void ZVKS_VARIANT(ownzvksFftBitRevSwap_##suffix)(type * data, int64_t n, const int32_t* list) { \
    bitRevSwap<bytes>(data, n, list);                                                                        \
  }
ZVKS_SWAP_MEMBER(32fc, Zvks32fc, 8)
ZVKS_SWAP_MEMBER(32sc, Zvks32sc, 8)
ZVKS_SWAP_MEMBER(64fc, Zvks64fc, 16)
ZVKS_SWAP_MEMBER(32s, int32_t, 4)
ZVKS_SWAP_MEMBER(16sc, Zvks16sc, 4)
ZVKS_SWAP_MEMBER(64f, double, 8)

extern "C" void ZVKS_VARIANT(ownzvksFftBitRevSwapOut_32s)(const int32_t* src, int32_t* dst, int64_t n,
                                                          const int32_t* list) {
  bitRevSwapOut<4>(src, dst, n, list);
}
extern "C" void ZVKS_VARIANT(ownzvksFftBitRevSwapOut_32sc)(const Zvks32sc* src, Zvks32sc* dst, int64_t n,
                                                           const int32_t* list) {
  bitRevSwapOut<8>(src, dst, n, list);
}
