// aaczencEncodeFrame: one raw_data_block from 1024 new samples per channel, coded one frame behind its input.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "coder.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

constexpr int kIdSce = 0, kIdCpe = 1, kIdLfe = 3, kIdEnd = 7, kIdBits = 3;
constexpr int32_t kAllowanceQ15 = 29491;          // 0.9 of the reservoir
constexpr int kReorder6[6] = {2, 0, 1, 4, 5, 3};  // L R C LFE Ls Rs to C L R Ls Rs LFE
constexpr int32_t kBalanced = 8;
// What a block may add to a channel's element besides its side bits: the element's id, ID_END and the byte
// alignment. A channel's budget leaves room for them, so that a block never passes 6144 bits a channel.
constexpr int32_t kBlockFixedBits = kIdBits + kIdBits + 7;

// What one call keeps for the element being coded; nothing of it survives the call. A frame clears the records
// and leaves the buffers from `coefficients` on, which each step fills before it reads them.
struct FrameWork {
  AaczencChannelStream streams[2];
  AaczencElementCoding element;
  int32_t scale[2];
  const int16_t* residualOf[2];
  alignas(16) int16_t regrouped[kFrameLength];
  int32_t groupedOffsets[kMaxGroupedBands + 1];
  int32_t groupedRatios[kMaxGroupedBands];
  int32_t ltpBandLimit[2];
  int32_t sideBits[2];
  int32_t extra[2];
  alignas(16) int16_t coefficients[2][kFrameLength];
  alignas(16) int32_t ltpBlock[2 * kBlockLength];
  alignas(16) int32_t prediction[2][kBlockLength];
  alignas(16) int16_t predictionSpectrum[kFrameLength];
  alignas(16) int16_t residual[2][kFrameLength];
};

void reorderSixChannels(int16_t* pcm) {
  for (int i = 0; i < kFrameLength; ++i) {
    int16_t frame[6];
    std::memcpy(frame, pcm + 6 * i, sizeof frame);
    for (int j = 0; j < 6; ++j) pcm[6 * i + j] = frame[kReorder6[j]];
  }
}

int16_t* slot(AaczencState* s, int channel, int ring) { return s->ringFrames[3 * channel + s->ringIndex[ring]]; }
enum { kOldest = 0, kPrevious = 1, kNewest = 2 };

void takeInput(AaczencState* s, int16_t* pcm) {
  for (int c = 0; c < s->channels; ++c) s->currentFrames[c] = slot(s, c, kNewest);
  if (s->channels == 6) reorderSixChannels(pcm);
  zvksDeinterleave_16s(pcm, s->channels, kFrameLength, s->currentFrames);
}

void analyse(AaczencState* s, int c, int n, int type) {
  AaczencPsyContext& psy = s->psy;
  channelArea(s, c)->stereoWord[psy.currentToggle] = type == kCpe ? s->stereoMode : 0;
  if (type == kLfe) {
    channelArea(s, c)->windowSequence = kOnlyLong;
    return;
  }
  AaczencPsyChannelState* channels[2] = {channelArea(s, c), n == 2 ? channelArea(s, c + 1) : nullptr};
  for (int j = 0; j < n; ++j) {
    psy.framePointers[2 * j] = slot(s, c + j, kPrevious);
    psy.framePointers[2 * j + 1] = slot(s, c + j, kNewest);
  }
  aaczencAnalyzeElement(channels, &psy, s->balanceLimit, n);
}

bool codedMidSide(AaczencState* s, int c) {
  return channelArea(s, c)->stereoWord[s->psy.otherToggle] == aaczencStereoMidSide;
}

// Window, transform and, for LTP, predict every channel of the element; then mid/side when it was decided.
void transform(AaczencState* s, FrameWork& f, int c, int n, int type) {
  for (int j = 0; j < n; ++j) {
    AaczencChannelStream& st = f.streams[j];
    const int ws = channelArea(s, c + j)->windowSequence;
    const bool lfe = type == kLfe;
    st.windowSequence = ws;
    st.windowShape = 1;
    st.maxSfb = lfe ? s->lfeMaxBand[ws] : s->maxBand[ws];
    st.lineCount = lfe ? s->lfeCoefficientLimit[ws] : s->coefficientLimit[ws];
    st.bandLimit = lfe ? s->lfeBandLimit[ws] : s->bandLimit[ws];
    st.bandOffsets = s->bandOffsets[ws];
    aaczencApplyFilterbank(&s->filterbank, slot(s, c + j, kOldest), slot(s, c + j, kPrevious), ws, 1,
                           s->elementInfo[c + j].previousWindowShape, f.coefficients[j], &f.scale[j]);
    f.residualOf[j] = nullptr;
    if (s->objectType != aaczencObjectLtp) continue;
    st.ltpDataPresent = 0;
    f.ltpBandLimit[j] = std::min(st.maxSfb, kMaxLtpBands);
    if (codedMidSide(s, c) || ws == kEightShort) continue;
    // An eight-short first channel has no predictor flag, and some decoders predict a pair's second channel only
    // when the first channel's flag is set: the second channel is not predicted then.
    if (j == 1 && f.streams[0].windowSequence == kEightShort) continue;
    const int16_t* older = slot(s, c + j, kOldest);
    const int16_t* newer = slot(s, c + j, kPrevious);
    for (int k = 0; k < kFrameLength; ++k) {
      f.ltpBlock[k] = int32_t(older[k]) * 65536;
      f.ltpBlock[kFrameLength + k] = int32_t(newer[k]) * 65536;
    }
    std::fill(f.ltpBlock + kBlockLength, f.ltpBlock + 2 * kBlockLength, 0);  // the correlation's zero padding
    aaczencSearchLtpLag(f.ltpBlock, s->ltpHistory[c + j], f.prediction[j], &st.ltpLag, &st.ltpCoef, s->ltpFftSpec,
                        static_cast<uint8_t*>(s->ltpFftWork));
    if (st.ltpLag < 0) continue;
    zvksFilterbankAnalysis_32s(f.prediction[j], ws, 1, s->elementInfo[c + j].previousWindowShape, kBlockLength);
    const int32_t from = st.bandOffsets[f.ltpBandLimit[j]];
    std::fill(f.prediction[j] + from, f.prediction[j] + kFrameLength, 0);
    zvksConvert_32s16s_Sfs(f.prediction[j], f.predictionSpectrum, kFrameLength, f.scale[j] + 2);
    zvksSub_16s(f.predictionSpectrum, f.coefficients[j], f.residual[j], kFrameLength);
    f.residualOf[j] = f.residual[j];
  }
  f.element.msMaskPresent = 0;
  if (n == 2 && codedMidSide(s, c)) {
    f.element.msMaskPresent = 2;
    const int d = std::min(std::abs(f.scale[0] - f.scale[1]), 16);
    // The channel with the larger scale is brought to the other's, and the halving sum returns to the larger.
    const int larger = f.scale[1] > f.scale[0] ? 1 : 0;
    for (int k = 0; k < kFrameLength; ++k) {
      int64_t v[2] = {f.coefficients[0][k], f.coefficients[1][k]};
      v[larger] *= int64_t{1} << d;
      f.coefficients[0][k] = int16_t((v[0] + v[1]) >> (d + 1));
      f.coefficients[1][k] = int16_t((v[0] - v[1]) >> (d + 1));
    }
    f.scale[0] = f.scale[1] = std::max(f.scale[0], f.scale[1]);
  }
}

int countSideBits(AaczencState* s, FrameWork& f, int c, int n, AaczencBitWriter* writer) {
  const int tag = s->elementInfo[c].instanceTag;
  if (n == 1) {
    AaczencChannelStream* list[1] = {&f.streams[0]};
    f.sideBits[0] = aaczencWriteSce(list, tag, writer, aaczencCount, nullptr) + kIdBits;
    return f.sideBits[0];
  }
  f.element.commonWindow = f.streams[0].windowSequence == f.streams[1].windowSequence ? 1 : 0;
  const int total = aaczencWriteCpe(&f.element, tag, writer, aaczencCount, nullptr) + kIdBits;
  f.sideBits[0] = f.sideBits[1] = (total + 1) >> 1;
  return total;
}

// The element's budget from the reservoir, then each channel's share with extra bits for perceptual entropy.
void shareBits(AaczencState* s, FrameWork& f, int c, int n, int elementSide, int32_t* budgets) {
  const AaczencElementInfo& info = s->elementInfo[c];
  const int32_t allowance0 = int32_t((int64_t(info.reservoirMax) * kAllowanceQ15) >> 15);
  int32_t budget, allowance;
  if (info.reservoirFill > allowance0) {
    budget = info.averageBits + (info.reservoirFill - allowance0), allowance = allowance0;
  } else {
    budget = info.averageBits - (info.averageBits >> 3), allowance = info.reservoirFill;
  }
  const int32_t base = (budget - elementSide) / n;
  int64_t sum = 0;
  for (int j = 0; j < n; ++j) {
    int32_t extra = int32_t((3 * int64_t(channelArea(s, c + j)->allocationEntropy) - 4200) >> 2);
    if (extra < 0) {
      extra = 0;
    } else if (extra > base + (base >> 1)) {
      extra = base + (base >> 1);
    } else if (f.streams[j].windowSequence == kEightShort && extra < (base >> 1)) {
      extra = base >> 1;
    }
    f.extra[j] = extra;
    sum += extra;
  }
  for (int j = 0; j < n; ++j) {
    if (allowance <= 0) {
      f.extra[j] = 0;
    } else if (sum > allowance) {
      f.extra[j] = int32_t(((int64_t(allowance) << 15) / sum * f.extra[j]) >> 15);
    }
  }
  int32_t transfer = 0;
  if (f.element.msMaskPresent == 2) {
    const int64_t tilt = std::clamp<int64_t>(
        int64_t(channelArea(s, c)->balanceRatio[s->psy.otherToggle] - kBalanced) * s->msBitTransferFactor, -32768,
        32768);
    const int64_t room = std::max<int64_t>(0, int64_t(std::min(f.extra[0], f.extra[1])) + base - 50);
    transfer = int32_t((tilt * room) >> 15);
  }
  for (int j = 0; j < n; ++j) {
    const int32_t b = base + f.extra[j] + (j == 0 ? transfer : -transfer);
    budgets[j] = std::clamp(b, 0, kChannelBitCap - kBlockFixedBits - f.sideBits[j]);
  }
}

// Window groups of an eight-short channel and its spectrum regrouped band by band, window by window.
const int16_t* groupWindows(AaczencState* s, FrameWork& f, AaczencChannelStream& st, const int16_t* spectrum,
                            const int32_t* ratios, const int32_t** groupedRatios) {
  st.windowGroupCount = 1;
  st.windowGroupLength[0] = 1;
  *groupedRatios = ratios;
  if (st.windowSequence != kEightShort) return spectrum;
  for (int w = 1; w < kShortWindows; ++w) {
    if (st.groupingBits[w - 1]) {
      ++st.windowGroupLength[st.windowGroupCount - 1];
    } else {
      st.windowGroupLength[st.windowGroupCount++] = 1;
    }
  }
  const int32_t* shortOffsets = kSampleRateTable[s->sampleRateIndex].shortOffsets;
  int at = 0, band = 0, window = 0;
  f.groupedOffsets[0] = 0;
  for (int g = 0; g < st.windowGroupCount; ++g) {
    for (int b = 0; b < st.maxSfb; ++b) {
      const int width = shortOffsets[b + 1] - shortOffsets[b];
      int32_t ratio = 0;
      for (int w = 0; w < st.windowGroupLength[g]; ++w) {
        std::memcpy(f.regrouped + at, spectrum + (window + w) * kShortLength + shortOffsets[b],
                    sizeof(int16_t) * size_t(width));
        at += width;
        ratio = ratios ? ratios[(window + w) * kMaxShortBands + b] : 0;  // rows of the per-window ratio array
      }
      f.groupedRatios[band] = ratio;
      f.groupedOffsets[++band] = at;
    }
    window += st.windowGroupLength[g];
  }
  st.bandOffsets = f.groupedOffsets;
  *groupedRatios = f.groupedRatios;
  return f.regrouped;
}

int longestGroupBits(const AaczencChannelStream& st) {
  int longest = 0;
  for (int g = 0; g < st.windowGroupCount; ++g) longest = std::max(longest, st.windowGroupLength[g]);
  return longest <= 1 ? 0 : longest == 2 ? 1 : longest <= 4 ? 2 : 3;
}

bool longPair(const FrameWork& f) {
  return f.streams[0].windowSequence != kEightShort && f.streams[1].windowSequence != kEightShort;
}

// What announcing a pair's prediction in both ics_info (see writeElement) adds to the second channel's choice; the
// first channel's choice is known by then. A common window shares the flag and adds nothing here.
void pairFlagBits(const FrameWork& f, int j, int32_t* bits) {
  bits[0] = bits[1] = 0;
  const AaczencChannelStream& first = f.streams[0];
  if (j != 1 || first.objectType != aaczencObjectLtp || f.element.commonWindow != 0 || !longPair(f)) return;
  bits[first.ltpDataPresent ? 0 : 1] = 1;  // the second channel's flag, or the first's
}

void quantise(AaczencState* s, FrameWork& f, int c, int n, const int32_t* budgets) {
  const AaczencPsyContext& psy = s->psy;
  for (int j = 0; j < n; ++j) {
    AaczencChannelStream& st = f.streams[j];
    AaczencElementInfo& info = s->elementInfo[c + j];
    AaczencPsyChannelState* ch = channelArea(s, c + j);
    AaczencRateControl rate{};
    rate.rateStep = &info.rateStep;
    rate.rateGain = &info.rateGain;
    rate.budget = budgets[j];
    rate.psyBandFlag = psy.psyBandFlag;
    const bool eightShort = st.windowSequence == kEightShort;
    const int32_t* ratios = eightShort ? ch->shortBandRatio[psy.otherToggle][0] : ch->longBandRatio[psy.otherToggle];
    const int32_t* grouped = nullptr;
    const int16_t* spectrum = groupWindows(s, f, st, f.coefficients[j], psy.psyBandFlag ? ratios : nullptr, &grouped);
    rate.bandWidthBits = eightShort ? psy.shortBandWidthBits + longestGroupBits(st) : psy.longBandWidthBits;
    pairFlagBits(f, j, st.pairFlagBits);
    aaczencQuantizeChannel(&rate, &st, spectrum, f.residualOf[j], f.scale[j], grouped);
    if (s->objectType == aaczencObjectLtp && !eightShort) {
      st.predictorDataPresent = st.ltpDataPresent;
      if (st.predictorDataPresent) {
        for (int b = 0; b < f.ltpBandLimit[j]; ++b) {
          if (st.ltpLongUsed[b]) continue;
          std::fill(f.prediction[j] + st.bandOffsets[b], f.prediction[j] + st.bandOffsets[b + 1], 0);
        }
      }
    }
  }
}

void updateHistory(AaczencState* s, FrameWork& f, int c, int n) {
  int16_t* histories[2] = {s->ltpHistory[c], n == 2 ? s->ltpHistory[c + 1] : nullptr};
  int32_t* overlaps[2] = {s->ltpOverlap[c], n == 2 ? s->ltpOverlap[c + 1] : nullptr};
  int32_t* predictions[2] = {f.prediction[0], f.prediction[1]};
  int32_t shapes[2] = {s->elementInfo[c].previousWindowShape, n == 2 ? s->elementInfo[c + 1].previousWindowShape : 1};
  aaczencUpdateLtpHistory(histories, overlaps, predictions, &f.element, s->shortBandEnds, shapes, n);
}

void writeElement(AaczencState* s, FrameWork& f, int c, int n, int type, AaczencBitWriter* writer) {
  AaczencElementInfo& info = s->elementInfo[c];
  const uint32_t before = aaczencBitCount(writer);
  aaczencPutBits(writer, uint32_t(type == kCpe ? kIdCpe : type == kLfe ? kIdLfe : kIdSce), kIdBits);
  if (n == 1) {
    AaczencChannelStream* list[1] = {&f.streams[0]};
    aaczencWriteSce(list, info.instanceTag, writer, aaczencWrite, &s->crcRanges[c]);
  } else {
    // A pair's long channels announce prediction when either predicts, in the shared ics_info or in both of their
    // own: some decoders test only the first channel's flag before they predict the second, and predict the
    // second all the same unless its own ics_info says ltp_data_present 0.
    if (s->objectType == aaczencObjectLtp && longPair(f) &&
        (f.streams[0].predictorDataPresent || f.streams[1].predictorDataPresent)) {
      f.streams[0].predictorDataPresent = f.streams[1].predictorDataPresent = 1;
    }
    aaczencWriteCpe(&f.element, info.instanceTag, writer, aaczencWrite, &s->crcRanges[c]);
  }
  info.reservoirFill += info.averageBits - int32_t(aaczencBitCount(writer) - before);
  info.reservoirFill = std::min(info.reservoirFill, info.reservoirMax);
}

void codeElement(AaczencState* s, FrameWork& f, int c, int n, int type, AaczencBitWriter* writer) {
  analyse(s, c, n, type);
  transform(s, f, c, n, type);
  const int side = countSideBits(s, f, c, n, writer);
  int32_t budgets[2];
  shareBits(s, f, c, n, side, budgets);
  quantise(s, f, c, n, budgets);
  if (s->objectType == aaczencObjectLtp) updateHistory(s, f, c, n);
  for (int j = 0; j < n; ++j) s->elementInfo[c + j].previousWindowShape = 1;
  writeElement(s, f, c, n, type, writer);
}

void startFrame(AaczencState* s, FrameWork& f) {
  std::memset(&f, 0, offsetof(FrameWork, coefficients));
  for (AaczencChannelStream& st : f.streams) {
    st.objectType = s->objectType;
    st.codeTableSpecs = s->codeTableSpecs;
  }
  f.element.channelStreams[0] = &f.streams[0];
  f.element.channelStreams[1] = &f.streams[1];
}

void endFrame(AaczencState* s, AaczencBitWriter* writer) {
  aaczencPutBits(writer, kIdEnd, kIdBits);
  zeroPadToByte(writer);
  for (int& r : s->ringIndex) r = (r + 1) % kRingSlots;
  s->psy.ringPosition[0] = s->ringIndex[2];
  s->psy.ringPosition[1] = s->ringIndex[1];
  s->psy.ringPosition[2] = s->ringIndex[0];
  s->psy.currentToggle = (s->psy.currentToggle - 1) & 1;
  s->psy.otherToggle = (s->psy.otherToggle - 1) & 1;
  ++s->frameCount;
}

}  // namespace

extern "C" AaczencStatus aaczencEncodeFrame(int16_t* pcm, uint32_t* bytesOut, uint8_t* out, AaczencState* state) {
  if (!pcm || !bytesOut || !out || !state) return aaczencNullPointer;
  AaczencState* s = fixedPart(state);
  AaczencBitWriter writer;
  aaczencInitBitWriter(&writer, out);
  FrameWork f;
  startFrame(s, f);
  takeInput(s, pcm);
  for (int c = 0; c < s->channels;) {
    const int type = s->elementInfo[c].elementType;
    const int n = type == kCpe ? 2 : 1;
    codeElement(s, f, c, n, type, &writer);
    c += n;
  }
  endFrame(s, &writer);
  *bytesOut = aaczencBitCount(&writer) / 8;
  return aaczencOk;
}
