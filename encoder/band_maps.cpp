// Band maps of the per-band psychoacoustic path: for every scalefactor band the partitions it covers, with the
// share of each edge partition.
#include <algorithm>
#include <cmath>

#include "coder.h"
#include "partition_rows.h"

using namespace aaczenc;

namespace {

constexpr uint32_t kQuarterWeight = 0x40000000;

// The share of partition p that lines [from, to) cover, rounded to three decimals, in units of 2^-32 of a quarter.
uint32_t edgeWeight(const PartitionTable& t, int p, int32_t from, int32_t to) {
  const int32_t lo = std::max(from, t.start[p]);
  const int32_t hi = std::min(to, t.start[p] + t.width[p]);
  const double share = std::round(1000.0 * double(hi - lo) / t.width[p]) / 1000.0;
  return uint32_t(std::llround(share * kQuarterWeight));
}

int partitionOf(const PartitionTable& t, int32_t line) {
  int p = 0;
  while (p + 1 < t.count && t.start[p + 1] <= line) ++p;
  return p;
}

void buildBandMap(const PartitionTable& t, const int32_t* offsets, int bands, BandMapEntry* map) {
  for (int b = 0; b < bands; ++b) {
    const int32_t from = offsets[b], to = offsets[b + 1];
    BandMapEntry& e = map[b];
    e.first = partitionOf(t, from);
    e.last = partitionOf(t, to - 1);
    e.firstWeight = edgeWeight(t, e.first, from, to);
    e.lastWeight = edgeWeight(t, e.last, from, to);
  }
}

struct BandMaps {
  BandMapEntry longMaps[kSampleRateCount][kMaxLongBands];
  BandMapEntry shortMaps[kSampleRateCount][kMaxShortBands];
  BandMaps() {
    for (int i = 0; i < kSampleRateCount; ++i) {
      const SampleRateEntry& row = kSampleRateTable[i];
      buildBandMap(kLongPartitionRows[i], row.longOffsets, row.longBandCount, longMaps[i]);
      buildBandMap(kShortPartitionRows[i], row.shortOffsets, row.shortBandCount, shortMaps[i]);
    }
  }
};

const BandMaps& bandMaps() {
  static const BandMaps maps;
  return maps;
}

}  // namespace

const PartitionTable& aaczenc::longPartitionTable(int rateIndex) { return kLongPartitionRows[rateIndex]; }
const PartitionTable& aaczenc::shortPartitionTable(int rateIndex) { return kShortPartitionRows[rateIndex]; }
const BandMapEntry* aaczenc::longBandMap(int rateIndex) { return bandMaps().longMaps[rateIndex]; }
const BandMapEntry* aaczenc::shortBandMap(int rateIndex) { return bandMaps().shortMaps[rateIndex]; }
