// spectral_data: the quantised values of every section through the code-table specs, written by the primitives'
// encoders at the bit writer's position.
#include "big_endian.h"
#include "element_writers.h"
#include "spectrum_packing.h"
#include "zvks.h"

using namespace aaczenc;

extern "C" void aaczencWriteSpectralData(AaczencChannelStream* stream, AaczencBitWriter* writer) {
  // The encoders write bytes behind a (byte address, bit offset) position: hand them the memory and the position.
  aaczencFlushBits(writer);
  const int32_t used = 32 - writer->freeBits;
  uint8_t* byte = reinterpret_cast<uint8_t*>(writer->currentWord) + used / 8;
  int bitOffset = used % 8;

  alignas(16) int16_t keys[kFrameLength / 2];
  int section = 0;
  for (int g = 0; g < stream->windowGroupCount; ++g) {
    const int32_t* offsets = stream->bandOffsets + g * stream->maxSfb;
    int32_t start = offsets[0];
    int bands = 0;
    for (int i = 0; i < stream->sectionCount[g]; ++i, ++section) {
      bands += stream->sectionLength[section];
      const int32_t end = offsets[bands];
      const int book = stream->sectionCodebook[section];
      const BookPacking& packing = kBookPacking[book];
      if (packing.tupleSize == 0 || end <= start) {
        start = end;
        continue;
      }
      const auto* spec = static_cast<const ZvksVlcSpec_32s*>(stream->codeTableSpecs[book]);
      if (packing.escapes) {
        zvksHuffEncodePairs_16s(stream->quantSpectrum + start, end - start, &byte, &bitOffset, spec);
      } else {
        const int count = packKeys(stream->quantSpectrum + start, end - start, packing, keys);
        zvksVlcEncode_16s(keys, count, &byte, &bitOffset, spec);
      }
      start = end;
    }
  }

  // Back to the writer, at the position the encoders left.
  const uintptr_t address = reinterpret_cast<uintptr_t>(byte);
  writer->currentWord = reinterpret_cast<uint32_t*>(byte - (address & 3u));
  writer->freeBits = 32 - (8 * int32_t(address & 3u) + bitOffset);
  writer->cacheWord = loadBigEndian(writer->currentWord) & ~lowBits(writer->freeBits);
}
