/*
 * Checks 16-bit magnitudes, sqrt(re^2 + im^2) * 2^-scale, against a reference worked out in exact
 * integers. A shared generator supplies the pairs as two separate arrays, and the same pairs are
 * interleaved for the complex form, so both forms must agree element by element. The public
 * functions are tested for values, errors and independence from the thread count, and the kernels
 * beneath them for length, alignment and stray writes. Levels that the machine cannot run are
 * skipped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "magnitude/magnitude.h"
#include "primitives/parallel/thread_count_scope.h"
#include "primitives/sqrt/exact_root.h"
#include "support/guarded.h"
#include "support/level_scope.h"
#include "support/random.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::Guarded;

// The reference root is asked only for scales -14 to 16, and the rest is settled here. Below -14 a
// nonzero magnitude is at least 1 and is multiplied by 2^15 or more, so it saturates. Above 16
// even the largest, 46340.95, falls to 0.354 or less and rounds to 0. The early returns also keep
// extreme scales such as INT32_MIN away from the shifts in exactRoot.
int16_t expectedMagnitude(int16_t re, int16_t im, int scale) {
  const uint64_t p = static_cast<uint64_t>(int64_t{re} * re + int64_t{im} * im);
  if (scale < -14) return p != 0 ? 32767 : 0;
  if (scale > 16) return 0;
  return zvks_test::exactRoot(p, scale);
}

struct Pairs {
  std::vector<int16_t> re, im;
  // The length is taken from re alone, so im must hold at least as many elements; code that adds
  // pairs has to push to both arrays.
  std::vector<Zvks16sc> interleaved() const {
    std::vector<Zvks16sc> z(re.size());
    for (size_t i = 0; i < z.size(); ++i) z[i] = {re[i], im[i]};
    return z;
  }
};

// Random pairs salted with the extremes, and pairs whose magnitudes are integers or exact halves: (3k, 4k) and
// (k, 0) reach every tie of the positive scales.
Pairs magnitudeInputs(uint32_t seed) {
  Pairs p{zvks_test::boundaryValues<int16_t>(3000, seed), zvks_test::boundaryValues<int16_t>(3000, seed + 1)};
  // Each pair has the magnitude 5k. The step is 1 up to k = 63 and then grows with k, which covers
  // the small values densely; the limit of 8191 keeps -4k at -32764, inside the 16-bit range.
  for (int k = 0; k <= 8191; k += 1 + k / 64) {
    p.re.push_back(static_cast<int16_t>(3 * k));
    p.im.push_back(static_cast<int16_t>(-4 * k));
  }
  for (int k = -32768; k <= 32767; k += 17) {
    p.re.push_back(static_cast<int16_t>(k));
    // An odd k gets a zero imaginary part and the exact magnitude |k|, a tie at scale 1. An even k
    // gets 1 instead, which puts the magnitude a hair above |k|: for -32768 at scale 16 that is
    // just over one half and must round up to 1.
    p.im.push_back(static_cast<int16_t>(k & 1 ? 0 : 1));
  }
  for (int16_t a : {-32768, -32767, 32767, 0, 1, -1, 16384, 16385}) {
    for (int16_t b : {-32768, 32767, 0, 1}) {
      p.re.push_back(a);
      p.im.push_back(b);
    }
  }
  return p;
}

// -15 and 17 are the first scales outside the range the reference root handles, and -14 and 16 the
// last inside it. INT32_MIN and INT32_MAX catch arithmetic on the scale that would overflow.
constexpr int kScales[] = {INT32_MIN, -15, -14, -13, -3, -1, 0, 1, 2, 5, 14, 15, 16, 17, 40, INT32_MAX};

TEST(Magnitude, EveryVariantGivesTheExactlyRoundedMagnitudeAtEveryScale) {
  const Pairs p = magnitudeInputs(5);
  const std::vector<Zvks16sc> z = p.interleaved();
  const int n = static_cast<int>(z.size());
  auto split = ZVKS_VARIANTS(zvksMagn_16s_Sfs);
  auto interleaved = ZVKS_VARIANTS(zvksMagn_16sc16s_Sfs);
  // One index walks both lists, so they must hold the same levels in the same order.
  for (size_t l = 0; l < split.size(); ++l) {
    if (!split[l].runnable) continue;
    for (int scale : kScales) {
      SCOPED_TRACE(testing::Message() << split[l].level << " scale " << scale);
      // A magnitude is never negative, so an element that was not written keeps its -1 and fails
      // the comparison.
      std::vector<int16_t> a(z.size(), -1), b(z.size(), -1);
      ASSERT_EQ(split[l].fn(p.re.data(), p.im.data(), a.data(), n, scale), zvksStsOk);
      ASSERT_EQ(interleaved[l].fn(z.data(), b.data(), n, scale), zvksStsOk);
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(a[i], expectedMagnitude(p.re[i], p.im[i], scale)) << "(" << p.re[i] << ", " << p.im[i] << ")";
        ASSERT_EQ(b[i], a[i]) << i;
      }
    }
  }
}

TEST(Magnitude, PinnedValues) {
  struct Case {
    int16_t re, im;
    int scale;
    int16_t magnitude;
  };
  // The rows pin ties, saturation and the ends of the scale range. (3, 4) has magnitude 5, so
  // scale 1 gives 2.5, a tie that goes to the even 2, while (3, 0) gives 1.5 and also goes to 2.
  // (100, 100) at scale -3 is 141.42 * 8 = 1131.37, hence 1131. 16384 at scale 15 is exactly one
  // half and goes to 0, and 16385 lies just above it and goes to 1.
  const Case cases[] = {{3, 4, 0, 5},
                        {3, 4, 1, 2},
                        {3, 4, 2, 1},
                        {1, 0, 1, 0},
                        {3, 0, 1, 2},
                        {5, 0, 1, 2},
                        {-32768, -32768, 0, 32767},
                        {-32768, -32768, 1, 23170},
                        {-32768, -32768, -1, 32767},
                        {-32768, -32768, 15, 1},
                        {-32768, -32768, 16, 1},
                        {-32768, -32768, 17, 0},
                        {-32768, 0, 0, 32767},
                        {-32768, 0, 1, 16384},
                        {-32768, 0, 16, 0},
                        {-32768, 1, 16, 1},
                        {16384, 0, 15, 0},
                        {16385, 0, 15, 1},
                        {1, 0, -14, 16384},
                        {1, 1, -14, 23170},
                        {2, 0, -14, 32767},
                        {1, 0, -15, 32767},
                        {100, 100, -3, 1131},
                        {4095, 4095, -3, 32767},
                        {0, 0, -20, 0}};
  for (const Case& c : cases) {
    int16_t a = -1, b = -1;
    const Zvks16sc z{c.re, c.im};
    EXPECT_EQ(zvksMagn_16s_Sfs(&c.re, &c.im, &a, 1, c.scale), zvksStsOk);
    EXPECT_EQ(zvksMagn_16sc16s_Sfs(&z, &b, 1, c.scale), zvksStsOk);
    EXPECT_EQ(a, c.magnitude) << c.re << ", " << c.im << " at " << c.scale;
    EXPECT_EQ(b, c.magnitude) << c.re << ", " << c.im << " at " << c.scale;
  }
}

TEST(Magnitude, KernelsTakeAnyLengthAndAlignmentAndWriteOnlyTheirElements) {
  const Pairs p = magnitudeInputs(9);
  const std::vector<Zvks16sc> all = p.interleaved();
  auto split = ZVKS_VARIANTS(ownzvksMagn_16s_Sfs_Kernel);
  auto interleaved = ZVKS_VARIANTS(ownzvksMagn_16sc16s_Sfs_Kernel);
  for (size_t l = 0; l < split.size(); ++l) {
    if (!split[l].runnable) continue;
    for (int len : zvks_test::sweepLengths()) {
      for (size_t offset : zvks_test::sweepOffsets()) {
        // Even lengths scale down with ties and odd lengths scale up with saturation, so both
        // directions are reached without doubling the sweep.
        const int scale = len % 2 == 0 ? 1 : -3;
        const std::vector<int16_t> re(p.re.begin(), p.re.begin() + len), im(p.im.begin(), p.im.begin() + len);
        // The buffers get different offsets, so inputs and outputs do not share one alignment and
        // a kernel cannot pass by relying on that.
        Guarded<int16_t> gre(re, offset), gim(im, (offset + 6) % 32), a(len, (offset * 5) % 32);
        Guarded<Zvks16sc> gz(std::vector<Zvks16sc>(all.begin(), all.begin() + len), offset);
        Guarded<int16_t> b(len, (offset + 2) % 32);
        split[l].fn(gre.data(), gim.data(), a.data(), len, scale);
        interleaved[l].fn(gz.data(), b.data(), len, scale);
        ASSERT_TRUE(a.guardsIntact() && b.guardsIntact()) << split[l].level << " len " << len << " at " << offset;
        for (int i = 0; i < len; ++i) {
          const int16_t expected = expectedMagnitude(re[i], im[i], scale);
          ASSERT_EQ(a.at(i), expected) << split[l].level << " len " << len << " at " << offset << " i " << i;
          ASSERT_EQ(b.at(i), expected) << split[l].level << " len " << len << " at " << offset << " i " << i;
        }
      }
    }
  }
}

TEST(Magnitude, ErrorsComeFirstAndWriteNothing) {
  const int16_t re[2] = {3, 4};
  const Zvks16sc z[2] = {{3, 4}, {5, 12}};
  Guarded<int16_t> dst(2);
  // Both arguments are wrong here, a null source and a zero length, and the pointer error must
  // win: pointers are checked before the length.
  EXPECT_EQ(zvksMagn_16s_Sfs(nullptr, re, dst.data(), 0, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMagn_16s_Sfs(re, nullptr, dst.data(), 2, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMagn_16s_Sfs(re, re, nullptr, 2, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMagn_16s_Sfs(re, re, dst.data(), 0, 0), zvksStsLengthErr);
  EXPECT_EQ(zvksMagn_16sc16s_Sfs(nullptr, dst.data(), 0, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMagn_16sc16s_Sfs(z, nullptr, 2, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMagn_16sc16s_Sfs(z, dst.data(), -4, 0), zvksStsLengthErr);
  // A single look at the end covers all the calls above, since they share this destination.
  EXPECT_TRUE(dst.untouched());
}

TEST(Magnitude, TwoThreadsGiveTheBitsOfOne) {
  const Pairs p = magnitudeInputs(13);
  const std::vector<Zvks16sc> z = p.interleaved();
  const int n = static_cast<int>(z.size());
  ASSERT_GE(n, 2048);
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    // 20 and -20 lie outside the range that needs a root: the results are all 0, or 32767 for
    // nonzero pairs.
    for (int scale : {1, -3, 16, 20, -20}) {
      std::vector<int16_t> a1(n), b1(n), a2(n), b2(n);
      ASSERT_EQ(zvksMagn_16s_Sfs(p.re.data(), p.im.data(), a1.data(), n, scale), zvksStsOk);
      ASSERT_EQ(zvksMagn_16sc16s_Sfs(z.data(), b1.data(), n, scale), zvksStsOk);
      {
        // The inner block ends the two-thread setting before the next scale, whose reference run
        // must again use the original count.
        zvks_test::ThreadCountScope threads(2);
        ASSERT_EQ(zvksMagn_16s_Sfs(p.re.data(), p.im.data(), a2.data(), n, scale), zvksStsOk);
        ASSERT_EQ(zvksMagn_16sc16s_Sfs(z.data(), b2.data(), n, scale), zvksStsOk);
      }
      EXPECT_EQ(a2, a1) << "slot " << slot.index << " scale " << scale;
      EXPECT_EQ(b2, b1) << "slot " << slot.index << " scale " << scale;
    }
  }
}

}  // namespace
