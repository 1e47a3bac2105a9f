/*
 * Recomputes the encoder's window, partition and band tables from their definitions and compares
 * them with the stored ones, with a few entries pinned as literals. The window tests build each
 * value in long double and round it to Q15. The partition test shows that the rows tile the
 * spectrum without gaps, and the band test then measures each band's overlap with those
 * partitions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "coder.h"
#include "partition_rows.h"

namespace {

using aaczenc::kSampleRateCount;

// Q15 window values by their definitions, in long double.
long double kbd(int n, int length, long double alpha) {
  const long double pi = 3.14159265358979323846264338327950288L;
  auto i0 = [](long double x) {
    long double sum = 1, term = 1;
    // Each term of the Bessel series comes from the one before, so no factorial is needed; the
    // arguments stay below 19, where 200 terms are ample.
    for (int k = 1; k < 200; ++k) term *= (x / (2 * k)) * (x / (2 * k)), sum += term;
    return sum;
  };
  const int half = length / 2;
  long double total = 0, running = 0;
  for (int j = 0; j <= half; ++j) {
    const long double r = (j - half / 2.0L) / (half / 2.0L);
    const long double w = i0(pi * alpha * std::sqrt(1 - r * r));
    total += w;
    if (j <= (n < half ? n : length - 1 - n)) running += w;
  }
  return std::sqrt(running / total);
}

// Rounds to the nearest step and caps at 32767, because a value close to 1 would round to 32768,
// which 16 bits cannot hold.
int q15(long double w) {
  const long v = std::lround(32768.0L * w);
  return v > 32767 ? 32767 : int(v);
}

TEST(Windows, KaiserBesselDerivedAndSineInQ15) {
  const aaczenc::WindowTables& t = aaczenc::windowTables();
  const long double pi = 3.14159265358979323846264338327950288L;
  for (int n = 0; n < 2048; ++n) ASSERT_EQ(t.kbdLong[n], q15(kbd(n, 2048, 4))) << n;
  for (int n = 0; n < 256; ++n) ASSERT_EQ(t.kbdShort[n], q15(kbd(n, 256, 6))) << n;
  int exceptions = 0;
  for (int n = 0; n < 2048; ++n) {
    const int exact = q15(std::sin(pi * (n + 0.5L) / 2048));
    if (t.sineLong[n] != exact) {
      ++exceptions;
      EXPECT_EQ(t.sineLong[n], exact + 1) << n;  // only where the value lies just below one half
    }
  }
  EXPECT_EQ(exceptions, 6);
  // Entry 470 works out at about 21649.5, so the rounding there hangs on the last digits.
  EXPECT_EQ(t.sineLong[470], 21650);
  EXPECT_EQ(t.sineLong[1219], 31306);
  EXPECT_EQ(t.sineLong[1091], 32593);
  for (int n = 0; n < 256; ++n) ASSERT_EQ(t.sineShort[n], q15(std::sin(pi * (n + 0.5L) / 256))) << n;
  // The Hann tables scale by 32767, so they need no cap: the first long entry rounds to 0 and the
  // short one next to the peak to 32766.
  EXPECT_EQ(t.hannLong[0], int(std::lround(32767 * 0.5L * (1 - std::cos(2 * pi * 0.5L / 2048)))));
  EXPECT_EQ(t.hannShort[127], int(std::lround(32767 * 0.5L * (1 - std::cos(2 * pi * 127.5L / 256)))));
}

TEST(PartitionRows, CountsWidthsAndBarkScale) {
  // Indexed by sample rate in the order of kSampleRateTable, so a change in that order must be
  // made here too.
  const int longCounts[] = {71, 72, 67, 69, 70, 66, 66, 63, 60, 57, 56, 52};
  const int shortCounts[] = {36, 37, 39, 42, 42, 44, 46, 46, 47, 48, 47, 40};
  const int longWidest[] = {127, 137, 105, 86, 88, 71, 67, 64, 62, 61, 64, 60};
  const int shortWidest[] = {18, 16, 13, 12, 12, 9, 9, 8, 8, 8, 8, 8};
  for (int i = 0; i < kSampleRateCount; ++i) {
    for (int shortRow = 0; shortRow < 2; ++shortRow) {
      const aaczenc::PartitionTable& t = shortRow ? aaczenc::kShortPartitionRows[i] : aaczenc::kLongPartitionRows[i];
      SCOPED_TRACE(testing::Message() << "rate " << t.sampleRate << (shortRow ? " short" : " long"));
      EXPECT_EQ(t.sampleRate, aaczenc::kSampleRateTable[i].rate);
      EXPECT_EQ(t.count, shortRow ? shortCounts[i] : longCounts[i]);
      int line = 0, widest = 0;
      for (int p = 0; p < t.count; ++p) {
        // Each partition starts where the previous one ended; with the final sum of 1024 or 128
        // this rules out gaps and overlaps.
        EXPECT_EQ(t.start[p], line);
        EXPECT_GE(t.width[p], 1);
        line += t.width[p];
        widest = std::max(widest, int(t.width[p]));
        EXPECT_LE(t.bark[p], 24576);
        if (p > 0) {
          EXPECT_GE(t.bark[p], t.bark[p - 1]);
        }
      }
      EXPECT_EQ(line, shortRow ? 128 : 1024);
      EXPECT_EQ(widest, shortRow ? shortWidest[i] : longWidest[i]);
    }
  }
  const aaczenc::PartitionTable& l48 = aaczenc::kLongPartitionRows[3];
  EXPECT_EQ(l48.bark[0], 246);
  EXPECT_EQ(l48.bark[62], 24238);
  // This row has 69 partitions, so 68 is its last and, with 86 lines, its widest.
  EXPECT_EQ(l48.width[68], 86);
}

// Each band's partitions cover it: edge weights are the band's share of the edge partition.
TEST(BandMaps, EdgesCoverEveryBand) {
  for (int i = 0; i < kSampleRateCount; ++i) {
    const aaczenc::SampleRateEntry& row = aaczenc::kSampleRateTable[i];
    for (int shortMap = 0; shortMap < 2; ++shortMap) {
      const aaczenc::PartitionTable& t = shortMap ? aaczenc::shortPartitionTable(i) : aaczenc::longPartitionTable(i);
      const aaczenc::BandMapEntry* map = shortMap ? aaczenc::shortBandMap(i) : aaczenc::longBandMap(i);
      const int bands = shortMap ? row.shortBandCount : row.longBandCount;
      const int32_t* offsets = shortMap ? row.shortOffsets : row.longOffsets;
      for (int b = 0; b < bands; ++b) {
        const aaczenc::BandMapEntry& e = map[b];
        // The first partition must hold the band's first line and the last one its final line,
        // offsets[b + 1] - 1.
        ASSERT_LE(t.start[e.first], offsets[b]);
        ASSERT_GT(t.start[e.first] + t.width[e.first], offsets[b]);
        ASSERT_LE(t.start[e.last], offsets[b + 1] - 1);
        ASSERT_GE(t.start[e.last] + t.width[e.last], offsets[b + 1]);
        // Lines common to band and partition, divided by the partition's width; a band inside a
        // single partition gets the same share at both ends.
        const auto share = [&](int p) {
          const int lo = std::max(offsets[b], t.start[p]), hi = std::min(offsets[b + 1], t.start[p] + t.width[p]);
          return double(hi - lo) / t.width[p];
        };
        // Weights are Q30, so 1073741824 is 1.0. Rounding to three decimals costs up to 0.0005,
        // and the tolerance sits just above that.
        EXPECT_NEAR(e.firstWeight / 1073741824.0, share(e.first), 0.00051);  // rounded to three decimals
        EXPECT_NEAR(e.lastWeight / 1073741824.0, share(e.last), 0.00051);    // rounded to three decimals
      }
    }
  }
  const aaczenc::BandMapEntry* l48 = aaczenc::longBandMap(3);
  EXPECT_EQ(l48[0].first, 0);
  EXPECT_EQ(l48[0].last, 1);
  EXPECT_EQ(l48[1].first, 2);
  EXPECT_EQ(l48[48].first, 67);
  EXPECT_EQ(l48[48].last, 68);
  // 0.119 in Q30: the top band takes that part of partition 67 and, with a weight of 1.0, the
  // whole of 68.
  EXPECT_EQ(l48[48].firstWeight, 127775277u);
  EXPECT_EQ(l48[48].lastWeight, 0x40000000u);
  const aaczenc::BandMapEntry* s48 = aaczenc::shortBandMap(3);
  EXPECT_EQ(s48[0].last, 3);
  EXPECT_EQ(s48[1].first, 4);
  EXPECT_EQ(s48[13].first, 39);
  EXPECT_EQ(s48[13].last, 41);
  // 0.2 in Q30, rounded to the nearest integer.
  EXPECT_EQ(s48[13].firstWeight, 214748365u);
}

}  // namespace
