// large_plan.cpp: this level's large-order plan builder and size query.
#include "fft32/large_plan.h"

#include "common/memory.h"
#include "fft/quarter_wave.h"
#include "fft/twiddle_records.h"
#include "fft32/internal.h"

namespace ZVKS_NS {
namespace {

// Lays out the tables of a large-order transform in one buffer and computes the space they need.
// The permutation table comes first, then the leaf twiddles, then the column twiddles of each
// level from the innermost outwards. The recursion records table addresses in the spec and raises
// its workBytes on the way back out. The size queries repeat the same arithmetic without writing
// tables, so a layout change has to be made in both.
constexpr LargePlanLevel32f kPlan = largePlanLevel32f<kLevel>();

uint8_t* leafTwiddles(int order, const float* sine, int sineOrder, uint8_t* dst) {
  if constexpr (kLevel == zvks::Level::u8 || kLevel == zvks::Level::y8)
    return ownzvksFftInitTwiddles_32fc(order, sine, sineOrder, dst);
  else
    return ZVKS_VARIANT(ownzvksFftInitTwiddles_32fc)(order, sine, sineOrder, dst);
}

uint8_t* bitRevTable(int order, int32_t* dst) {
  if constexpr (kLevel == zvks::Level::n8)
    return n8_ownzvksFftInitBitRevTable(order, dst);
  else
    return ownzvksFftInitBitRevTable(order, dst);
}

// The column-pass twiddles of a level of order m, tile by tile and pass by pass in the order the passes read them.
void writeColumnTwiddles(int m, const fft::QuarterWave<float>& wave, float* out) {
  const LargeLevelShape shape = largeLevelShape<kLevel>(m);
  const int u = m - shape.split;
  const int64_t columnsPerTile = int64_t{1} << (shape.tileOrder - shape.split);
  const int lanes = kPlan.lanes;
  for (int64_t c = 0; c < (int64_t{1} << u); c += columnsPerTile) {
    // Sub-blocks of 2^u points are already transformed, so spans grow from there up to 2^m.
    int done = u;
    int64_t positions = 1;
    while (done < m) {
      const int left = m - done;
      const bool final = left == 2;
      // This choice must match the one in transformLevel, which steps through the table by the
      // same radices: a split of 5 runs radix 8 then 4, a split of 7 runs 8, 4, 4.
      const int radix = (left == 2 || left == 4 || left == 6) ? 4 : 8;
      const int logSpan = done + (radix == 4 ? 2 : 3);
      // The last radix-4 pass stores two factors for half the positions, which is why the driver
      // advances by 2 * width floats there instead of 6 * width.
      const int64_t keep = final ? positions / 2 : positions;
      const int factors = final ? 2 : radix - 1;
      for (int64_t k = 0; k < keep; ++k)
        for (int64_t g = 0; g < columnsPerTile / lanes; ++g)
          out = fft::writeTwiddleRecord(wave, logSpan, factors, c + (k << u) + g * lanes, lanes, out);
      if (final) break;
      done += radix == 4 ? 2 : 3;
      positions *= radix;
    }
  }
}

int r32(int64_t bytes) { return static_cast<int>((bytes + 31) & ~int64_t{31}); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// Writes pairs (4i, 4 rev(i)) from the front, fixed points from the back, and a 0 after each
// group. Index 0 is fixed too but left out, since 0 is the end mark. Order 5 gives 4 16 12 24 0 28
// 20 8 0.
extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitBitRevSwap)(int order, int32_t* list) {
  if (order < 2) return reinterpret_cast<uint8_t*>(list);
  const int32_t count = int32_t{1} << (order - 2);
  if (count == 1) {
    list[0] = list[1] = 0;
    return alignUp(reinterpret_cast<uint8_t*>(list + 2), 32);
  }
  int32_t reversed = 0, front = 0, back = count - 1;
  for (int32_t i = 1; i < count; ++i) {
    int32_t half = count / 2;
    // Adds one to a bit-reversed counter, carrying downwards from the top bit: with count 8, 4
    // becomes 2. The loop ends because reversed still belongs to i - 1 and so is never all ones.
    while (half <= reversed) {
      reversed -= half;
      half /= 2;
    }
    reversed += half;
    if (i < reversed) {
      list[front] = 4 * i;
      list[front + 1] = 4 * reversed;
      front += 2;
    } else if (i == reversed) {
      list[back--] = 4 * i;
    }
  }
  list[front] = 0;
  list[count] = 0;
  return alignUp(reinterpret_cast<uint8_t*>(list + count + 1), 32);
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitBitRevTwoLevel)(int order, int k, int32_t* dst) {
  // Needs order >= 2k. The swap list follows the block table directly, without padding between
  // them.
  const int32_t blocks = int32_t{1} << (order - 2 * k);
  int32_t reversed = 0;
  dst[0] = 0;
  for (int32_t i = 1; i < blocks; ++i) {
    int32_t half = blocks / 2;
    while (half <= reversed) {
      reversed -= half;
      half /= 2;
    }
    reversed += half;
    // With order 16 and k = 6 there are 16 blocks, and dst[1] is 8 << 6 = 512.
    dst[i] = reversed << k;
  }
  return ZVKS_VARIANT(ownzvksFftInitBitRevSwap)(2 * k, dst + blocks);
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitPlanLevel_32fc)(ZvksFftSpecReal_32f* spec, int order, const float* sine,
                                                               int sineOrder, int level, uint8_t* dst) {
  const LargeLevelShape shape = largeLevelShape<kLevel>(order);
  const int u = order - shape.split;
  uint8_t* q;
  if (u <= kPlan.leafLimit) {
    spec->twiddles = reinterpret_cast<const float*>(dst);
    q = leafTwiddles(u, sine, sineOrder, dst);
    // The leaf sets workBytes outright, so the enclosing levels can only raise it afterwards.
    spec->workBytes = r32(8 * (int64_t{1} << u));
  } else {
    q = ZVKS_VARIANT(ownzvksFftInitPlanLevel_32fc)(spec, u, sine, sineOrder, level + 1, dst);
  }
  constexpr int kLevelSlots = 3;  // orders up to 28 use two
  // Known only now, because the deeper tables were placed first.
  if (level < kLevelSlots) spec->levelTables[level] = q;
  writeColumnTwiddles(order, fft::QuarterWave<float>{sine, sineOrder}, reinterpret_cast<float*>(q));
  const int64_t tileBytes = 8 * (int64_t{1} << shape.tileOrder);
  if (spec->workBytes < tileBytes) spec->workBytes = static_cast<int32_t>(tileBytes);
  // A split of 5 uses 14 + 16 = 30 floats per column, 120 bytes of the 128 reserved. The step is a
  // multiple of 32, which preserves the alignment.
  return q + 8 * (size_t{1} << (order - 1));
}

extern "C" uint8_t* ZVKS_VARIANT(ownzvksFftInitPlanLarge_32fc)(ZvksFftSpecReal_32f* spec, int order, const float* sine,
                                                               int sineOrder, uint8_t* planArea) {
  auto* table = reinterpret_cast<int32_t*>(planArea);
  const bool twoLevel = order >= kPlan.twoLevelFromOrder;
  uint8_t* p =
      twoLevel ? ZVKS_VARIANT(ownzvksFftInitBitRevTwoLevel)(order, kPlan.tileBitsK, table) : bitRevTable(order, table);
  uint8_t* end = ZVKS_VARIANT(ownzvksFftInitPlanLevel_32fc)(spec, order, sine, sineOrder, 0, p);
  if (twoLevel && spec->workBytes < kPlan.workFloor) spec->workBytes = kPlan.workFloor;
  return end;
}

extern "C" void ZVKS_VARIANT(ownzvksFftGetSizePlanLevel_32fc)(int order, int* planBytes, int* initBytes,
                                                              int* workBytes) {
  const LargeLevelShape shape = largeLevelShape<kLevel>(order);
  const int u = order - shape.split;
  int plan, init, work;
  if (u <= kPlan.leafLimit) {
    // Leaves 32 bytes beyond 8 per point: u = 10 gives 8224.
    plan = static_cast<int>((8 * (int64_t{1} << u) + 39) & ~int64_t{31});
    init = 0;
    work = r32(8 * (int64_t{1} << u));
  } else {
    ZVKS_VARIANT(ownzvksFftGetSizePlanLevel_32fc)(u, &plan, &init, &work);
  }
  // Same reserve as in the builder. It reaches 2^30 bytes at order 28, the last order for which it
  // fits an int.
  plan += static_cast<int>(8 * (int64_t{1} << (order - 1)));
  const int tileBytes = static_cast<int>(8 * (int64_t{1} << shape.tileOrder));
  *planBytes = plan;
  *initBytes = init;
  *workBytes = work > tileBytes ? work : tileBytes;
}

extern "C" void ZVKS_VARIANT(ownzvksFftGetSizePlanLarge_32fc)(int order, int* planBytes, int* initBytes,
                                                              int* workBytes) {
  int plan, init, work;
  ZVKS_VARIANT(ownzvksFftGetSizePlanLevel_32fc)(order, &plan, &init, &work);
  if (order < kPlan.twoLevelFromOrder) {
    // 2^(order-2) entries and the closing 0 make 2^order + 4 bytes, rounded up to 32.
    plan += static_cast<int>(((int64_t{1} << order) + 35) & ~int64_t{31});
  } else {
    // For k = 6 the list has 1025 entries, 4100 bytes, rounded to 4128; for k = 5 it has 257, 1028
    // bytes, rounded to 1056. Another k needs its own constant.
    const int k = kPlan.tileBitsK;
    // Block table, swap list of order 2k and its alignment.
    plan += static_cast<int>(4 * (int64_t{1} << (order - 2 * k)) + (k == 6 ? 4128 : 1056));
    if (work < kPlan.workFloor) work = kPlan.workFloor;
  }
  *planBytes = plan;
  *initBytes = init;
  *workBytes = work;
}
