// integer_spec.h: what every spec of the 16-bit integer FFT path sets up the same way (the public real spec and
// the complex spec inside the 16-bit MDCT): the normalisation shifts of a flag, and the swap list and Q14
// twiddles, which slot 3 builds with its own copies and every other level with the base ones.
#pragma once

#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"
#include "core/zero_copy_fill.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft32/real_16s.h"

namespace ZVKS_NS {

inline bool isNormalisationFlag(int flag) {
  return flag == zvksFftNoDiv || flag == zvksFftDivBySqrtN || flag == zvksFftDivFwdByN || flag == zvksFftDivInvByN;
}

// Right shifts of the integer path for a normalisation flag at `order`: 1/N shifts by the order, 1/sqrt(N) by half
// of it, an odd order adding one multiplication by 1/sqrt(2).
struct NormalisationShifts {
  int32_t forward = 0;
  int32_t inverse = 0;
  int32_t oddOrderHalfStep = 0;
};

// False for a flag that is none of the four.
inline bool normalisationShifts(int flag, int order, NormalisationShifts* shifts) {
  *shifts = {};
  switch (flag) {
    case zvksFftNoDiv:
      return true;
    case zvksFftDivBySqrtN:
      shifts->forward = shifts->inverse = order >> 1;
      shifts->oddOrderHalfStep = order & 1;
      return true;
    case zvksFftDivFwdByN:
      shifts->forward = order;
      return true;
    case zvksFftDivInvByN:
      shifts->inverse = order;
      return true;
    default:
      return false;
  }
}

// Opens a spec of the integer path at the first 32-byte boundary of `buffer`: zeroed, named by `id`, with its
// order, hint and the normalisation shifts of `flag`, the odd-order half step in the field `OddStep`. A flag that
// is none of the four leaves the spec unnamed (id 0) and gives zvksStsFlagErr.
template <typename Spec, int32_t Spec::*OddStep>
ZvksStatus openIntegerSpec(uint8_t* buffer, int32_t id, int order, int flag, int hint, Spec** opened) {
  auto* spec = reinterpret_cast<Spec*>(alignUp(buffer, 32));
  ZVKS_VARIANT(zvksZero_8u)(reinterpret_cast<uint8_t*>(spec), sizeof(Spec));
  *opened = spec;
  spec->id = id;
  spec->order = order;
  spec->hint = hint;
  spec->libraryAllocated = 0;
  NormalisationShifts shifts;
  if (!normalisationShifts(flag, order, &shifts)) {
    spec->id = 0;
    return zvksStsFlagErr;
  }
  spec->forwardShift = shifts.forward;
  spec->inverseShift = shifts.inverse;
  spec->*OddStep = shifts.oddOrderHalfStep;
  return zvksStsOk;
}

inline uint8_t* buildSwapList(int order, int32_t* list) {
  if constexpr (kLevel == Level::n8)
    return n8_ownzvksFftInitBitRevSwap(order, list);
  else
    return base_ownzvksFftInitBitRevSwap(order, list);
}

inline uint8_t* buildTwiddles16s(int order, const int16_t* sine, int sineOrder, int16_t* out) {
  if constexpr (kLevel == Level::n8)
    return n8_ownzvksFftInitTwiddles_16s(order, sine, sineOrder, out);
  else
    return base_ownzvksFftInitTwiddles_16s(order, sine, sineOrder, out);
}

}  // namespace ZVKS_NS
