// single_channel_element, channel_pair_element and their parts, in count or write mode.
#include "element_writers.h"

#include "standard_tables.h"

using namespace aaczenc;

namespace {

// The ADTS error check covers a fixed number of bits per channel: 192 from the start of an element
// and 128 from the start of a pair's second channel stream.
constexpr int kCrcFirstChannelBits = 192;
constexpr int kCrcSecondChannelBits = 128;
// Moves a scalefactor difference of -60..60 to an index of 0..120, the 121 entries of the
// scalefactor codebook.
constexpr int kScalefactorIndexOffset = 60;

bool writing(int mode) { return mode == aaczencWrite; }

// Per-band arrays are laid out group after group, maxSfb entries each, so this is also the length
// of their used part.
int groupedBandCount(const AaczencChannelStream* s) { return s->windowGroupCount * s->maxSfb; }

// Takes the writer's position in the form aaczencCrcUpdate expects, so it must run before the
// first covered bit is put. Only the position is kept: the CRC later reads stored words, and a
// last partial word is in memory only after a flush.
void beginRange(AaczencCrcRange* range, const AaczencBitWriter* w) {
  range->word = w->currentWord;
  range->freeBits = w->freeBits;
}

// Splits the covered length into bits really written and zeros that make up the rest. With 150
// bits written of 192, bits is 150 and zeroBits is 42; with 500 written, they are 192 and 0.
void endRange(AaczencCrcRange* range, uint32_t bitsSince, int covered) {
  const int bits = bitsSince < uint32_t(covered) ? int(bitsSince) : covered;
  range->bits = bits;
  range->zeroBits = covered - bits;
}

}  // namespace

extern "C" int aaczencWriteSce(AaczencChannelStream* const* streams, int instanceTag, AaczencBitWriter* writer,
                               int mode, AaczencCrcRange* crcRange) {
  uint32_t start = 0;
  if (writing(mode)) {
    beginRange(crcRange, writer);
    start = aaczencBitCount(writer);
    aaczencPutBits(writer, uint32_t(instanceTag), 4);
  }
  // In both modes the result counts the tag, the gain, ics_info and the flag bits, but not the
  // section, scalefactor or spectral data.
  const int bits = 4 + aaczencWriteChannelStream(streams[0], 0, 0, writer, mode);
  if (writing(mode)) endRange(crcRange, aaczencBitCount(writer) - start, kCrcFirstChannelBits);
  return bits;
}

extern "C" int aaczencWriteCpe(AaczencElementCoding* element, int instanceTag, AaczencBitWriter* writer, int mode,
                               AaczencCrcRange* crcRanges) {
  AaczencChannelStream* s0 = element->channelStreams[0];
  AaczencChannelStream* s1 = element->channelStreams[1];
  uint32_t start0 = 0;
  if (writing(mode)) {
    beginRange(&crcRanges[0], writer);
    start0 = aaczencBitCount(writer);
    aaczencPutBits(writer, uint32_t(instanceTag), 4);
    aaczencPutBits(writer, uint32_t(element->commonWindow), 1);
  }
  // Four bits of instance tag and one of common_window.
  int bits = 5;
  if (element->commonWindow == 1) {
    int b = 5 + aaczencWriteIcsInfo(s0, writer, mode);
    // This must be the condition under which aaczencWriteIcsInfo writes the first channel's
    // ltp_data_present bit; if the two differed, the stream would lose its syntax here.
    if (s0->objectType == aaczencObjectLtp && s0->windowSequence != kEightShort && s0->predictorDataPresent != 0) {
      // The second channel's part of the shared ics_info.
      if (writing(mode)) aaczencPutBits(writer, uint32_t(s1->ltpDataPresent), 1);
      b += 1;
      if (s1->ltpDataPresent) b += aaczencWriteLtpData(s1, writer, mode);
    }
    if (writing(mode)) aaczencPutBits(writer, uint32_t(element->msMaskPresent), 2);
    if (element->msMaskPresent == 1) {
      // A shared window means one grouping and one maxSfb for both channels, so the first
      // channel's band count also sizes the mask.
      const int flags = groupedBandCount(s0);
      if (writing(mode)) {
        for (int i = 0; i < flags; ++i) aaczencPutBits(writer, uint32_t(element->msUsed[i]), 1);
      }
      b += flags;
    }
    bits = b + 2;
  }
  bits += aaczencWriteChannelStream(s0, element->commonWindow, 0, writer, mode);
  uint32_t start1 = 0;
  if (writing(mode)) {
    beginRange(&crcRanges[1], writer);
    start1 = aaczencBitCount(writer);
  }
  bits += aaczencWriteChannelStream(s1, element->commonWindow, 0, writer, mode);
  if (writing(mode)) {
    const uint32_t end = aaczencBitCount(writer);
    // The first range is closed only after both channels are written, because a first channel
    // shorter than 192 bits lets it run on into the second.
    endRange(&crcRanges[0], end - start0, kCrcFirstChannelBits);
    endRange(&crcRanges[1], end - start1, kCrcSecondChannelBits);
  }
  return bits;
}

// Sections, scalefactors and spectrum are written but never counted here. A nonzero scaleFlag
// leaves out both ics_info and the three tool flags, so count mode then returns just the 8 gain
// bits.
extern "C" int aaczencWriteChannelStream(AaczencChannelStream* stream, int commonWindow, int scaleFlag,
                                         AaczencBitWriter* writer, int mode) {
  int bits = 8;
  if (writing(mode)) {
    const int bands = groupedBandCount(stream);
    // The first band with a nonzero codebook gives global_gain, so its own scalefactor difference
    // is 0. If every band has codebook 0, the stored gain goes out unchanged.
    for (int i = 0; i < bands; ++i) {
      if (stream->bandCodebook[i] != 0) {
        stream->globalGain = stream->scalefactor[i];
        break;
      }
    }
    aaczencPutBits(writer, uint32_t(stream->globalGain), 8);
  }
  if (commonWindow == 0 && scaleFlag == 0) bits = 8 + aaczencWriteIcsInfo(stream, writer, mode);
  if (writing(mode)) {
    aaczencWriteSectionData(stream, writer);
    aaczencWriteScaleFactorData(stream, writer, mode);
  }
  if (scaleFlag != 0) {
    if (writing(mode)) aaczencWriteSpectralData(stream, writer);
    return bits;
  }
  if (writing(mode)) {
    aaczencPutBits(writer, 0, 3);  // no pulse data, no TNS, no gain control
    aaczencWriteSpectralData(stream, writer);
  }
  return bits + 3;
}

extern "C" int aaczencWriteIcsInfo(AaczencChannelStream* stream, AaczencBitWriter* writer, int mode) {
  if (writing(mode)) {
    aaczencPutBits(writer, uint32_t(stream->icsReservedBit), 1);
    aaczencPutBits(writer, uint32_t(stream->windowSequence), 2);
    aaczencPutBits(writer, uint32_t(stream->windowShape), 1);
  }
  if (stream->windowSequence == kEightShort) {
    if (writing(mode)) {
      aaczencPutBits(writer, uint32_t(stream->maxSfb), 4);
      for (int bit : stream->groupingBits) aaczencPutBits(writer, uint32_t(bit), 1);
    }
    // 4 bits above, 4 of max_sfb and 7 grouping bits.
    return 15;
  }
  if (writing(mode)) {
    aaczencPutBits(writer, uint32_t(stream->maxSfb), 6);
    aaczencPutBits(writer, uint32_t(stream->predictorDataPresent), 1);
  }
  // 11 is the 4 leading bits, 6 of max_sfb and the predictor flag; the LTP flag makes it 12.
  if (stream->predictorDataPresent == 0 || stream->objectType != aaczencObjectLtp) return 11;
  if (writing(mode)) aaczencPutBits(writer, uint32_t(stream->ltpDataPresent), 1);
  return stream->ltpDataPresent ? 12 + aaczencWriteLtpData(stream, writer, mode) : 12;
}

extern "C" int aaczencWriteLtpData(AaczencChannelStream* stream, AaczencBitWriter* writer, int mode) {
  const int bands = stream->maxSfb < kMaxLtpBands ? stream->maxSfb : kMaxLtpBands;
  if (writing(mode)) {
    aaczencPutBits(writer, uint32_t(stream->ltpLag), 11);
    aaczencPutBits(writer, uint32_t(stream->ltpCoef), 3);
    for (int b = 0; b < bands; ++b) aaczencPutBits(writer, uint32_t(stream->ltpLongUsed[b]), 1);
  }
  // 11 bits of lag and 3 of coefficient, then one flag per band.
  return bands + 14;
}

// Merges runs of equal codebooks into sections, records them in the stream, then writes them.
// Codebooks 1 1 3 in one group become a section of length 2 and one of length 1.
extern "C" void aaczencWriteSectionData(AaczencChannelStream* stream, AaczencBitWriter* writer) {
  const bool shortWindows = stream->windowSequence == kEightShort;
  const int width = shortWindows ? 3 : 5;
  const int escape = shortWindows ? 7 : 31;
  int sections = 0;
  for (int g = 0; g < stream->windowGroupCount; ++g) {
    const uint16_t* books = stream->bandCodebook + g * stream->maxSfb;
    const int first = sections;
    // Each group opens its own section even when the codebook goes on from the group before, as a
    // section cannot cross groups. It starts at length 0 because the loop below counts band 0
    // again.
    stream->sectionCodebook[sections] = books[0];
    stream->sectionLength[sections] = 0;
    ++sections;
    for (int b = 0; b < stream->maxSfb; ++b) {
      if (books[b] == stream->sectionCodebook[sections - 1]) {
        ++stream->sectionLength[sections - 1];
      } else {
        stream->sectionCodebook[sections] = books[b];
        stream->sectionLength[sections] = 1;
        ++sections;
      }
    }
    stream->sectionCount[g] = sections - first;
  }
  for (int i = 0; i < sections; ++i) {
    aaczencPutBits(writer, uint32_t(stream->sectionCodebook[i]), 4);
    int length = stream->sectionLength[i];
    // A length field equal to the escape value means that more follows, so the last field must be
    // smaller, even if it is 0. For long windows 35 goes out as 31, 4 and 31 as 31, 0.
    for (; length >= escape; length -= escape) aaczencPutBits(writer, uint32_t(escape), width);
    aaczencPutBits(writer, uint32_t(length), width);
  }
}

// Codes each scalefactor as its difference from the last coded one, running on across groups.
// Write mode returns 0; only count mode returns the bits.
extern "C" int aaczencWriteScaleFactorData(AaczencChannelStream* stream, AaczencBitWriter* writer, int mode) {
  const int bands = groupedBandCount(stream);
  int previous = stream->globalGain;
  // Write mode relies on aaczencWriteChannelStream having set globalGain. Counting may come before
  // that, so it finds the same starting value itself and leaves the stream untouched.
  if (!writing(mode)) {
    for (int i = 0; i < bands; ++i) {
      if (stream->bandCodebook[i] != 0) {
        previous = stream->scalefactor[i];
        break;
      }
    }
  }
  int bits = 0;
  for (int i = 0; i < bands; ++i) {
    const int book = stream->bandCodebook[i];
    if (book == 0 || book == 14 || book == 15) continue;
    // After a scalefactor of 100, one of 103 uses entry 63. Neighbouring coded values must lie
    // within 60 of each other, or the index leaves the table.
    const CodeWord& code = kScalefactorCodes[stream->scalefactor[i] - previous + kScalefactorIndexOffset];
    if (writing(mode)) {
      aaczencPutBits(writer, code.bits, code.length);
    } else {
      bits += code.length;
    }
    // Skipped bands do not reach this line, so the next coded band is measured from the last one
    // actually sent.
    previous = stream->scalefactor[i];
  }
  return writing(mode) ? 0 : bits;
}
