// elementwise_test.cpp: every element-wise primitive and kernel of the arithmetic against its reference, at every
// level, over the harness's lengths, offsets, scale factors, constants and in-place use.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "arith/kernels.h"
#include "arith/variants.h"
#include "harness.h"
#include "reference.h"

namespace {

using zvks_test::Case;
using zvks_test::Form;
using zvks_test::saturateTo;
using zvks_test::scaled;
using zvks_test::sweep;
using zvks_test::Wide;

// Scale factors at every limit of every family, and the extremes of int.
const std::vector<int> kScales{INT_MIN, -100, -63, -62, -33, -32, -31, -30, -17, -16, -15, -14,
                               -2,      -1,   0,   1,   2,   3,   14,  15,  16,  17,  18,  23,
                               29,      30,   31,  32,  33,  40,  61,  62,  63,  64,  100, INT_MAX};
// The largest 16-bit product comes from -32768 times -32768, which is 2^30; scale 30 brings it
// down to 1. With kScales this list makes 36 * 5 = 180 combinations at each level, all repeated
// for every placement, so a value added here lengthens the by-constant sweeps noticeably.
const std::vector<int16_t> kConstants16{0, 1, -1, 18658, -32768};
// INT32_MIN times INT32_MIN gives 2^62, the largest magnitude a 32-bit product can have, so the
// scales around 62 in kScales are where such results shrink to 1 and then 0.
const std::vector<int32_t> kConstants32{0, 1, 17131, INT32_MIN, INT32_MAX};

TEST(ArithSweep, Add16) {
  // The first operand is subtracted from the second, so x = -32768 and y = 0 give 32768, which
  // saturates to 32767. With no scale list given, the case keeps the default single parameter 0
  // and the reference ignores it.
  sweep(Case<int16_t>{"zvksSub_16s", Form::separate, THREE_OPERAND(zvksSub_16s),
                      [](int16_t x, int16_t y, int16_t, int) { return saturateTo<int16_t>(Wide{y} - x); }});
  // The reference keeps the full sum until after the scale. 32767 + 32767 = 65534 at scale 16 is
  // just under 1 and rounds to 1; saturating the sum to 32767 first would leave just under 0.5,
  // which rounds to 0.
  sweep(Case<int16_t>{"zvksAdd_16s_Sfs", Form::separate, THREE_OPERAND_SFS(zvksAdd_16s_Sfs),
                      [](int16_t x, int16_t y, int16_t, int s) { return scaled<int16_t>(Wide{x} + y, s); }, kScales});
  sweep(Case<int16_t>{"zvksSub_16s_Sfs", Form::separate, THREE_OPERAND_SFS(zvksSub_16s_Sfs),
                      [](int16_t x, int16_t y, int16_t, int s) { return scaled<int16_t>(Wide{y} - x, s); }, kScales});
  // IN_PLACE_SFS passes only x and d, so the form has to be overSecond: it points d at the buffer
  // holding y, which the function then reads as its second operand and overwrites. The expected
  // values come from separate copies of the operands, made before the call.
  sweep(Case<int16_t>{"zvksAddInplace_16s_Sfs", Form::overSecond, IN_PLACE_SFS(zvksAddInplace_16s_Sfs),
                      [](int16_t x, int16_t y, int16_t, int s) { return scaled<int16_t>(Wide{y} + x, s); }, kScales});
  sweep(Case<int16_t>{"zvksSubInplace_16s_Sfs", Form::overSecond, IN_PLACE_SFS(zvksSubInplace_16s_Sfs),
                      [](int16_t x, int16_t y, int16_t, int s) { return scaled<int16_t>(Wide{y} - x, s); }, kScales});
  // The call never sees y, yet the harness still compares that array afterwards. As a separate
  // form with equal input and output types, it also runs with the destination on top of either
  // source for lengths up to 40.
  sweep(Case<int16_t>{"zvksAddC_16s_Sfs", Form::separate, BY_CONSTANT_SFS(zvksAddC_16s_Sfs),
                      [](int16_t x, int16_t, int16_t c, int s) { return scaled<int16_t>(Wide{x} + c, s); }, kScales,
                      kConstants16});
}

TEST(ArithSweep, Multiply16) {
  // One reference serves both the three-operand and the in-place multiply, because both take x and
  // y and the product does not depend on their order. Ties go to even: 3 * 16384 at scale 15 is
  // 1.5 and gives 2, while 1 * 16384 is 0.5 and gives 0.
  const auto product = [](int16_t x, int16_t y, int16_t, int s) { return scaled<int16_t>(Wide{x} * y, s); };
  sweep(Case<int16_t>{"zvksMul_16s", Form::separate, THREE_OPERAND(zvksMul_16s),
                      [](int16_t x, int16_t y, int16_t, int) { return saturateTo<int16_t>(Wide{x} * y); }});
  sweep(Case<int16_t>{"zvksMul_16s_Sfs", Form::separate, THREE_OPERAND_SFS(zvksMul_16s_Sfs), product, kScales});
  sweep(Case<int16_t>{"zvksMulInplace_16s_Sfs", Form::overSecond, IN_PLACE_SFS(zvksMulInplace_16s_Sfs), product,
                      kScales});
  sweep(Case<int16_t>{"zvksMulC_16s_Sfs", Form::separate, BY_CONSTANT_SFS(zvksMulC_16s_Sfs),
                      [](int16_t x, int16_t, int16_t c, int s) { return scaled<int16_t>(Wide{x} * c, s); }, kScales,
                      kConstants16});
  // Here the constant takes the place of the source argument, so the data must already lie in the
  // destination. overFirst points d at x, and the reference's x is therefore the old content of
  // the destination.
  sweep(Case<int16_t>{"zvksMulCInplace_16s_Sfs", Form::overFirst, BY_CONSTANT_IN_PLACE_SFS(zvksMulCInplace_16s_Sfs),
                      [](int16_t x, int16_t, int16_t c, int s) { return scaled<int16_t>(Wide{x} * c, s); }, kScales,
                      kConstants16});
  // Input and output types differ, so the harness compiles out its aliasing runs and the
  // destination is always its own buffer. At scale 0 every product fits, the largest being 2^30;
  // saturation starts with negative scales, as 2^30 at scale -1 would be 2^31.
  sweep(Case<int16_t, int32_t>{"zvksMul_16s32s_Sfs", Form::separate, THREE_OPERAND_SFS(zvksMul_16s32s_Sfs),
                               [](int16_t x, int16_t y, int16_t, int s) { return scaled<int32_t>(Wide{x} * y, s); },
                               kScales});
}

TEST(ArithSweep, Add32) {
  // Widening x before the addition matters here: INT32_MAX + INT32_MAX is 2^32 - 2, which
  // overflows 32 bits. At scale 32 that sum must round to 1.
  sweep(Case<int32_t>{"zvksAdd_32s_Sfs", Form::separate, THREE_OPERAND_SFS(zvksAdd_32s_Sfs),
                      [](int32_t x, int32_t y, int32_t, int s) { return scaled<int32_t>(Wide{x} + y, s); }, kScales});
  sweep(Case<int32_t>{"zvksAddInplace_32s_Sfs", Form::overSecond, IN_PLACE_SFS(zvksAddInplace_32s_Sfs),
                      [](int32_t x, int32_t y, int32_t, int s) { return scaled<int32_t>(Wide{y} + x, s); }, kScales});
}

TEST(ArithSweep, Multiply32) {
  // The product is kept exact and rounded once, at the scale: 51393 * 17131 at scale 15 is
  // 26868.09 and gives 26868.
  const auto byConstant = [](int32_t x, int32_t, int32_t c, int s) { return scaled<int32_t>(Wide{x} * c, s); };
  sweep(Case<int32_t>{"zvksMulC_32s_Sfs", Form::separate, BY_CONSTANT_SFS(zvksMulC_32s_Sfs), byConstant, kScales,
                      kConstants32});
  sweep(Case<int32_t>{"zvksMulCInplace_32s_Sfs", Form::overFirst, BY_CONSTANT_IN_PLACE_SFS(zvksMulCInplace_32s_Sfs),
                      byConstant, kScales, kConstants32});
  // This function needs its own reference, because its product is rounded to a double's 53 bits
  // before the scale rounds it again. For INT32_MAX * (2^30 - 1) at scale 31 the exact quotient
  // lies a hair above 2^30 - 1.5 and would round to 2^30 - 1; the double loses that hair, and the
  // tie goes to the even 2^30 - 2. Using scaled here would report such results as failures.
  sweep(Case<int32_t>{"zvksMulInplace_32s_Sfs", Form::overSecond, IN_PLACE_SFS(zvksMulInplace_32s_Sfs),
                      [](int32_t x, int32_t y, int32_t, int s) { return zvks_test::doublePrecisionProduct(x, y, s); },
                      kScales});
}

TEST(ArithSweep, AbsoluteValues) {
  // The most negative integer has no positive counterpart in its own type, -32768 being the 16-bit
  // case, so a plain negation cannot serve as the reference.
  sweep(Case<int16_t>{"zvksAbs_16s", Form::separate, UNARY(zvksAbs_16s),
                      [](int16_t x, int16_t, int16_t, int) { return zvks_test::saturatedAbs(x); }});
  sweep(Case<int32_t>{"ownzvksAbs_32s", Form::separate, UNARY(ownzvksAbs_32s),
                      [](int32_t x, int32_t, int32_t, int) { return zvks_test::saturatedAbs(x); }});
  // Floating-point inputs are arbitrary bit patterns, NaNs included. Results are compared by their
  // bits, since a NaN never equals itself under == and a zero of the wrong sign would pass
  // unnoticed.
  sweep(Case<float>{"ownzvksAbs_32f", Form::separate, UNARY(ownzvksAbs_32f),
                    [](float x, float, float, int) { return zvks_test::magnitude(x); }});
  sweep(Case<double>{"ownzvksAbs_64f", Form::separate, UNARY(ownzvksAbs_64f),
                     [](double x, double, double, int) { return zvks_test::magnitude(x); }});
}

// The public shifts take any count: 0 leaves the data, the width or more gives its limit.
const std::vector<int> kShiftCounts{0, 1, 2, 7, 8, 9, 15, 16, 17, 30, 31, 32, 33, 100, INT_MAX};

// Fits the shift to the reference signature of a case: the count arrives in the parameter slot
// that holds the scale factor elsewhere, and the second operand and constant are ignored.
template <typename T>
T leftOf(T x, T, T, int c) {
  return zvks_test::shiftedLeft(x, c);
}
template <typename T>
T rightOf(T x, T, T, int c) {
  return zvks_test::shiftedRight(x, c);
}

TEST(ArithSweep, PublicShifts) {
  // Counts of 32 and more need the helper behind rightOf, as the built-in >> is undefined in C++
  // once the count reaches the width of the promoted operand.
  sweep(Case<int32_t>{"zvksRShiftCInplace_32s", Form::overFirst, SHIFT_IN_PLACE(zvksRShiftCInplace_32s),
                      rightOf<int32_t>, kShiftCounts});
  sweep(Case<int16_t>{"zvksRShiftCInplace_16s", Form::overFirst, SHIFT_IN_PLACE(zvksRShiftCInplace_16s),
                      rightOf<int16_t>, kShiftCounts});
  sweep(Case<int16_t>{"zvksRShiftC_16s", Form::separate, SHIFT(zvksRShiftC_16s), rightOf<int16_t>, kShiftCounts});
  sweep(Case<int16_t>{"zvksLShiftCInplace_16s", Form::overFirst, SHIFT_IN_PLACE(zvksLShiftCInplace_16s),
                      leftOf<int16_t>, kShiftCounts});
}

// The kernels of the shift object, over the counts of their contracts: 1 to width - 1 for the plain set, any
// count to 31 for the _Sat set, whose counts from the width up act as the width.
std::vector<int> countsBelow(int width) {
  std::vector<int> counts;
  for (int c = 1; c < width; ++c) counts.push_back(c);
  return counts;
}
std::vector<int> anyCount() {
  std::vector<int> counts;
  // The same 32 counts serve all widths. For 8-bit data 8 to 31 lie at or past the width, for
  // 16-bit data 16 to 31 do, and for 32-bit data none does.
  for (int c = 0; c <= 31; ++c) counts.push_back(c);
  return counts;
}

// The suffix is pasted onto each kernel name and also turned into text for the failure message.
// The count arguments are substituted as expressions, so a call such as countsBelow(8) runs again
// for each sweep that uses it. The last sweep carries its own semicolon, so uses of the macro need
// none.
#define SHIFT_KERNELS(suffix, counts8, counts16, counts32)                                                            \
  sweep(Case<uint8_t>{"LShiftCInplace_8u" #suffix, Form::overFirst, SHIFT_IN_PLACE(ownzvksLShiftCInplace_8u##suffix), \
                      leftOf<uint8_t>, counts8});                                                                     \
  sweep(Case<uint8_t>{"LShiftC_8u" #suffix, Form::separate, SHIFT(ownzvksLShiftC_8u##suffix), leftOf<uint8_t>,        \
                      counts8});                                                                                      \
  sweep(Case<int16_t>{"LShiftC_16s" #suffix, Form::separate, SHIFT(ownzvksLShiftC_16s##suffix), leftOf<int16_t>,      \
                      counts16});                                                                                     \
  sweep(Case<int32_t>{"LShiftCInplace_32s" #suffix, Form::overFirst,                                                  \
                      SHIFT_IN_PLACE(ownzvksLShiftCInplace_32s##suffix), leftOf<int32_t>, counts32});                 \
  sweep(Case<int32_t>{"LShiftC_32s" #suffix, Form::separate, SHIFT(ownzvksLShiftC_32s##suffix), leftOf<int32_t>,      \
                      counts32});                                                                                     \
  sweep(Case<uint8_t>{"RShiftCInplace_8u" #suffix, Form::overFirst, SHIFT_IN_PLACE(ownzvksRShiftCInplace_8u##suffix), \
                      rightOf<uint8_t>, counts8});                                                                    \
  sweep(Case<uint8_t>{"RShiftC_8u" #suffix, Form::separate, SHIFT(ownzvksRShiftC_8u##suffix), rightOf<uint8_t>,       \
                      counts8});                                                                                      \
  sweep(Case<uint16_t>{"RShiftCInplace_16u" #suffix, Form::overFirst,                                                 \
                       SHIFT_IN_PLACE(ownzvksRShiftCInplace_16u##suffix), rightOf<uint16_t>, counts16});              \
  sweep(Case<uint16_t>{"RShiftC_16u" #suffix, Form::separate, SHIFT(ownzvksRShiftC_16u##suffix), rightOf<uint16_t>,   \
                       counts16});                                                                                    \
  sweep(Case<int16_t>{"RShiftCInplace_16s" #suffix, Form::overFirst,                                                  \
                      SHIFT_IN_PLACE(ownzvksRShiftCInplace_16s##suffix), rightOf<int16_t>, counts16});                \
  sweep(Case<int16_t>{"RShiftC_16s" #suffix, Form::separate, SHIFT(ownzvksRShiftC_16s##suffix), rightOf<int16_t>,     \
                      counts16});                                                                                     \
  sweep(Case<int32_t>{"RShiftCInplace_32s" #suffix, Form::overFirst,                                                  \
                      SHIFT_IN_PLACE(ownzvksRShiftCInplace_32s##suffix), rightOf<int32_t>, counts32});                \
  sweep(Case<int32_t>{"RShiftC_32s" #suffix, Form::separate, SHIFT(ownzvksRShiftC_32s##suffix), rightOf<int32_t>,     \
                      counts32});

TEST(ArithSweep, ShiftKernels) {
  // The empty first argument selects the names without a suffix. The in-place 16-bit left shift is
  // swept by hand below, because its plain kernel ends in _Kernel and pasting an empty suffix
  // would not produce that name.
  SHIFT_KERNELS(, countsBelow(8), countsBelow(16), countsBelow(32))
  sweep(Case<int16_t>{"LShiftCInplace_16s_Kernel", Form::overFirst, SHIFT_IN_PLACE(ownzvksLShiftCInplace_16s_Kernel),
                      leftOf<int16_t>, countsBelow(16)});
}

TEST(ArithSweep, SaturatingCountShiftKernels) {
  SHIFT_KERNELS(_Sat, anyCount(), anyCount(), anyCount())
  sweep(Case<int16_t>{"LShiftCInplace_16s_Sat", Form::overFirst, SHIFT_IN_PLACE(ownzvksLShiftCInplace_16s_Sat),
                      leftOf<int16_t>, anyCount()});
}

}  // namespace
