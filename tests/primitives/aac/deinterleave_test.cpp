// De-interleave into channel planes: every channel count, length and alignment.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "aac/dispatch_rows.h"
#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::Guarded;

// Each runnable variant is swept over counts, lengths and offsets, and the guards around each
// plane are checked before its samples, so a write past len elements fails even when the samples
// are right.
TEST(Deinterleave, PlanesForEveryCountLengthAndOffset) {
  for (const auto& v : ZVKS_VARIANTS(zvksDeinterleave_16s)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (int channels : {1, 2, 3, 6}) {
      for (int len : zvks_test::sweepLengths()) {
        const auto samples = zvks_test::boundaryValues<int16_t>(size_t(len) * size_t(channels), uint32_t(len));
        for (size_t offset : {size_t(0), size_t(2), size_t(6), size_t(16), size_t(31)}) {
          Guarded<int16_t> src(samples, offset);
          std::vector<std::unique_ptr<Guarded<int16_t>>> planes;
          std::vector<int16_t*> pointers;
          for (int c = 0; c < channels; ++c) {
            // Plane 1 gets its own offset, so source and destination alignment vary separately:
            // source offset 2 gives 6, and 31 gives 93 % 32 = 29.
            planes.push_back(std::make_unique<Guarded<int16_t>>(size_t(len), c == 1 ? (offset * 3) % 32 : 0));
            pointers.push_back(planes.back()->data());
          }
          // One misaligned pointer, source or plane, is enough for the warning status. The warning
          // is not a failure: the samples below must be right in both cases.
          bool aligned = offset % 16 == 0;
          for (auto* p : pointers) aligned = aligned && reinterpret_cast<uintptr_t>(p) % 16 == 0;
          ASSERT_EQ(v.fn(src.data(), channels, len, pointers.data()), aligned ? zvksStsOk : zvksStsMisalignedWarn)
              << channels << " channels, len " << len << ", offset " << offset;
          for (int c = 0; c < channels; ++c) {
            ASSERT_TRUE(planes[c]->guardsIntact());
            // Sample i of channel c sits at i * channels + c, so with 3 channels, i = 2 and c = 1
            // it is source element 7.
            for (int i = 0; i < len; ++i) ASSERT_EQ(planes[c]->at(size_t(i)), samples[size_t(i * channels + c)]);
          }
        }
      }
    }
  }
}

TEST(Deinterleave, ChecksInOrderBeforeWriting) {
  const int16_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (const auto& v : ZVKS_VARIANTS(zvksDeinterleave_16s)) {
    if (!v.runnable) continue;
    Guarded<int16_t> a(4), b(4);
    // The null third entry counts only when three channels are asked for; with two, the same array
    // passes the pointer check and the later errors show.
    int16_t* planes[3] = {a.data(), b.data(), nullptr};
    EXPECT_EQ(v.fn(src, 3, 2, planes), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(nullptr, 0, 2, planes), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(src, 2, 2, nullptr), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(src, 0, 2, planes), zvksStsChannelCountErr);
    // Both the count and the length are bad here, and the count must be reported first.
    EXPECT_EQ(v.fn(src, -1, 0, planes), zvksStsChannelCountErr);
    EXPECT_EQ(v.fn(src, 2, 0, planes), zvksStsLengthErr);
    EXPECT_TRUE(a.untouched());
    EXPECT_TRUE(b.untouched());
  }
}

}  // namespace
