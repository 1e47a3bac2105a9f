// bit_sink.h: the one destination of every variable-length coder: a counter or a big-endian word writer.
//
// A coder walks its values once and hands each code to a sink, so a count is by construction the number of bits
// that the same walk writes. Codes are right-aligned, at most 32 bits, and carry no bits above their length.
#pragma once

#include <cstdint>

#include "common/memory.h"
#include "common/variant.h"

namespace ZVKS_NS {

class BitCounter {
 public:
  void put(uint32_t /*code*/, uint32_t length) { bits_ += length; }
  uint32_t bits() const { return bits_; }  // modulo 2^32

 private:
  uint32_t bits_ = 0;
};

// Which bytes at the two ends of the written range the writer stores.
enum class StreamEdges {
  wholeWords,  // every 4-byte word that receives a bit is stored whole
  exactBytes,  // only the bytes that receive a bit are stored
};

// Writes codes most significant bit first into a stream of big-endian 32-bit words, starting at a byte pointer
// and a bit offset (0..7 bits of that byte already written). The partly filled word stays in a register; every
// completed word is one store. Whatever the edges, the bits outside the written range keep their values.
template <StreamEdges kEdges>
class BitWriter {
 public:
  BitWriter(uint8_t* bytePointer, int bitOffset)
      : word_(alignDown(bytePointer)),
        firstByte_(bytePointer),
        free_(kWordBits - 8 * static_cast<uint32_t>(bytePointer - word_) - static_cast<uint32_t>(bitOffset)) {
    if (free_ < kWordBits) pending_ = memoryBits(firstStored(), firstByte_) & ~lowMask(free_);
  }

  void put(uint32_t code, uint32_t length) {
    if (length < free_) {
      free_ -= length;
      pending_ |= static_cast<uint32_t>(uint64_t{code} << free_);  // an empty code at a fresh word shifts by 32
      return;
    }
    const uint32_t spill = length - free_;  // 0..31
    pending_ |= static_cast<uint32_t>(uint64_t{code} >> spill);
    storeCompleted();
    free_ = kWordBits - spill;
    pending_ = static_cast<uint32_t>(uint64_t{code} << free_);  // a shift by 32 leaves nothing
  }

  // Stores the partly filled word, merged with the memory bits after the final position, and gives the position
  // back.
  void finish(uint8_t** ppBitStream, int* pBitOffset) {
    const uint32_t used = kWordBits - free_;
    if (used > 0) {
      const uint8_t* lastByte = word_ + (used - 1) / 8;
      const uint8_t* lastStored = kEdges == StreamEdges::wholeWords ? word_ + 3 : lastByte;
      storeBytes(pending_ | (memoryBits(firstStored(), lastStored) & lowMask(free_)), lastStored);
    }
    store<uint8_t*>(ppBitStream, word_ + used / 8);
    store<int>(pBitOffset, static_cast<int>(used % 8));
  }

 private:
  static constexpr uint32_t kWordBits = 32;

  static uint8_t* alignDown(uint8_t* p) { return p - (reinterpret_cast<uintptr_t>(p) & 3); }
  static constexpr uint32_t lowMask(uint32_t bits) {
    return bits >= kWordBits ? ~uint32_t{0} : (uint32_t{1} << bits) - 1;
  }
  // The bytes word_[from .. to] in their places of a big-endian word; the others 0.
  uint32_t memoryBits(const uint8_t* from, const uint8_t* to) const {
    uint32_t bits = 0;
    for (const uint8_t* p = from; p <= to; ++p) bits |= uint32_t{*p} << (24 - 8 * (p - word_));
    return bits;
  }

  // The first byte of word_ that this writer stores: in exactBytes mode none before the starting byte.
  uint8_t* firstStored() const {
    return (kEdges == StreamEdges::exactBytes && word_ < firstByte_) ? firstByte_ : word_;
  }

  void storeCompleted() {
    if (firstStored() != word_) {
      storeBytes(pending_, word_ + 3);
    } else {
      store<uint32_t>(word_, __builtin_bswap32(pending_));
    }
    word_ += 4;
  }
  // Stores the bytes of `bits` from firstStored() up to `last`.
  void storeBytes(uint32_t bits, const uint8_t* last) {
    for (uint8_t* p = firstStored(); p <= last; ++p) *p = static_cast<uint8_t>(bits >> (24 - 8 * (p - word_)));
  }

  uint8_t* word_;         // the 4-byte aligned word being filled
  uint8_t* firstByte_;    // the starting byte: in exactBytes mode nothing before it is stored
  uint32_t free_;         // bits of word_ still to be written, 1..32
  uint32_t pending_ = 0;  // word_'s bits so far, top-aligned
};

}  // namespace ZVKS_NS
