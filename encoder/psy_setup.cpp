// The psychoacoustic context (spreading matrices, partition rows, band maps, FFT specs) and the initial state of
// every channel.
#include <algorithm>
#include <cstring>

#include "coder.h"
#include "partition_rows.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

// The transforms are real and 2^order points long: 2048 for order 11 and 256 for order 8, matching
// fft2048 and fft256 in the context.
constexpr int kLongFftOrder = 11;
constexpr int kShortFftOrder = 8;
constexpr int kFftNoNormalisation = 8;
constexpr int kFftHint = 1;
constexpr int kBarkShift = -10;  // bark values are Q10
constexpr int32_t kInitialThresholdExponent = 0x7FFFFFF;

// The smallest k with 2^k at least `widest`: 4 gives 2, 5 gives 3, and 0 or 1 gives 0. A sum of
// that many terms grows by at most k bits over its largest term.
int widthBits(int widest) {
  int k = 0;
  while ((1 << k) < widest) ++k;
  return k;
}

int widestPartition(const PartitionTable& t) {
  int widest = 0;
  for (int p = 0; p < t.count; ++p) widest = std::max(widest, int(t.width[p]));
  return widest;
}

// Band b covers offsets[b] up to but not including offsets[b + 1], so the table must hold bands +
// 1 entries.
int widestBand(const int32_t* offsets, int bands) {
  int widest = 0;
  for (int b = 0; b < bands; ++b) widest = std::max(widest, offsets[b + 1] - offsets[b]);
  return widest;
}

// Row i: the share of every partition's energy that spreads into partition i, normalised to sum to 1.0 in Q15;
// and the span of the row's nonzero shares.
void buildSpreading(const PartitionTable& t, int16_t* matrix, SpreadingSpan* spans) {
  const int n = t.count;
  for (int i = 0; i < n; ++i) {
    int16_t* row = matrix + i * n;
    int32_t sum = 0;
    for (int j = 0; j < n; ++j) {
      uint16_t v = 0;
      zvksSpreadingFunction_16u(int16_t(t.bark[j]), int16_t(t.bark[i]), kBarkShift, &v);
      row[j] = int16_t(v);
      sum += row[j];
    }
    // The divisor has to fit 16 signed bits, so the sum is halved h times and the scale h - 15
    // makes up for it. A sum of 80000 becomes 20000 with h = 2, and a share of 16384 turns into
    // 16384 / 20000 x 2^13 = 6711, the same as 16384 / 80000 in Q15.
    int h = 0;
    while (sum >= 32768) sum >>= 1, ++h;
    zvksDivCInplace_16s_Sfs(int16_t(sum), row, n, h - 15);
    // The span is half open and is taken after the division, so shares that rounded to zero at
    // either end fall outside it. A row of zeros gives first = end = n, an empty span.
    int first = 0, end = n;
    while (first < n && row[first] == 0) ++first;
    while (end > first && row[end - 1] == 0) --end;
    spans[i] = {int16_t(first), int16_t(end)};
  }
}

}  // namespace

extern "C" AaczencStatus aaczencInitPsychoacoustic(AaczencPsyContext* context, uint8_t* fftMemory, int rateIndex,
                                                   int psyBandFlag, uint32_t* sizeOut) {
  const SampleRateEntry& row = kSampleRateTable[rateIndex];
  const PartitionTable& longRow = kLongPartitionRows[rateIndex];
  const PartitionTable& shortRow = kShortPartitionRows[rateIndex];
  if (context) {
    context->longLineCount = kFrameLength;
    context->shortLineCount = kShortLength;
    context->currentToggle = 1;
    context->otherToggle = 0;
    context->longBandOffsets = row.longOffsets;
    context->shortBandOffsets = row.shortOffsets;
    context->longBandCount = row.longBandCount;
    context->shortBandCount = row.shortBandCount;
    context->longPartitions = &longRow;
    context->shortPartitions = &shortRow;
    context->longBandMap = longBandMap(rateIndex);
    context->shortBandMap = shortBandMap(rateIndex);
    buildSpreading(longRow, context->longSpreading, context->longSpreadingSpan);
    buildSpreading(shortRow, context->shortSpreading, context->shortSpreadingSpan);
    context->longPartitionWidthBits = widthBits(widestPartition(longRow));
  }
  int specLong, initLong, workLong, specShort, initShort, workShort;
  if (zvksFftGetSizeReal_16s(kLongFftOrder, kFftNoNormalisation, kFftHint, &specLong, &initLong, &workLong) !=
          zvksStsOk ||
      zvksFftGetSizeReal_16s(kShortFftOrder, kFftNoNormalisation, kFftHint, &specShort, &initShort, &workShort) !=
          zvksStsOk) {
    return aaczencSpecFailed;
  }
  // Memory order is long spec, short spec, work buffer, init buffer. The two transforms share the
  // last two areas, so each is sized for the larger need. The size is stored before the null test,
  // which lets a caller pass a null context first to learn how much to allocate.
  const int work = std::max(workLong, workShort);
  *sizeOut = uint32_t(specLong + specShort + std::max(initLong, initShort) + work);
  if (!context) return aaczencOk;

  uint8_t* shortSpec = fftMemory + specLong;
  uint8_t* workBuffer = shortSpec + specShort;
  uint8_t* init = workBuffer + work;
  // The context keeps pointers into fftMemory, so that block must outlive it. The init area is
  // needed only by the two calls below, one after the other.
  context->fftWork = workBuffer;
  if (zvksFftInitReal_16s(reinterpret_cast<ZvksFftSpecReal_16s**>(&context->fft2048), kLongFftOrder,
                          kFftNoNormalisation, kFftHint, fftMemory, init) != zvksStsOk ||
      zvksFftInitReal_16s(reinterpret_cast<ZvksFftSpecReal_16s**>(&context->fft256), kShortFftOrder,
                          kFftNoNormalisation, kFftHint, shortSpec, init) != zvksStsOk) {
    return aaczencSpecFailed;
  }
  context->psyBandFlag = psyBandFlag;
  // Without the per-band flag the remaining width bits are left unset.
  if (psyBandFlag == 0) return aaczencOk;
  context->shortPartitionWidthBits = widthBits(widestPartition(shortRow));
  context->longBandWidthBits = widthBits(widestBand(row.longOffsets, row.longBandCount));
  context->shortBandWidthBits = widthBits(widestBand(row.shortOffsets, row.shortBandCount));
  return aaczencOk;
}

extern "C" void aaczencInitChannel(AaczencPsyChannelState* ch) {
  // Pass 0 holds the history of the left and right analyses, pass 1 that of mid and side.
  constexpr int kPasses = 2;
  for (int p = 0; p < kPasses; ++p) {
    for (int s = 0; s < kRingSlots; ++s) {
      zvksFill_16s(1, ch->longMagnitude[p][s], kFrameLength);
      zvksFill_16s(1, ch->longCosine[p][s], kPhaseLinesStored);
      zvksFill_16s(0, ch->longSine[p][s], kPhaseLinesStored);
      // The fill starts at the first window and runs on through all of them, relying on the
      // windows lying back to back.
      zvksFill_16s(1, ch->shortMagnitude[p][s][0], kShortWindows * kShortLength);
      zvksFill_16s(1, ch->shortCosine[p][s][0], kShortWindows * kShortLength);
      zvksFill_16s(0, ch->shortSine[p][s][0], kShortWindows * kShortLength);
      ch->longExponent[p][s] = 0;
    }
    for (int t = 0; t < 2; ++t) zvksFill_32s(0x7FFFFFFF, ch->partitionThreshold[p][t], kMaxLongPartitions);
    ch->thresholdExponent[p] = kInitialThresholdExponent;
  }
  for (int t = 0; t < 2; ++t) {
    zvksFill_32s(0, ch->longBandRatio[t], kMaxLongBands);
    zvksFill_32s(0, ch->shortBandRatio[t][0], kShortWindows * kMaxShortBands);
    ch->stereoWord[t] = 1;
    // 8 of 16 is the balance of two equal magnitude sums.
    ch->balanceRatio[t] = 8;
  }
  // From this state a first wish for short blocks leads to a long-start window, and no wish stays
  // with long ones.
  ch->windowSequence = kOnlyLong;
  ch->lastShortWish = 0;
  ch->entropy = 0;
}
