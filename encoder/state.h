// The layout of the encoder's state block and the per-frame coding records that its parts share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "aaczenc.h"
#include "standard_tables.h"

namespace aaczenc {

inline constexpr int kFrameLength = 1024;  // samples per channel and frame
inline constexpr int kBlockLength = 2048;  // samples of one long transform block
inline constexpr int kShortLength = 128;   // coefficients of one short window
inline constexpr int kShortWindows = 8;
inline constexpr int kMaxGroupedBands = 121;  // 8 windows x 15 short bands, plus the end entry
inline constexpr int kMaxLtpBands = 40;
inline constexpr int kMaxLongPartitions = 72;
inline constexpr int kMaxShortPartitions = 48;
inline constexpr int kPhaseLines = 6;        // lines whose phase the long analysis predicts
inline constexpr int kPhaseLinesStored = 8;  // room kept for them, a whole 16-byte row
inline constexpr int kRingSlots = 3;
inline constexpr int kChannelBitCap = 6144;  // bits of one channel in one frame, by the standard

enum ElementType : int32_t { kSce = 0, kCpe = 1, kLfe = 3 };
enum WindowSequence : int32_t { kOnlyLong = 0, kLongStart = 1, kEightShort = 2, kLongStop = 3 };

struct PartitionTable {
  int32_t sampleRate;
  int32_t count;
  const int32_t* start;  // first line of each partition
  const int16_t* width;  // lines of each partition
  const uint16_t* bark;  // bark value of each partition, Q10
};

struct BandMapEntry {
  int32_t first;         // first partition of the band
  int32_t last;          // last partition of the band
  uint32_t firstWeight;  // share of the first partition in units of 2^-32 of a quarter of its value
  uint32_t lastWeight;
};

struct AaczencElementInfo {
  int32_t elementType;
  int32_t instanceTag;
  int32_t previousWindowShape;
  int32_t reservoirFill;
  int32_t reservoirMax;
  int32_t averageBits;
  int32_t rateStep;
  int32_t rateGain;
};
static_assert(sizeof(AaczencElementInfo) == 32);

struct AaczencChannelStream {
  int32_t objectType;
  int32_t globalGain;
  int32_t icsReservedBit;
  int32_t windowSequence;
  int32_t windowShape;
  int32_t bandLimit;
  int32_t maxSfb;
  int32_t lineCount;
  int32_t groupingBits[7];
  int32_t windowGroupCount;
  int32_t windowGroupLength[8];
  int32_t predictorDataPresent;
  int32_t sectionCodebook[kMaxGroupedBands];
  int32_t sectionLength[kMaxGroupedBands];
  int32_t sectionCount[8];
  uint16_t bandCodebook[kMaxGroupedBands];
  int16_t scalefactor[kMaxGroupedBands];
  alignas(16) int16_t quantSpectrum[kFrameLength];
  const int32_t* bandOffsets;
  void* const* codeTableSpecs;
  int32_t ltpDataPresent;
  int32_t ltpLag;
  int32_t ltpCoef;
  int32_t ltpLongUsed[kMaxLongBands];
  // The bits that a channel pair's announcement of prediction adds when this channel does not predict [0] and
  // when it does [1]: the ltp_data_present 0 of whichever long channel of a pair without a common window predicts
  // nothing while the other predicts. The second channel carries them, as it is quantised knowing the first's
  // choice.
  int32_t pairFlagBits[2];
};

struct AaczencElementCoding {
  int32_t commonWindow;
  int32_t msMaskPresent;
  const int32_t* msUsed;
  AaczencChannelStream* channelStreams[2];
};

struct AaczencFilterbankContext {
  void* mdctLong;
  void* mdctShort;
  void* mdctWork;
  const int16_t* kbdLong;
  const int16_t* kbdShort;
  const int16_t* sineLong;
  const int16_t* sineShort;
};

struct SpreadingSpan {
  int16_t first, end;
};

struct AaczencPsyContext {
  alignas(16) int16_t longSpreading[kMaxLongPartitions * kMaxLongPartitions];
  alignas(16) int16_t shortSpreading[kMaxShortPartitions * kMaxShortPartitions];
  // Each spreading row's first nonzero column and the end of its nonzero columns: a row spreads nothing outside.
  SpreadingSpan longSpreadingSpan[kMaxLongPartitions];
  SpreadingSpan shortSpreadingSpan[kMaxShortPartitions];
  // First channel previous, first channel newest, second channel previous, second channel newest.
  const int16_t* framePointers[4];
  int32_t longLineCount;
  int32_t shortLineCount;
  int32_t ringPosition[3];  // newest, previous, oldest
  int32_t currentToggle;
  int32_t otherToggle;
  const int32_t* longBandOffsets;
  const int32_t* shortBandOffsets;
  int32_t longBandCount;
  int32_t shortBandCount;
  int32_t longBandWidthBits;
  int32_t shortBandWidthBits;
  int32_t longPartitionWidthBits;
  int32_t shortPartitionWidthBits;
  int32_t psyBandFlag;
  const PartitionTable* longPartitions;
  const PartitionTable* shortPartitions;
  const BandMapEntry* longBandMap;
  const BandMapEntry* shortBandMap;
  void* fft256;
  void* fft2048;
  void* fftWork;
};

// One channel's psychoacoustic history. Indices: pass p (0 the channel itself, 1 the mid or side signal), ring
// slot s, toggle t. The long phase histories keep only the lines whose phase is predicted.
struct AaczencPsyChannelState {
  int16_t longMagnitude[2][kRingSlots][kFrameLength];
  int16_t longCosine[2][kRingSlots][kPhaseLinesStored];
  int16_t longSine[2][kRingSlots][kPhaseLinesStored];
  int16_t shortMagnitude[2][kRingSlots][kShortWindows][kShortLength];
  int16_t shortCosine[2][kRingSlots][kShortWindows][kShortLength];
  int16_t shortSine[2][kRingSlots][kShortWindows][kShortLength];
  int32_t longBandRatio[2][kMaxLongBands];
  int32_t shortBandRatio[2][kShortWindows][kMaxShortBands];
  int32_t partitionThreshold[2][2][kMaxLongPartitions];
  int32_t longExponent[2][kRingSlots];
  int32_t shortExponent[2][kRingSlots][kShortWindows];
  int32_t thresholdExponent[2];
  int32_t windowSequence;
  int32_t lastShortWish;
  int32_t shortWish[2];
  int32_t stereoWord[2];
  int32_t balanceRatio[2];
  int32_t entropy;            // of the last analysis
  int32_t allocationEntropy;  // handed to this frame's bit allocation
};

struct AaczencRateControl {
  int32_t* rateStep;
  int32_t* rateGain;
  int32_t lowBound;
  int32_t highBound;
  int32_t budget;
  int32_t bitsUsed;
  int32_t psyBandFlag;
  int32_t bandWidthBits;
  int16_t amplification[kMaxGroupedBands];
};

}  // namespace aaczenc

struct AaczencState {
  int16_t** ringFrames;
  int16_t** ltpHistory;
  int32_t** ltpOverlap;
  void* ltpFftSpec;
  void* ltpFftWork;
  uint8_t* channelAreas;
  aaczenc::AaczencPsyContext psy;
  aaczenc::AaczencFilterbankContext filterbank;
  int32_t msBitTransferFactor;
  int32_t balanceLimit;
  int32_t channels;
  int32_t sampleRate;
  int32_t bitRate;
  uint32_t frameCount;
  int32_t ringIndex[3];  // oldest, previous, newest
  int32_t sampleRateIndex;
  int32_t objectType;
  const int32_t* bandOffsets[4];
  int32_t maxBand[4];
  int32_t coefficientLimit[4];
  int32_t lfeMaxBand[4];
  int32_t lfeCoefficientLimit[4];
  int32_t bandLimit[4];
  int32_t lfeBandLimit[4];
  int32_t shortBandEnds[aaczenc::kMaxGroupedBands];
  int32_t stereoMode;
  void* codeTableSpecs[12];
  int16_t** currentFrames;
  aaczenc::AaczencElementInfo* elementInfo;
  AaczencCrcRange* crcRanges;
};

namespace aaczenc {

// Room that the size formula gives the fixed part and each channel area.
inline constexpr size_t kFixedPartBytes = 17088;
inline constexpr size_t kFixedPartSlack = 32;
inline constexpr size_t kChannelAreaStride = 76296;
inline constexpr size_t kChannelAreaRoom = 76320;
static_assert(sizeof(AaczencState) <= kFixedPartBytes, "the fixed part outgrows the room the size formula gives");
static_assert(sizeof(AaczencPsyChannelState) <= kChannelAreaStride, "a channel area outgrows its room");

// The fixed part begins at the first 32-byte boundary of the caller's block.
inline AaczencState* fixedPart(AaczencState* block) {
  const uintptr_t step = (0 - reinterpret_cast<uintptr_t>(block)) & uintptr_t{31};
  return reinterpret_cast<AaczencState*>(reinterpret_cast<uint8_t*>(block) + step);
}
inline const AaczencState* fixedPart(const AaczencState* block) { return fixedPart(const_cast<AaczencState*>(block)); }

inline AaczencPsyChannelState* channelArea(AaczencState* s, int channel) {
  return reinterpret_cast<AaczencPsyChannelState*>(s->channelAreas + kChannelAreaStride * size_t(channel));
}

}  // namespace aaczenc
