// threshold_values.cpp: threshold kernels that replace the elements beyond one or two levels by given values.
#include <cstdint>

#include "common/memory.h"
#include "stats/threshold_kernels.h"
#include "stats/threshold_rules.h"
#include "stats/transform.h"

namespace ZVKS_NS {
namespace {

// Applies a threshold rule to a vector of floats, doubles or 16-bit or 32-bit integers, either
// from a source into a destination or in place. Each kernel packs its levels and replacement
// values into a small rule object, then hands that object and the vector to one of two loops.
// transform writes every destination element, while transformChanged works in place and stores
// only the elements whose bits change. Kernels for floating-point types take their parameters by
// pointer and load them once, ahead of the loop; the integer kernels take them as int. Nothing
// here tests pointers or len, but a len of zero or less makes both loops end without touching the
// vector.
template <typename T>
inline ReplaceOutside<T> outside(const T* pLevelBelow, const T* pValueBelow, const T* pLevelAbove,
                                 const T* pValueAbove) {
  // The rule is filled by position, so the order must stay level below, value below, level above,
  // value above. All four have type T, so the compiler would not notice two of them being swapped.
  return {load<T>(pLevelBelow), load<T>(pValueBelow), load<T>(pLevelAbove), load<T>(pValueAbove)};
}

// Keeps the low 16 bits and does not saturate: 32767 and -1 pass unchanged, but 40000 becomes
// -25536 and 65536 becomes 0. Callers therefore have to pass levels and values that already fit 16
// bits.
inline int16_t low16(int value) { return static_cast<int16_t>(value); }

inline ReplaceOutside<int16_t> outside16(int levelBelow, int valueBelow, int levelAbove, int valueAbove) {
  // Each parameter is narrowed before any comparison, so the rule works entirely in the element
  // type. The explicit casts matter because brace initialisation rejects an implicit narrowing
  // from int to int16_t.
  return {low16(levelBelow), low16(valueBelow), low16(levelAbove), low16(valueAbove)};
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// pSrc and pDst may be the same array, but must not partly overlap: with pDst = pSrc + 1, the
// element loop would store element 0 over source element 1 before reading it.
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowValue_32f_Kernel)(const float* pSrc, float* pDst, int len,
                                                                    const float* pLevel, const float* pValue) {
  transform(pSrc, pDst, len, ReplaceBelow<float>{load<float>(pLevel), load<float>(pValue)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveValue_32f_Kernel)(const float* pSrc, float* pDst, int len,
                                                                    const float* pLevel, const float* pValue) {
  // The loop takes whole blocks first if the rule declares a width above 1, then finishes singly.
  // With a width of 8 and len 19, blocks start at 0 and 8, and elements 16 to 18 go one by one, so
  // no access passes len.
  transform(pSrc, pDst, len, ReplaceAbove<float>{load<float>(pLevel), load<float>(pValue)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowValue_64f_Kernel)(const double* pSrc, double* pDst, int len,
                                                                    const double* pLevel, const double* pValue) {
  transform(pSrc, pDst, len, ReplaceBelow<double>{load<double>(pLevel), load<double>(pValue)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveValue_64f_Kernel)(const double* pSrc, double* pDst, int len,
                                                                    const double* pLevel, const double* pValue) {
  transform(pSrc, pDst, len, ReplaceAbove<double>{load<double>(pLevel), load<double>(pValue)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowValueInplace_64f_Kernel)(double* pSrcDst, int len,
                                                                           const double* pLevel, const double* pValue) {
  // Elements are compared bit for bit before and after the rule, and unchanged ones are not
  // stored. A vector with nothing to replace is therefore only read. The test is on bits, not on
  // numeric equality, so replacing -0.0 by +0.0 still counts as a change and is written.
  transformChanged(pSrcDst, len, ReplaceBelow<double>{load<double>(pLevel), load<double>(pValue)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveValueInplace_64f_Kernel)(double* pSrcDst, int len,
                                                                           const double* pLevel, const double* pValue) {
  // This loop calls only the rule's single-element form, so a block form of the rule plays no part
  // here.
  transformChanged(pSrcDst, len, ReplaceAbove<double>{load<double>(pLevel), load<double>(pValue)});
}

extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowAboveValueInplace_32f_Kernel)(float* pSrcDst, int len,
                                                                                const float* pLevelBelow,
                                                                                const float* pValueBelow,
                                                                                const float* pLevelAbove,
                                                                                const float* pValueAbove) {
  // Passing the same pointer as source and destination is what makes this in place. Unlike the
  // loop with the change test, it stores every element again, even those that keep their value, so
  // the whole vector must be writable.
  transform(pSrcDst, pSrcDst, len, outside(pLevelBelow, pValueBelow, pLevelAbove, pValueAbove));
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowAboveValue_32f_Kernel)(const float* pSrc, float* pDst, int len,
                                                                         const float* pLevelBelow,
                                                                         const float* pValueBelow,
                                                                         const float* pLevelAbove,
                                                                         const float* pValueAbove) {
  // T is deduced from the four parameter pointers, so the rule gets the same element type as the
  // vector.
  transform(pSrc, pDst, len, outside(pLevelBelow, pValueBelow, pLevelAbove, pValueAbove));
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowAboveValueInplace_64f_Kernel)(double* pSrcDst, int len,
                                                                                const double* pLevelBelow,
                                                                                const double* pValueBelow,
                                                                                const double* pLevelAbove,
                                                                                const double* pValueAbove) {
  transform(pSrcDst, pSrcDst, len, outside(pLevelBelow, pValueBelow, pLevelAbove, pValueAbove));
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowAboveValue_64f_Kernel)(const double* pSrc, double* pDst, int len,
                                                                         const double* pLevelBelow,
                                                                         const double* pValueBelow,
                                                                         const double* pLevelAbove,
                                                                         const double* pValueAbove) {
  transform(pSrc, pDst, len, outside(pLevelBelow, pValueBelow, pLevelAbove, pValueAbove));
}

extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowValue_16s_Kernel)(const int16_t* pSrc, int16_t* pDst, int len,
                                                                    int level, int value) {
  // The level and the value are both cut to 16 bits: a level of 65536 would act as 0 rather than
  // as a level above every element.
  transform(pSrc, pDst, len, ReplaceBelow<int16_t>{low16(level), low16(value)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveValue_16s_Kernel)(const int16_t* pSrc, int16_t* pDst, int len,
                                                                    int level, int value) {
  transform(pSrc, pDst, len, ReplaceAbove<int16_t>{low16(level), low16(value)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowAboveValueInplace_16s_Kernel)(int16_t* pSrcDst, int len,
                                                                                int levelBelow, int valueBelow,
                                                                                int levelAbove, int valueAbove) {
  // Both levels go into a single rule and a single pass. Splitting this into a below pass and an
  // above pass could change results, because a value written by the first pass might lie beyond
  // the second level.
  transform(pSrcDst, pSrcDst, len, outside16(levelBelow, valueBelow, levelAbove, valueAbove));
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowAboveValue_16s_Kernel)(const int16_t* pSrc, int16_t* pDst, int len,
                                                                         int levelBelow, int valueBelow, int levelAbove,
                                                                         int valueAbove) {
  transform(pSrc, pDst, len, outside16(levelBelow, valueBelow, levelAbove, valueAbove));
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowAboveValueInplace_32s_Kernel)(int32_t* pSrcDst, int len,
                                                                                int levelBelow, int valueBelow,
                                                                                int levelAbove, int valueAbove) {
  // int parameters already span the 32-bit element range, so they go into the rule without
  // narrowing. Elements that keep their bits are not stored.
  transformChanged(pSrcDst, len, ReplaceOutside<int32_t>{levelBelow, valueBelow, levelAbove, valueAbove});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowAboveValue_32s_Kernel)(const int32_t* pSrc, int32_t* pDst, int len,
                                                                         int levelBelow, int valueBelow, int levelAbove,
                                                                         int valueAbove) {
  // A separate destination needs every element written, including those the rule leaves alone, so
  // the loop that skips unchanged elements cannot serve here.
  transform(pSrc, pDst, len, ReplaceOutside<int32_t>{levelBelow, valueBelow, levelAbove, valueAbove});
}
