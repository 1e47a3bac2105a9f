// shifts.cpp: the shift-by-a-constant kernels, in two sets of the same members: the plain kernels, whose callers
// pass counts below the element width, and the _Sat ones, which take any count. Both are the one shift template.
#include <cstdint>

#include "arith/kernels.h"
#include "arith/shift.h"

using namespace ZVKS_NS;

extern "C" {

// Exports C-linkage entry points that shift an array of integers by one common count. Each body is
// a single call to shiftAll with the ShiftKind fixed at compile time: unsigned right shifts take
// logicalRight, signed ones arithmeticRight, and left shifts of either signedness share left.
// In-place members pass one pointer as both source and destination, so the template has to work
// when the two are the same address. The functions share no state and need no order of calls. They
// return void, so a bad argument cannot be reported from here.
void ZVKS_VARIANT(ownzvksLShiftCInplace_8u)(int count, uint8_t* pSrcDst, int len) {
  shiftAll<ShiftKind::left>(pSrcDst, count, pSrcDst, len);
}
// At level y8 this becomes y8_ownzvksLShiftC_8u. C linkage drops the parameter types from the
// symbol, so the level prefix and the type suffix are what keep the copies apart at link time.
void ZVKS_VARIANT(ownzvksLShiftC_8u)(const uint8_t* pSrc, int count, uint8_t* pDst, int len) {
  shiftAll<ShiftKind::left>(pSrc, count, pDst, len);
}
void ZVKS_VARIANT(ownzvksLShiftC_16s)(const int16_t* pSrc, int count, int16_t* pDst, int len) {
  shiftAll<ShiftKind::left>(pSrc, count, pDst, len);
}
// count and len are both int, on either side of the pointer, so a call that swaps them still
// compiles.
void ZVKS_VARIANT(ownzvksLShiftCInplace_32s)(int count, int32_t* pSrcDst, int len) {
  shiftAll<ShiftKind::left>(pSrcDst, count, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksLShiftC_32s)(const int32_t* pSrc, int count, int32_t* pDst, int len) {
  shiftAll<ShiftKind::left>(pSrc, count, pDst, len);
}
// Unsigned elements need zeros brought in at the top: 0x80 shifted by 1 gives 0x40. An arithmetic
// shift would repeat the top bit and give 0xC0.
void ZVKS_VARIANT(ownzvksRShiftCInplace_8u)(int count, uint8_t* pSrcDst, int len) {
  shiftAll<ShiftKind::logicalRight>(pSrcDst, count, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftC_8u)(const uint8_t* pSrc, int count, uint8_t* pDst, int len) {
  shiftAll<ShiftKind::logicalRight>(pSrc, count, pDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftCInplace_16u)(int count, uint16_t* pSrcDst, int len) {
  shiftAll<ShiftKind::logicalRight>(pSrcDst, count, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftC_16u)(const uint16_t* pSrc, int count, uint16_t* pDst, int len) {
  shiftAll<ShiftKind::logicalRight>(pSrc, count, pDst, len);
}
// Signed elements keep their sign, and the result rounds toward minus infinity: -5 shifted by 1
// gives -3, not -2. A logical shift of the same 16 bits would give 32765.
void ZVKS_VARIANT(ownzvksRShiftCInplace_16s)(int count, int16_t* pSrcDst, int len) {
  shiftAll<ShiftKind::arithmeticRight>(pSrcDst, count, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftC_16s)(const int16_t* pSrc, int count, int16_t* pDst, int len) {
  shiftAll<ShiftKind::arithmeticRight>(pSrc, count, pDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftCInplace_32s)(int count, int32_t* pSrcDst, int len) {
  shiftAll<ShiftKind::arithmeticRight>(pSrcDst, count, pSrcDst, len);
}
// The largest count a plain caller may pass here is 31, which leaves only the sign: -1 for a
// negative element, 0 for the others.
void ZVKS_VARIANT(ownzvksRShiftC_32s)(const int32_t* pSrc, int count, int32_t* pDst, int len) {
  shiftAll<ShiftKind::arithmeticRight>(pSrc, count, pDst, len);
}
// Belongs to the plain set in spite of its _Kernel suffix, so its count must stay below 16.
void ZVKS_VARIANT(ownzvksLShiftCInplace_16s_Kernel)(int count, int16_t* pSrcDst, int len) {
  shiftAll<ShiftKind::left>(pSrcDst, count, pSrcDst, len);
}

// From here on a count at or above the element width is legal. The calls match those of the plain
// set, so any change to shiftAll reaches both sets.
void ZVKS_VARIANT(ownzvksLShiftCInplace_8u_Sat)(int count, uint8_t* pSrcDst, int len) {
  shiftAll<ShiftKind::left>(pSrcDst, count, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksLShiftC_8u_Sat)(const uint8_t* pSrc, int count, uint8_t* pDst, int len) {
  shiftAll<ShiftKind::left>(pSrc, count, pDst, len);
}
void ZVKS_VARIANT(ownzvksLShiftC_16s_Sat)(const int16_t* pSrc, int count, int16_t* pDst, int len) {
  shiftAll<ShiftKind::left>(pSrc, count, pDst, len);
}
void ZVKS_VARIANT(ownzvksLShiftCInplace_32s_Sat)(int count, int32_t* pSrcDst, int len) {
  shiftAll<ShiftKind::left>(pSrcDst, count, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksLShiftC_32s_Sat)(const int32_t* pSrc, int count, int32_t* pDst, int len) {
  shiftAll<ShiftKind::left>(pSrc, count, pDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftCInplace_8u_Sat)(int count, uint8_t* pSrcDst, int len) {
  shiftAll<ShiftKind::logicalRight>(pSrcDst, count, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftC_8u_Sat)(const uint8_t* pSrc, int count, uint8_t* pDst, int len) {
  shiftAll<ShiftKind::logicalRight>(pSrc, count, pDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftCInplace_16u_Sat)(int count, uint16_t* pSrcDst, int len) {
  shiftAll<ShiftKind::logicalRight>(pSrcDst, count, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftC_16u_Sat)(const uint16_t* pSrc, int count, uint16_t* pDst, int len) {
  shiftAll<ShiftKind::logicalRight>(pSrc, count, pDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftCInplace_16s_Sat)(int count, int16_t* pSrcDst, int len) {
  shiftAll<ShiftKind::arithmeticRight>(pSrcDst, count, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftC_16s_Sat)(const int16_t* pSrc, int count, int16_t* pDst, int len) {
  shiftAll<ShiftKind::arithmeticRight>(pSrc, count, pDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftCInplace_32s_Sat)(int count, int32_t* pSrcDst, int len) {
  shiftAll<ShiftKind::arithmeticRight>(pSrcDst, count, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksRShiftC_32s_Sat)(const int32_t* pSrc, int count, int32_t* pDst, int len) {
  shiftAll<ShiftKind::arithmeticRight>(pSrc, count, pDst, len);
}
// Pairs with the member suffixed _Kernel, not with a name that merely lacks _Sat.
void ZVKS_VARIANT(ownzvksLShiftCInplace_16s_Sat)(int count, int16_t* pSrcDst, int len) {
  shiftAll<ShiftKind::left>(pSrcDst, count, pSrcDst, len);
}

}  // extern "C"
