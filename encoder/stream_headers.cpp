// Program config element, ADIF and ADTS headers, and the getters through which the caller reads the state.
#include <cstring>

#include "aaczenc.h"
#include "element_writers.h"
#include "state.h"

using namespace aaczenc;

namespace {

constexpr int kMaxGroupElements = 16;
constexpr uint32_t kAdtsSyncword = 0xFFF;

void put(AaczencBitWriter* w, uint32_t value, int32_t bits) { aaczencPutBits(w, value, bits); }

}  // namespace

namespace aaczenc {

// Takes the aligned fixed part of the state, not the caller's block; the exported wrapper does
// that step. On aaczencBadParameter the config stays partly filled, with the elements placed
// before the failure.
AaczencStatus buildProgramConfig(AaczencProgramConfig* config, uint32_t tag, const AaczencState* s) {
  // The counts below serve as the next free index of their lists, so they must start at zero.
  // Clearing also leaves the mixdown flags, the associated data and coupling counts and the
  // comment length at 0, so the writer emits no entries for them.
  std::memset(config, 0, sizeof(*config));
  config->elementInstanceTag = tag;
  // The two-bit field holds the object type less one: types 1 to 4 become 0 to 3, and any other
  // type falls back to 0.
  config->objectType = s->objectType >= 1 && s->objectType <= 4 ? uint32_t(s->objectType - 1) : 0u;
  config->samplingFrequencyIndex = uint32_t(s->sampleRateIndex);
  uint32_t* counts[3] = {&config->numFrontChannelElements, &config->numSideChannelElements,
                         &config->numBackChannelElements};
  uint32_t* isCpe[3] = {config->frontElementIsCpe, config->sideElementIsCpe, config->backElementIsCpe};
  uint32_t* tags[3] = {config->frontElementTagSelect, config->sideElementTagSelect, config->backElementTagSelect};
  int group = 0;
  // elementInfo has one entry per channel, so c counts channels rather than elements.
  for (int c = 0; c < s->channels; ++c) {
    const AaczencElementInfo& info = s->elementInfo[c];
    // LFE elements go to a list of their own and neither use up nor change the current group.
    if (info.elementType == kLfe) {
      if (config->numLfeChannelElements == kMaxGroupElements) return aaczencBadParameter;
      config->lfeElementTagSelect[config->numLfeChannelElements++] = uint32_t(info.instanceTag);
      continue;
    }
    // Elements fill the front list first, then side, then back, moving on only when the current
    // list is full. With 20 elements that are not LFE, 16 go to the front and 4 to the side; a
    // 49th finds no group left and fails.
    if (*counts[group] == kMaxGroupElements) {
      if (++group == 3) return aaczencBadParameter;
    }
    const uint32_t n = (*counts[group])++;
    tags[group][n] = uint32_t(info.instanceTag);
    isCpe[group][n] = info.elementType == kCpe ? 1u : 0u;
    // A pair covers two channels, so its second entry is skipped: a pair at c = 1 makes the next
    // element start at c = 3.
    if (info.elementType == kCpe) ++c;
  }
  return aaczencOk;
}

}  // namespace aaczenc

// Expects valid pointers; aaczencGetProgramConfig is the entry that checks them for null.
extern "C" AaczencStatus aaczencBuildProgramConfig(AaczencProgramConfig* config, uint32_t tag,
                                                   const AaczencState* state) {
  return buildProgramConfig(config, tag, fixedPart(state));
}

extern "C" AaczencStatus aaczencGetProgramConfig(AaczencProgramConfig* out, uint32_t elementInstanceTag,
                                                 const AaczencState* state) {
  if (!out || !state) return aaczencNullPointer;
  return aaczencBuildProgramConfig(out, elementInstanceTag, state);
}

// Hands out the state's own pointer, not a copy of the ranges, so the result must not be used
// after the state's memory is released.
extern "C" AaczencStatus aaczencGetCrcRanges(const AaczencCrcRange** out, const AaczencState* state) {
  if (!out || !state) return aaczencNullPointer;
  *out = fixedPart(state)->crcRanges;
  return aaczencOk;
}

extern "C" AaczencStatus aaczencGetSampleRateIndex(int32_t* out, const AaczencState* state) {
  if (!out || !state) return aaczencNullPointer;
  *out = fixedPart(state)->sampleRateIndex;
  return aaczencOk;
}

extern "C" AaczencStatus aaczencGetFrameCount(uint32_t* out, const AaczencState* state) {
  if (!out || !state) return aaczencNullPointer;
  *out = fixedPart(state)->frameCount;
  return aaczencOk;
}

extern "C" void aaczencWriteProgramConfig(const AaczencProgramConfig* p, AaczencBitWriter* w) {
  put(w, p->elementInstanceTag, 4);
  put(w, p->objectType, 2);
  put(w, p->samplingFrequencyIndex, 4);
  put(w, p->numFrontChannelElements, 4);
  put(w, p->numSideChannelElements, 4);
  put(w, p->numBackChannelElements, 4);
  put(w, p->numLfeChannelElements, 2);
  put(w, p->numAssocDataElements, 3);
  put(w, p->numValidCcElements, 4);
  put(w, p->monoMixdownPresent, 1);
  // The optional numbers are written only when their flag is exactly 1, the value that announces
  // them in the stream.
  if (p->monoMixdownPresent == 1) put(w, p->monoMixdownElementNumber, 4);
  put(w, p->stereoMixdownPresent, 1);
  if (p->stereoMixdownPresent == 1) put(w, p->stereoMixdownElementNumber, 4);
  put(w, p->matrixMixdownIdxPresent, 1);
  if (p->matrixMixdownIdxPresent == 1) {
    put(w, p->matrixMixdownIdx, 2);
    put(w, p->pseudoSurroundEnable, 1);
  }
  // Counts are written in their field widths, so no list is longer than its array.
  for (uint32_t i = 0; i < (p->numFrontChannelElements & 15u); ++i) {
    put(w, p->frontElementIsCpe[i], 1);
    put(w, p->frontElementTagSelect[i], 4);
  }
  for (uint32_t i = 0; i < (p->numSideChannelElements & 15u); ++i) {
    put(w, p->sideElementIsCpe[i], 1);
    put(w, p->sideElementTagSelect[i], 4);
  }
  for (uint32_t i = 0; i < (p->numBackChannelElements & 15u); ++i) {
    put(w, p->backElementIsCpe[i], 1);
    put(w, p->backElementTagSelect[i], 4);
  }
  for (uint32_t i = 0; i < (p->numLfeChannelElements & 3u); ++i) put(w, p->lfeElementTagSelect[i], 4);
  for (uint32_t i = 0; i < (p->numAssocDataElements & 7u); ++i) put(w, p->assocDataElementTagSelect[i], 4);
  for (uint32_t i = 0; i < (p->numValidCcElements & 15u); ++i) {
    put(w, p->ccElementIsIndSw[i], 1);
    put(w, p->validCcElementTagSelect[i], 4);
  }
  // The comment length starts on a byte boundary, so the padding has to come after the last
  // element list and before the count.
  zeroPadToByte(w);
  put(w, p->commentFieldBytes, 8);
  for (uint32_t i = 0; i < (p->commentFieldBytes & 255u); ++i) put(w, p->commentFieldData[i], 8);
  aaczencFlushBits(w);
}

extern "C" void aaczencWriteAdifHeader(const AaczencAdifHeader* h, AaczencBitWriter* w) {
  aaczencByteAlign(w);
  put(w, h->adifId, 32);
  put(w, h->copyrightIdPresent, 1);
  if (h->copyrightIdPresent != 0) {
    for (uint8_t byte : h->copyrightId) put(w, byte, 8);
  }
  put(w, h->originalCopy, 1);
  put(w, h->home, 1);
  put(w, h->bitstreamType, 1);
  put(w, h->bitrate, 23);
  put(w, h->numProgramConfigElements, 4);
  if (h->bitstreamType == 0) put(w, h->adifBufferFullness, 20);
  // The field holds the number of program configs less one, hence the <=: a value of 0 writes one
  // config and 15 writes sixteen.
  for (uint32_t i = 0; i <= (h->numProgramConfigElements & 15u); ++i) {
    aaczencWriteProgramConfig(&h->programConfig[i], w);
  }
  aaczencFlushBits(w);
}

// Fixed and variable fields take 28 bits each, so the header is always 56 bits, or 7 bytes, and no
// check word is added here whatever protectionAbsent says. The frame length is written as given,
// so the caller must know it beforehand.
extern "C" void aaczencWriteAdtsHeader(const AaczencAdtsFixedHeader* f, const AaczencAdtsVariableHeader* v,
                                       AaczencBitWriter* w) {
  aaczencByteAlign(w);
  put(w, kAdtsSyncword, 12);
  put(w, f->id, 1);
  put(w, f->layer, 2);
  put(w, f->protectionAbsent, 1);
  put(w, f->profile, 2);
  put(w, f->samplingFrequencyIndex, 4);
  put(w, f->privateBit, 1);
  put(w, f->channelConfiguration, 3);
  put(w, f->originalCopy, 1);
  put(w, f->home, 1);
  put(w, v->copyrightIdentificationBit, 1);
  put(w, v->copyrightIdentificationStart, 1);
  put(w, v->aacFrameLength, 13);
  put(w, v->adtsBufferFullness, 11);
  put(w, v->numberOfRawDataBlocksInFrame, 2);
  aaczencFlushBits(w);
}
