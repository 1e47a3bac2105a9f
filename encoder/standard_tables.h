// Constant tables of the AAC standard: the sampling-frequency table with its scalefactor-band offsets, and the
// scalefactor and spectrum Huffman codebooks as the standard lists them (unsigned books without sign bits).
#pragma once

#include <cstdint>

namespace aaczenc {

struct SampleRateEntry {
  int32_t rate;  // Hz
  int32_t longBandCount;
  const int32_t* longOffsets;  // longBandCount + 1 values, 0 .. 1024
  int32_t shortBandCount;
  const int32_t* shortOffsets;  // shortBandCount + 1 values, 0 .. 128
};

inline constexpr int kSampleRateCount = 12;
extern const SampleRateEntry kSampleRateTable[kSampleRateCount];

inline constexpr int kMaxLongBands = 51;
inline constexpr int kMaxShortBands = 15;

// One codeword of a Huffman codebook: its length in bits and its bits, right-aligned.
struct CodeWord {
  int32_t length;
  uint32_t bits;
};

// Index = scalefactor difference + 60.
extern const CodeWord kScalefactorCodes[121];
// Books 1 to 11 in the standard's index order: books 1, 2, 5 and 6 list signed tuples, the others tuples of
// absolute values whose sign bits follow the codeword.
extern const CodeWord kSpectrumBook1[81];
extern const CodeWord kSpectrumBook2[81];
extern const CodeWord kSpectrumBook3[81];
extern const CodeWord kSpectrumBook4[81];
extern const CodeWord kSpectrumBook5[81];
extern const CodeWord kSpectrumBook6[81];
extern const CodeWord kSpectrumBook7[64];
extern const CodeWord kSpectrumBook8[64];
extern const CodeWord kSpectrumBook9[169];
extern const CodeWord kSpectrumBook10[169];
extern const CodeWord kSpectrumBook11[289];

}  // namespace aaczenc
