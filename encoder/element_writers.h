// The element writers and the other steps of the frame coder, over the state's coding records.
#pragma once

#include "aaczenc.h"
#include "state.h"

namespace aaczenc {
AaczencStatus buildProgramConfig(AaczencProgramConfig* config, uint32_t tag, const AaczencState* s);

// Writes zero bits up to the next byte boundary and stores them: a stream's bytes never carry what its buffer held.
inline void zeroPadToByte(AaczencBitWriter* writer) {
  const int32_t padding = writer->freeBits % 8;
  if (padding != 0) aaczencPutBits(writer, 0, padding);
  aaczencFlushBits(writer);
}
}  // namespace aaczenc

extern "C" {

AaczencStatus aaczencBuildProgramConfig(AaczencProgramConfig* config, uint32_t tag, const AaczencState* state);

// Count mode (0) returns the bits of the element's fixed fields and writes nothing; write mode (1) writes the
// whole element and fills the CRC ranges.
int aaczencWriteSce(aaczenc::AaczencChannelStream* const* streams, int instanceTag, AaczencBitWriter* writer, int mode,
                    AaczencCrcRange* crcRange);
int aaczencWriteCpe(aaczenc::AaczencElementCoding* element, int instanceTag, AaczencBitWriter* writer, int mode,
                    AaczencCrcRange* crcRanges);
int aaczencWriteChannelStream(aaczenc::AaczencChannelStream* stream, int commonWindow, int scaleFlag,
                              AaczencBitWriter* writer, int mode);
int aaczencWriteIcsInfo(aaczenc::AaczencChannelStream* stream, AaczencBitWriter* writer, int mode);
int aaczencWriteLtpData(aaczenc::AaczencChannelStream* stream, AaczencBitWriter* writer, int mode);
void aaczencWriteSectionData(aaczenc::AaczencChannelStream* stream, AaczencBitWriter* writer);
int aaczencWriteScaleFactorData(aaczenc::AaczencChannelStream* stream, AaczencBitWriter* writer, int mode);
void aaczencWriteSpectralData(aaczenc::AaczencChannelStream* stream, AaczencBitWriter* writer);

}  // extern "C"
