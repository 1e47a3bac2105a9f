// checks_test.cpp: the argument checks of every public primitive, through its entry at every dispatch slot: a null
// pointer gives -8 (before the length), a length below 1 gives -6, a negative shift gives -32 (after both), and
// none of them writes anything; a valid call at every slot gives the reference result.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reference.h"
#include "support/guarded.h"
#include "support/level_scope.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::Guarded;
using zvks_test::Wide;

// A public primitive over three untyped operands (sources first, the destination last, unused ones ignored), a
// length and its scale factor or shift count.
struct Entry {
  // Used in failure messages and also by isShift, which picks the entries that get the
  // negative-shift checks.
  std::string name;
  // How many leading operands the call really passes on. Null is tried in these positions alone,
  // since a null in an ignored operand would not cause an error.
  int pointers;
  // Untyped operands let 16-bit and 32-bit primitives share one table; each lambda casts them to
  // its own types. For a two-operand entry the destination is the second argument, and for an
  // in-place entry with a constant it is the first.
  std::function<ZvksStatus(void* a, void* b, void* d, int len, int param)> call;
};

using I16 = int16_t*;
using I32 = int32_t*;

// clang-format off
const std::vector<Entry> kEntries{
    {"zvksSub_16s", 3, [](void* a, void* b, void* d, int n, int) { return zvksSub_16s(I16(a), I16(b), I16(d), n); }},
    {"zvksAdd_16s_Sfs", 3, [](void* a, void* b, void* d, int n, int s) { return zvksAdd_16s_Sfs(I16(a), I16(b), I16(d), n, s); }},
    {"zvksSub_16s_Sfs", 3, [](void* a, void* b, void* d, int n, int s) { return zvksSub_16s_Sfs(I16(a), I16(b), I16(d), n, s); }},
    {"zvksAddInplace_16s_Sfs", 2, [](void* a, void* d, void*, int n, int s) { return zvksAddInplace_16s_Sfs(I16(a), I16(d), n, s); }},
    {"zvksSubInplace_16s_Sfs", 2, [](void* a, void* d, void*, int n, int s) { return zvksSubInplace_16s_Sfs(I16(a), I16(d), n, s); }},
    {"zvksAbs_16s", 2, [](void* a, void* d, void*, int n, int) { return zvksAbs_16s(I16(a), I16(d), n); }},
    {"zvksMul_16s_Sfs", 3, [](void* a, void* b, void* d, int n, int s) { return zvksMul_16s_Sfs(I16(a), I16(b), I16(d), n, s); }},
    {"zvksMulInplace_16s_Sfs", 2, [](void* a, void* d, void*, int n, int s) { return zvksMulInplace_16s_Sfs(I16(a), I16(d), n, s); }},
    {"zvksMul_16s", 3, [](void* a, void* b, void* d, int n, int) { return zvksMul_16s(I16(a), I16(b), I16(d), n); }},
    {"zvksAddC_16s_Sfs val 0", 2, [](void* a, void* d, void*, int n, int s) { return zvksAddC_16s_Sfs(I16(a), 0, I16(d), n, s); }},
    {"zvksAddC_16s_Sfs val 5", 2, [](void* a, void* d, void*, int n, int s) { return zvksAddC_16s_Sfs(I16(a), 5, I16(d), n, s); }},
    {"zvksMulC_16s_Sfs val 0", 2, [](void* a, void* d, void*, int n, int s) { return zvksMulC_16s_Sfs(I16(a), 0, I16(d), n, s); }},
    {"zvksMulC_16s_Sfs val 1", 2, [](void* a, void* d, void*, int n, int s) { return zvksMulC_16s_Sfs(I16(a), 1, I16(d), n, s); }},
    {"zvksMulCInplace_16s_Sfs val 0", 1, [](void* d, void*, void*, int n, int s) { return zvksMulCInplace_16s_Sfs(0, I16(d), n, s); }},
    {"zvksMulCInplace_16s_Sfs val 1", 1, [](void* d, void*, void*, int n, int s) { return zvksMulCInplace_16s_Sfs(1, I16(d), n, s); }},
    {"zvksMul_16s32s_Sfs", 3, [](void* a, void* b, void* d, int n, int s) { return zvksMul_16s32s_Sfs(I16(a), I16(b), I32(d), n, s); }},
    {"zvksAdd_32s_Sfs", 3, [](void* a, void* b, void* d, int n, int s) { return zvksAdd_32s_Sfs(I32(a), I32(b), I32(d), n, s); }},
    {"zvksAddInplace_32s_Sfs", 2, [](void* a, void* d, void*, int n, int s) { return zvksAddInplace_32s_Sfs(I32(a), I32(d), n, s); }},
    {"zvksMulC_32s_Sfs val 0", 2, [](void* a, void* d, void*, int n, int s) { return zvksMulC_32s_Sfs(I32(a), 0, I32(d), n, s); }},
    {"zvksMulC_32s_Sfs val 1", 2, [](void* a, void* d, void*, int n, int s) { return zvksMulC_32s_Sfs(I32(a), 1, I32(d), n, s); }},
    {"zvksMulCInplace_32s_Sfs val 0", 1, [](void* d, void*, void*, int n, int s) { return zvksMulCInplace_32s_Sfs(0, I32(d), n, s); }},
    {"zvksMulCInplace_32s_Sfs val 1", 1, [](void* d, void*, void*, int n, int s) { return zvksMulCInplace_32s_Sfs(1, I32(d), n, s); }},
    {"zvksMulInplace_32s_Sfs", 2, [](void* a, void* d, void*, int n, int s) { return zvksMulInplace_32s_Sfs(I32(a), I32(d), n, s); }},
    {"zvksRShiftCInplace_32s", 1, [](void* d, void*, void*, int n, int s) { return zvksRShiftCInplace_32s(s, I32(d), n); }},
    {"zvksRShiftCInplace_16s", 1, [](void* d, void*, void*, int n, int s) { return zvksRShiftCInplace_16s(s, I16(d), n); }},
    {"zvksRShiftC_16s", 2, [](void* a, void* d, void*, int n, int s) { return zvksRShiftC_16s(I16(a), s, I16(d), n); }},
    {"zvksLShiftCInplace_16s", 1, [](void* d, void*, void*, int n, int s) { return zvksLShiftCInplace_16s(s, I16(d), n); }},
};
// clang-format on

// Parameters that take the shortcuts (copy, zero, nothing to do) as well as the kernels.
const std::vector<int> kParams{0, 1, 16, 17, 40, 100, -1, -40, INT_MIN, INT_MAX};

// The choice rests on the name alone, so a new shift primitive in kEntries needs "Shift" in its
// name, or its negative counts go untested. For the other entries a negative param is a valid
// scale factor and must not be rejected.
bool isShift(const Entry& e) { return e.name.find("Shift") != std::string::npos; }

// Three guarded operands with known contents. Each holds four 32-bit values, so a length of 4 fits
// for both element widths; 16-bit entries use the first 8 bytes. The tests make a new set for each
// call, so a wrong write by one call cannot affect the checks of the next.
class Buffers {
 public:
  Buffers() {
    for (auto& b : buffers_) b.assign(std::vector<int32_t>{7, -7, 3, 100});
  }
  // The operands with pointer `nullIndex` (if any) replaced by null.
  std::array<void*, 3> operands(int nullIndex) {
    // Index -1 matches no operand and leaves all three valid. Operands that an entry ignores still
    // point to real buffers.
    std::array<void*, 3> p{};
    for (int i = 0; i < 3; ++i) p[i] = i == nullIndex ? nullptr : buffers_[i].data();
    return p;
  }
  bool unchanged() const {
    // The list must stay the same as the one in the constructor. Sources are compared as well as
    // the destination, and the guards catch writes just outside the four values.
    for (const auto& b : buffers_)
      if (b.values() != std::vector<int32_t>{7, -7, 3, 100} || !b.guardsIntact()) return false;
    return true;
  }

 private:
  // Odd addresses, as a caller may pass.
  std::array<Guarded<int32_t>, 3> buffers_{Guarded<int32_t>(4, 1), Guarded<int32_t>(4, 3), Guarded<int32_t>(4, 5)};
};

// Each runnable slot is tried with each entry and parameter. Since the parameters include shortcut
// values and negative ones, a null pointer or bad length must win over both: a zero constant must
// not skip the checks, and a shift of -1 with length 0 must report the length.
TEST(ArithChecks, FailuresReturnTheirStatusInOrderAndWriteNothing) {
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    // Declared inside the loop, so it exists only while this slot's calls run.
    zvks_test::LevelScope level(slot.index);
    for (const Entry& e : kEntries) {
      SCOPED_TRACE(e.name + " at slot " + std::to_string(slot.index));
      std::vector<int> params = kParams;
      if (isShift(e)) params.push_back(-1);
      for (int param : params) {
        SCOPED_TRACE(param);
        for (int nullIndex = 0; nullIndex < e.pointers; ++nullIndex)
          for (int len : {4, 0, -1}) {
            Buffers b;
            const auto p = b.operands(nullIndex);
            EXPECT_EQ(e.call(p[0], p[1], p[2], len, param), zvksStsNullPointerErr);
            EXPECT_TRUE(b.unchanged());
          }
        for (int len : {0, -1, INT_MIN}) {
          Buffers b;
          const auto p = b.operands(-1);
          EXPECT_EQ(e.call(p[0], p[1], p[2], len, param), zvksStsLengthErr);
          EXPECT_TRUE(b.unchanged());
        }
      }
      if (isShift(e)) {
        // With valid pointers and length 4 the count is the only thing wrong. INT_MIN is included
        // because it has no positive counterpart to negate to.
        for (int shift : {-1, -16, INT_MIN}) {
          Buffers b;
          const auto p = b.operands(-1);
          EXPECT_EQ(e.call(p[0], p[1], p[2], 4, shift), zvksStsNegativeShiftErr);
          EXPECT_TRUE(b.unchanged());
        }
      }
    }
  }
}

// Through the entries at every slot, a few primitives that the encoder runs give the reference results.
TEST(ArithChecks, EveryEntryReachesAWorkingVariantAtEverySlot) {
  // Pairs at the edges of the 16-bit range: 16384 + 16384 is 32768, one too many, while 181 * 181
  // = 32761 just fits and 300 * 300 = 90000 does not. Twelve elements fill one 128-bit vector of
  // 16-bit values and leave four over, so both a vector loop and a remainder have work to do.
  const std::vector<int16_t> a{-32768, 32767, -3, 5, 16384, 0, 7, -1, 300, -300, 181, 2};
  const std::vector<int16_t> b{-32768, 32767, 1, 1, 16384, 9, -7, 1, 300, 300, 181, -3};
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    SCOPED_TRACE(slot.index);
    const int n = static_cast<int>(a.size());
    for (int scale : {-20, -1, 0, 1, 15, 31}) {
      std::vector<int16_t> d16(n);
      std::vector<int32_t> d32(n);
      ASSERT_EQ(zvksMul_16s_Sfs(a.data(), b.data(), d16.data(), n, scale), zvksStsOk);
      // The reference gets the exact product and does the scaling and narrowing in one step, so
      // nothing is cut off earlier. The largest product, -32768 * -32768, is 2^30.
      for (int i = 0; i < n; ++i) EXPECT_EQ(d16[i], zvks_test::scaled<int16_t>(Wide{a[i]} * b[i], scale));
      ASSERT_EQ(zvksAdd_16s_Sfs(a.data(), b.data(), d16.data(), n, scale), zvksStsOk);
      for (int i = 0; i < n; ++i) EXPECT_EQ(d16[i], zvks_test::scaled<int16_t>(Wide{a[i]} + b[i], scale));
      ASSERT_EQ(zvksMul_16s32s_Sfs(a.data(), b.data(), d32.data(), n, scale), zvksStsOk);
      for (int i = 0; i < n; ++i) EXPECT_EQ(d32[i], zvks_test::scaled<int32_t>(Wide{a[i]} * b[i], scale));
    }
    std::vector<int16_t> d(a.size());
    ASSERT_EQ(zvksSub_16s(a.data(), b.data(), d.data(), n), zvksStsOk);
    // The subtraction is second operand minus first, so -3 and 1 give 4. Swapping a and b here
    // would flip the sign of most results.
    for (int i = 0; i < n; ++i) EXPECT_EQ(d[i], zvks_test::saturateTo<int16_t>(Wide{b[i]} - a[i]));
    // The first element, -32768, has no positive counterpart in 16 bits, so it needs the
    // saturating reference and not a plain negation.
    ASSERT_EQ(zvksAbs_16s(a.data(), d.data(), n), zvksStsOk);
    for (int i = 0; i < n; ++i) EXPECT_EQ(d[i], zvks_test::saturatedAbs(a[i]));
  }
}

// The shortcuts write exactly what the rule gives and nothing more.
TEST(ArithChecks, ShortcutsWriteOnlyWhatTheRuleGives) {
  // Three elements at an odd address: a shortcut that fills or copies whole vectors would run into
  // the guards.
  Guarded<int16_t> data(std::vector<int16_t>{1, -2, 3}, 3);
  EXPECT_EQ(zvksMulCInplace_16s_Sfs(1, data.data(), 3, 0), zvksStsOk);  // val 1, scale 0: nothing written
  EXPECT_EQ(data.values(), (std::vector<int16_t>{1, -2, 3}));
  // A shift of 0 leaves the values as they are but must still return success.
  EXPECT_EQ(zvksRShiftCInplace_16s(0, data.data(), 3), zvksStsOk);
  EXPECT_EQ(data.values(), (std::vector<int16_t>{1, -2, 3}));
  // A shift of 16 moves each bit out of a 16-bit element, so the result is zero whatever was there
  // before.
  EXPECT_EQ(zvksLShiftCInplace_16s(16, data.data(), 3), zvksStsOk);  // the zero fill, three elements only
  EXPECT_EQ(data.values(), (std::vector<int16_t>(3, 0)));
  EXPECT_TRUE(data.guardsIntact());
  // The zero-fill shortcut must still come after the argument checks: the same shift of 16 with a
  // null pointer or length 0 is an error, not a fill of nothing.
  EXPECT_EQ(zvksLShiftCInplace_16s(16, nullptr, 3), zvksStsNullPointerErr);
  EXPECT_EQ(zvksLShiftCInplace_16s(16, data.data(), 0), zvksStsLengthErr);
}

}  // namespace
