// Sectioning: the bits of every band under every codebook, a dynamic programme over the bands for the cheapest
// sections, and for LTP the choice between spectrum and prediction residual per band.
#include <algorithm>
#include <cstring>

#include "coder.h"
#include "spectrum_packing.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

constexpr int kBooks = 12;
constexpr int32_t kCannotCode = 0x7FFF;
constexpr int kLargestEscapeFree = 12;
constexpr int kEscapeBook = 11;
// First usable code group by the band's largest magnitude 0..13 (13 standing for anything above 12).
constexpr int kFirstGroup[14] = {5, 5, 4, 3, 3, 2, 2, 2, 1, 1, 1, 1, 1, 0};
// The two codebooks of each code group.
constexpr int kGroupBooks[6][2] = {{11, 11}, {9, 10}, {7, 8}, {5, 6}, {3, 4}, {1, 2}};
constexpr int kLtpSideBits = 15;  // 11 lag bits, 3 coefficient bits, the present bit

int lengthBitsOf(const AaczencChannelStream* ch) { return ch->windowSequence == kEightShort ? 3 : 5; }

// The cheapest of a band's twelve costs and the lowest codebook that has it. Twelve values are too few to pay for
// a library call with its checks, and this runs once per band and pass of the rate loop. Each cost is keyed with
// its codebook below it, so the smallest key names the lowest codebook of the lowest cost, and the keys are
// reduced as a tree: the programme waits for this minimum at every band. A path costs less than 2^27 bits (at
// most 120 bands of at most 0x7FFF and a section's fields each), so a key fits 32 bits.
inline int32_t cheapest(const int32_t* row, int32_t* code) {
  constexpr int kCodeBits = 4;
  int32_t key[kBooks];
  for (int c = 0; c < kBooks; ++c) key[c] = row[c] * (1 << kCodeBits) + c;
  for (int c = 0; c < kBooks / 2; ++c) key[c] = std::min(key[c], key[c + kBooks / 2]);
  for (int c = 0; c < kBooks / 4; ++c) key[c] = std::min(key[c], key[c + kBooks / 4]);
  const int32_t least = std::min(key[0], std::min(key[1], key[2]));
  *code = least & ((1 << kCodeBits) - 1);
  return least >> kCodeBits;
}

// Cheapest end of the path and the codebooks walked back from it.
int32_t walkBack(const int32_t* costs, const int32_t* predecessors, int bands, uint16_t* books) {
  int32_t code = 0;
  const int32_t total = cheapest(costs + (bands - 1) * kBooks, &code);
  books[bands - 1] = uint16_t(code);
  for (int b = bands - 2; b >= 0; --b) {
    code = predecessors[(b + 1) * kBooks + code];
    books[b] = uint16_t(code);
  }
  return total;
}

}  // namespace

namespace {

// The bits of one band's values under every codebook.
void countBand(const AaczencChannelStream* channel, const int16_t* magnitudes, const int16_t* values, int32_t start,
               int32_t width, int32_t* cost) {
  alignas(16) int16_t keys[kFrameLength / 2];
  std::fill_n(cost, kBooks, kCannotCode);
  // A band has a few dozen lines: its largest magnitude is found inline rather than by a library call.
  int16_t m = 0;
  for (int32_t k = start; k < start + width; ++k) m = std::max(m, magnitudes[k]);
  if (m == 0) cost[0] = 0;
  if (m > kLargestEscapeFree) m = kLargestEscapeFree + 1;
  const BookPacking* packed = nullptr;  // the packing of the keys in `keys`, if any
  int count = 0;
  for (int group = kFirstGroup[m]; group >= 0; --group) {
    if (group == 0) {
      zvksHuffCountEscape_16s(values + start, width, &cost[kEscapeBook],
                              static_cast<const ZvksVlcSpec_32s*>(channel->codeTableSpecs[kEscapeBook]));
      continue;
    }
    // Groups whose books pack alike (5 and 6, 7 and 8) share one key array.
    const BookPacking& packing = kBookPacking[kGroupBooks[group][0]];
    if (!packed || !samePacking(*packed, packing)) count = packKeys(values + start, width, packing, keys);
    packed = &packing;
    for (int book : kGroupBooks[group])
      zvksVlcCount_16s(keys, count, &cost[book], static_cast<const ZvksVlcSpec_32s*>(channel->codeTableSpecs[book]));
  }
}

constexpr int kZeroUnit = 4;  // every band width is a multiple of four lines

// A silent band costs, under every codebook, one silent unit of four lines per four lines: each codebook codes
// zeros with the same codeword for each of its tuples, and no escape follows a zero. Counted once, on first need.
struct SilentUnit {
  bool counted = false;
  int32_t cost[kBooks];
};

bool isSilent(const int16_t* values, int32_t start, int32_t width) {
  for (int32_t k = start; k < start + width; ++k) {
    if (values[k] != 0) return false;
  }
  return true;
}

// Values whose bits were counted before: those of the memo's pass and, for the prediction residual, the spectrum
// of this pass with its bit table (the two agree in every band that the prediction leaves as it was).
struct CountedBefore {
  AaczencSectionMemo::Side* memo;
  const int16_t* twinValues;  // or null
  const int32_t* twinBits;    // the twin's bit table of this group
};

// The bit table of one group: each band's row from the twin or the memo where the band's values are those they
// counted, by the silent unit where they are all zero, else counted.
void countGroupBits(const AaczencChannelStream* channel, const int16_t* magnitudes, const int16_t* values,
                    const int32_t* offsets, int firstBand, int32_t* bits, CountedBefore before, SilentUnit& silent) {
  AaczencSectionMemo::Side* memo = before.memo;
  for (int b = 0; b < channel->maxSfb; ++b) {
    const int32_t start = offsets[b], width = offsets[b + 1] - start;
    int32_t* cost = bits + b * kBooks;
    int32_t* remembered = memo ? memo->bits + (firstBand + b) * kBooks : nullptr;
    const size_t bytes = sizeof(int16_t) * size_t(width);
    if (memo && memo->counted && std::memcmp(memo->values + start, values + start, bytes) == 0) {
      std::copy_n(remembered, kBooks, cost);
      continue;
    }
    if (before.twinValues && std::memcmp(before.twinValues + start, values + start, bytes) == 0) {
      std::copy_n(before.twinBits + b * kBooks, kBooks, cost);
    } else if (width % kZeroUnit == 0 && isSilent(values, start, width)) {
      if (!silent.counted) {
        static constexpr int16_t kSilence[kZeroUnit] = {};
        countBand(channel, kSilence, kSilence, 0, kZeroUnit, silent.cost);
        silent.counted = true;
      }
      for (int c = 0; c < kBooks; ++c) cost[c] = silent.cost[c] * (width / kZeroUnit);
    } else {
      countBand(channel, magnitudes, values, start, width, cost);
    }
    if (memo) std::copy_n(cost, kBooks, remembered);
  }
}

}  // namespace

extern "C" void aaczencCountBandBits(const AaczencChannelStream* channel, const int16_t* magnitudes,
                                     const int16_t* values, const int32_t* offsets, int32_t* bits) {
  SilentUnit silent;
  countGroupBits(channel, magnitudes, values, offsets, 0, bits, {}, silent);
}

namespace {

// Four codebooks side by side: the programme decides the twelve in three such rows, and its running costs, run
// lengths and codebook numbers stay in registers from band to band.
using Lanes = int32_t __attribute__((vector_size(16)));
constexpr int kLaneWidth = 4, kLaneRows = kBooks / kLaneWidth;

Lanes loadLanes(const int32_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void storeLanes(int32_t* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
// a where the mask's lane is set (all ones), else b: comparisons of lanes give such masks.
Lanes select(Lanes mask, Lanes a, Lanes b) { return (a & mask) | (b & ~mask); }
Lanes lowest(Lanes a, Lanes b) { return select(a < b, a, b); }

// The key of the cheapest codebook (as in cheapest()), reduced over the three rows and then across the lanes.
int32_t cheapestKey(const Lanes* cost, const Lanes* codes) {
  constexpr int kCodeBits = 4;
  Lanes key = lowest(lowest(cost[0] * (1 << kCodeBits) + codes[0], cost[1] * (1 << kCodeBits) + codes[1]),
                     cost[2] * (1 << kCodeBits) + codes[2]);
  key = lowest(key, __builtin_shufflevector(key, key, 2, 3, 0, 1));
  key = lowest(key, __builtin_shufflevector(key, key, 1, 0, 3, 2));
  return key[0];
}

}  // namespace

extern "C" void aaczencSelectSections(int32_t* costs, int32_t* predecessors, int bandCount, int lengthBits) {
  constexpr int kCodeBits = 4;
  const int32_t open = lengthBits + 4;
  const int32_t maxRun = (1 << lengthBits) - 2;
  // Run lengths stay below 31, so 32-bit counters decide every codebook of a row at once, without branches.
  Lanes path[kLaneRows], run[kLaneRows], codes[kLaneRows];
  for (int k = 0; k < kLaneRows; ++k) {
    path[k] = loadLanes(costs + kLaneWidth * k);
    run[k] = Lanes{1, 1, 1, 1};
    codes[k] = Lanes{0, 1, 2, 3} + kLaneWidth * k;
  }
  for (int i = 1; i < bandCount; ++i) {
    int32_t* row = costs + i * kBooks;
    int32_t* pred = predecessors + i * kBooks;
    const int32_t key = cheapestKey(path, codes);
    const int32_t newSection = (key >> kCodeBits) + open, bestCode = key & ((1 << kCodeBits) - 1);
    for (int k = 0; k < kLaneRows; ++k) {
      const Lanes prev = path[k];
      // At a length escape the section needs one more length field, unless a new section is no dearer.
      const Lanes escape = run[k] == maxRun;
      const Lanes opens = (prev > newSection) | (escape & (prev + lengthBits > newSection));
      const Lanes stay = select(escape, prev + lengthBits, prev);
      path[k] = loadLanes(row + kLaneWidth * k) + select(opens, Lanes{} + newSection, stay);
      storeLanes(row + kLaneWidth * k, path[k]);
      run[k] = select(opens, Lanes{1, 1, 1, 1}, select(escape, Lanes{}, run[k] + 1));
      storeLanes(pred + kLaneWidth * k, select(opens, Lanes{} + bestCode, codes[k]));
    }
  }
}

namespace {

// The memo now holds what this pass counted.
void remember(AaczencSectionMemo::Side& side, const AaczencChannelStream* channel, const int16_t* values) {
  const int32_t end = channel->bandOffsets[channel->windowGroupCount * channel->maxSfb];
  std::copy_n(values, end, side.values);
  side.counted = true;
}

}  // namespace

int aaczenc::buildSections(AaczencChannelStream* channel, const int16_t* magnitudes, const int16_t* values,
                           const int16_t* residualMagnitudes, const int16_t* residualValues, AaczencSectionMemo* memo) {
  const int L = lengthBitsOf(channel);
  const int bands = channel->maxSfb;
  const bool ltpMode = residualValues && channel->objectType == aaczencObjectLtp;
  const int32_t sideBits = std::min(bands, kMaxLtpBands) + kLtpSideBits;
  int total = 0;
  bool lastUsesResidual = false;
  SilentUnit silent;
  for (int g = 0; g < channel->windowGroupCount; ++g) {
    const int32_t* offsets = channel->bandOffsets + g * bands;
    uint16_t* books = channel->bandCodebook + g * bands;
    int32_t plain[kMaxLongBands * kBooks], predecessors[kMaxLongBands * kBooks];
    countGroupBits(channel, magnitudes, values, offsets, g * bands, plain,
                   {memo ? &memo->spectrum : nullptr, nullptr, nullptr}, silent);
    if (!ltpMode) {
      aaczencSelectSections(plain, predecessors, bands, L);
      total += walkBack(plain, predecessors, bands, books) + L + 4;
      continue;
    }
    int32_t mixed[kMaxLongBands * kBooks];
    uint8_t mark[kMaxLongBands * kBooks];
    countGroupBits(channel, residualMagnitudes, residualValues, offsets, g * bands, mixed,
                   {memo ? &memo->residual : nullptr, values, plain}, silent);
    for (int i = 0; i < bands * kBooks; ++i) {
      mark[i] = mixed[i] < plain[i] ? 1 : 0;  // ties keep the spectrum
      mixed[i] = std::min(mixed[i], plain[i]);
    }
    int32_t plainCopy[kMaxLongBands * kBooks];
    std::memcpy(plainCopy, plain, sizeof(int32_t) * size_t(bands * kBooks));
    aaczencSelectSections(mixed, predecessors, bands, L);
    int32_t chosen = walkBack(mixed, predecessors, bands, books);
    bool usesResidual = false;
    for (int b = 0; b < bands; ++b) {
      const int used = mark[b * kBooks + books[b]];
      if (b < kMaxLongBands) channel->ltpLongUsed[b] = used;
      usesResidual |= used != 0;
    }
    if (usesResidual) {
      chosen += sideBits;
      uint16_t plainBooks[kMaxLongBands];
      aaczencSelectSections(plainCopy, predecessors, bands, L);
      const int32_t plainTotal = walkBack(plainCopy, predecessors, bands, plainBooks);
      if (plainTotal + channel->pairFlagBits[0] < chosen + channel->pairFlagBits[1]) {
        chosen = plainTotal;
        std::copy_n(plainBooks, bands, books);
        std::fill_n(channel->ltpLongUsed, kMaxLongBands, 0);
        usesResidual = false;
      }
    }
    lastUsesResidual = usesResidual;
    total += chosen + L + 4;
  }
  if (ltpMode) channel->ltpDataPresent = lastUsesResidual ? 1 : 0;
  total += channel->pairFlagBits[lastUsesResidual ? 1 : 0];
  if (memo) {
    remember(memo->spectrum, channel, values);
    if (ltpMode) remember(memo->residual, channel, residualValues);
  }
  return total;
}

extern "C" int aaczencBuildSections(AaczencChannelStream* channel, const int16_t* magnitudes, const int16_t* values,
                                    const int16_t* residualMagnitudes, const int16_t* residualValues) {
  return buildSections(channel, magnitudes, values, residualMagnitudes, residualValues, nullptr);
}
