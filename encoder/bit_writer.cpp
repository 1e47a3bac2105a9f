// The big-endian bit writer shared by the element writers, the header writers and the caller's framing.
#include <cstddef>

#include "aaczenc.h"
#include "big_endian.h"

using namespace aaczenc;

extern "C" void aaczencInitBitWriter(AaczencBitWriter* writer, uint8_t* address) {
  const size_t byteInWord = reinterpret_cast<uintptr_t>(address) & 3u;
  auto* word = reinterpret_cast<uint32_t*>(address - byteInWord);
  const int32_t freeBits = 32 - 8 * static_cast<int32_t>(byteInWord);
  writer->startWord = word;
  writer->currentWord = word;
  writer->startFreeBits = freeBits;
  writer->freeBits = freeBits;
  // The bytes before the address keep their values; freeBits 32 keeps nothing.
  writer->cacheWord = loadBigEndian(word) & ~lowBits(freeBits);
}

extern "C" void aaczencPutBits(AaczencBitWriter* writer, uint32_t value, int32_t n) {
  value &= lowBits(n);
  if (writer->freeBits > n) {
    writer->freeBits -= n;
    writer->cacheWord |= value << writer->freeBits;
    return;
  }
  // The value completes the cache word: store it as soon as its last bit is in.
  const int32_t spill = n - writer->freeBits;
  writer->cacheWord |= spill >= 32 ? 0u : value >> spill;
  storeBigEndian(writer->currentWord, writer->cacheWord);
  ++writer->currentWord;
  writer->freeBits = 32 - spill;
  writer->cacheWord = writer->freeBits == 32 ? 0u : value << writer->freeBits;
}

extern "C" void aaczencFlushBits(AaczencBitWriter* writer) {
  if (writer->freeBits == 32) return;
  const uint32_t kept = loadBigEndian(writer->currentWord) & lowBits(writer->freeBits);
  storeBigEndian(writer->currentWord, kept | writer->cacheWord);
}

extern "C" void aaczencByteAlign(AaczencBitWriter* writer) {
  writer->freeBits -= writer->freeBits % 8;
  if (writer->freeBits == 0) {
    ++writer->currentWord;
    writer->freeBits = 32;
    writer->cacheWord = 0;
  }
}

extern "C" uint32_t aaczencBitCount(const AaczencBitWriter* writer) {
  const ptrdiff_t words = writer->currentWord - writer->startWord;
  return static_cast<uint32_t>(32 * words - writer->freeBits + writer->startFreeBits);
}
