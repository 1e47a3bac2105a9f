// The steps of the frame coder: set-ups that aaczencInit runs, and the per-frame analysis, transform, bit
// allocation, quantisation and prediction that aaczencEncodeFrame runs.
#pragma once

#include "aaczenc.h"
#include "element_writers.h"
#include "state.h"

namespace aaczenc {

// Q15 window tables, rising half first: KBD (alpha 4 long, 6 short), sine, and the analysis Hann windows.
struct WindowTables {
  int16_t kbdLong[kBlockLength];
  int16_t kbdShort[2 * kShortLength];
  int16_t sineLong[kBlockLength];
  int16_t sineShort[2 * kShortLength];
  int16_t hannLong[kBlockLength];
  int16_t hannShort[2 * kShortLength];
};
const WindowTables& windowTables();

// The long and short partition rows and band maps of a sampling-frequency index.
const PartitionTable& longPartitionTable(int rateIndex);
const PartitionTable& shortPartitionTable(int rateIndex);
const BandMapEntry* longBandMap(int rateIndex);
const BandMapEntry* shortBandMap(int rateIndex);

// The 4096-point real FFT of the lag search: its sizes, and its spec built at `area` (spec, work, init buffer).
AaczencStatus ltpFftSizes(int* specSize, int* initSize, int* workSize);
AaczencStatus buildLtpFft(AaczencState* s, uint8_t* area);

// What the rate loop's last pass counted for one channel, of its spectrum and of its prediction residual: the
// quantised values and every band's bit table. A band whose values the next pass leaves as they were keeps its
// row. One memo serves one channel with one band layout; `counted` false makes it empty.
struct AaczencSectionMemo {
  struct Side {
    bool counted;
    alignas(16) int16_t values[kFrameLength];
    int32_t bits[kMaxGroupedBands * 12];
  };
  Side spectrum, residual;
};

// aaczencBuildSections with a memo of the previous pass (or null).
int buildSections(AaczencChannelStream* channel, const int16_t* magnitudes, const int16_t* values,
                  const int16_t* residualMagnitudes, const int16_t* residualValues, AaczencSectionMemo* memo);

// ltp_coef values in Q30.
inline constexpr int32_t kLtpCoefQ30[8] = {612922972,  747985734,  872956398,  978505219,
                                           1057528322, 1146642451, 1282693057, 1470524861};

// The ltp_coef index of the gain correlation x 2^shift / energy, for correlation >= 0, energy >= 0 and shift >= -30:
// the largest coefficient that does not exceed the gain, 0 where even the smallest does or the energy is 0. A
// coefficient above the signal's own gain would make a decoder's prediction loop grow every frame's rounding
// difference from the encoder's.
int32_t ltpCoefficientIndex(int64_t correlation, int shift, int64_t energy);

}  // namespace aaczenc

extern "C" {

AaczencStatus aaczencInitHuffman(void** specs, uint32_t* sizeOut);
AaczencStatus aaczencInitFilterbank(aaczenc::AaczencFilterbankContext* context, uint8_t* buffer, uint32_t* sizeOut);
void aaczencApplyFilterbank(const aaczenc::AaczencFilterbankContext* context, const int16_t* older,
                            const int16_t* newer, int windowSequence, int windowShape, int previousWindowShape,
                            int16_t* out, int32_t* scaleOut);

AaczencStatus aaczencInitPsychoacoustic(aaczenc::AaczencPsyContext* context, uint8_t* fftMemory, int rateIndex,
                                        int psyBandFlag, uint32_t* sizeOut);
void aaczencInitChannel(aaczenc::AaczencPsyChannelState* channel);
void aaczencAnalyzeLongBlock(aaczenc::AaczencPsyChannelState* channel, aaczenc::AaczencPsyContext* context,
                             int32_t* sumOut, int32_t* exponentOut, int32_t* entropyOut, int channelInElement,
                             int pass);
void aaczencAnalyzeShortBlocks(aaczenc::AaczencPsyChannelState* channel, aaczenc::AaczencPsyContext* context,
                               int32_t* energiesOut, int channelInElement, int pass);
void aaczencAnalyzeChannel(aaczenc::AaczencPsyChannelState* channel, aaczenc::AaczencPsyContext* context,
                           int32_t* sumOut, int32_t* exponentOut, int32_t* entropyOut, int channelInElement, int pass);
void aaczencAnalyzeElement(aaczenc::AaczencPsyChannelState* const* channels, aaczenc::AaczencPsyContext* context,
                           int balanceLimit, int channelCount);

void aaczencQuantizeChannel(aaczenc::AaczencRateControl* rate, aaczenc::AaczencChannelStream* channel,
                            const int16_t* spectrum, const int16_t* residual, int spectrumExponent,
                            const int32_t* bandRatios);
void aaczencFitGlobalGain(aaczenc::AaczencRateControl* rate, aaczenc::AaczencChannelStream* channel,
                          const int16_t* spectrum, const uint16_t* pow, const int16_t* residual,
                          const uint16_t* residualPow, int powExponent);
// The noise measurement of every band of every window group, for the per-band noise control.
struct AaczencNoiseRecord {
  int32_t allowed[aaczenc::kMaxGroupedBands];          // allowed noise energy of the spectrum
  int32_t allowedResidual[aaczenc::kMaxGroupedBands];  // and of the prediction residual
  int32_t ratio[aaczenc::kMaxGroupedBands];            // error / allowed, Q20
  int16_t cachedScalefactor[aaczenc::kMaxGroupedBands];
  int32_t cachedLtp[aaczenc::kMaxGroupedBands];
  int32_t recompute[aaczenc::kMaxGroupedBands];
  int32_t largest;
  int32_t sum;
  int32_t sumAbove;  // of the ratios of at least 1
  int32_t countAbove;
};
void aaczencMeasureBandNoise(aaczenc::AaczencRateControl* rate, aaczenc::AaczencChannelStream* channel,
                             AaczencNoiseRecord* noise, const int32_t* spectrum32, const int32_t* residual32,
                             int spectrumExponent);
int aaczencAmplifyBands(aaczenc::AaczencRateControl* rate, aaczenc::AaczencChannelStream* channel,
                        AaczencNoiseRecord* noise, uint16_t* pow, const void* residualPresent, uint16_t* residualPow,
                        int* powExponent);

int aaczencBuildSections(aaczenc::AaczencChannelStream* channel, const int16_t* magnitudes, const int16_t* values,
                         const int16_t* residualMagnitudes, const int16_t* residualValues);
void aaczencCountBandBits(const aaczenc::AaczencChannelStream* channel, const int16_t* magnitudes,
                          const int16_t* values, const int32_t* offsets, int32_t* bits);
void aaczencSelectSections(int32_t* costs, int32_t* predecessors, int bandCount, int lengthBits);

void aaczencSearchLtpLag(const int32_t* block, const int16_t* history, int32_t* prediction, int32_t* lagOut,
                         int32_t* coefOut, const void* fftSpec, uint8_t* fftWork);
void aaczencUpdateLtpHistory(int16_t* const* histories, int32_t* const* overlaps, int32_t* const* predictions,
                             const aaczenc::AaczencElementCoding* element, const int32_t* shortBandEnds,
                             const int32_t* previousShapes, int channelCount);

}  // extern "C"
