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
// a library call with its checks, and this runs once per band and pass of the rate loop.
int32_t cheapest(const int32_t* row, int32_t* code) {
  int32_t best = row[0], at = 0;
  for (int c = 1; c < kBooks; ++c) {
    if (row[c] < best) best = row[c], at = c;
  }
  *code = at;
  return best;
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

extern "C" void aaczencCountBandBits(const AaczencChannelStream* channel, const int16_t* magnitudes,
                                     const int16_t* values, const int32_t* offsets, int32_t* bits) {
  alignas(16) int16_t keys[kFrameLength / 2];
  for (int b = 0; b < channel->maxSfb; ++b) {
    const int32_t start = offsets[b], width = offsets[b + 1] - start;
    int32_t* cost = bits + b * kBooks;
    std::fill_n(cost, kBooks, kCannotCode);
    int16_t m = 0;
    zvksMax_16s(magnitudes + start, width, &m);
    if (m == 0) cost[0] = 0;
    if (m > kLargestEscapeFree) m = kLargestEscapeFree + 1;
    for (int group = kFirstGroup[m]; group >= 0; --group) {
      if (group == 0) {
        zvksHuffCountEscape_16s(values + start, width, &cost[kEscapeBook],
                                static_cast<const ZvksVlcSpec_32s*>(channel->codeTableSpecs[kEscapeBook]));
        continue;
      }
      const int first = kGroupBooks[group][0];
      const int count = packKeys(values + start, width, kBookPacking[first], keys);
      for (int book : kGroupBooks[group])
        zvksVlcCount_16s(keys, count, &cost[book], static_cast<const ZvksVlcSpec_32s*>(channel->codeTableSpecs[book]));
    }
  }
}

extern "C" void aaczencSelectSections(int32_t* costs, int32_t* predecessors, int bandCount, int lengthBits) {
  const int32_t open = lengthBits + 4;
  const int16_t maxRun = int16_t((1 << lengthBits) - 2);
  int16_t run[kBooks];
  std::fill_n(run, kBooks, int16_t{1});
  for (int i = 1; i < bandCount; ++i) {
    const int32_t* before = costs + (i - 1) * kBooks;
    int32_t* row = costs + i * kBooks;
    int32_t* pred = predecessors + i * kBooks;
    int32_t bestCode = 0;
    const int32_t newSection = cheapest(before, &bestCode) + open;
    for (int c = 0; c < kBooks; ++c) {
      const int32_t prev = before[c];
      if (prev > newSection) {
        row[c] += newSection, run[c] = 1, pred[c] = bestCode;
      } else if (run[c] != maxRun) {
        row[c] += prev, ++run[c], pred[c] = c;
      } else if (prev + lengthBits <= newSection) {
        // The section reaches a length escape and needs one more length field.
        row[c] += prev + lengthBits, run[c] = 0, pred[c] = c;
      } else {
        row[c] += newSection, run[c] = 1, pred[c] = bestCode;
      }
    }
  }
}

extern "C" int aaczencBuildSections(AaczencChannelStream* channel, const int16_t* magnitudes, const int16_t* values,
                                    const int16_t* residualMagnitudes, const int16_t* residualValues) {
  const int L = lengthBitsOf(channel);
  const int bands = channel->maxSfb;
  const bool ltpMode = residualValues && channel->objectType == aaczencObjectLtp;
  const int32_t sideBits = std::min(bands, kMaxLtpBands) + kLtpSideBits;
  int total = 0;
  bool lastUsesResidual = false;
  for (int g = 0; g < channel->windowGroupCount; ++g) {
    const int32_t* offsets = channel->bandOffsets + g * bands;
    uint16_t* books = channel->bandCodebook + g * bands;
    int32_t plain[kMaxLongBands * kBooks], predecessors[kMaxLongBands * kBooks];
    aaczencCountBandBits(channel, magnitudes, values, offsets, plain);
    if (!ltpMode) {
      aaczencSelectSections(plain, predecessors, bands, L);
      total += walkBack(plain, predecessors, bands, books) + L + 4;
      continue;
    }
    int32_t mixed[kMaxLongBands * kBooks];
    uint8_t mark[kMaxLongBands * kBooks];
    aaczencCountBandBits(channel, residualMagnitudes, residualValues, offsets, mixed);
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
      if (plainTotal < chosen) {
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
  return total;
}
