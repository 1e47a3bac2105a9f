// The ADTS CRC-16 over bits that the bit writer has stored, by the writer's position convention.
#include <array>

#include "aaczenc.h"
#include "big_endian.h"

using namespace aaczenc;

namespace {

constexpr uint32_t kPolynomial = 0x8005;
constexpr uint32_t kPreset = 0xFFFF;

constexpr uint32_t bitStep(uint32_t crc, uint32_t bit) {
  const uint32_t top = ((crc >> 15) ^ bit) & 1u;
  return ((crc << 1) ^ (top ? kPolynomial : 0u)) & 0xFFFFu;
}

constexpr std::array<uint16_t, 256> makeByteTable() {
  std::array<uint16_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t crc = 0;
    for (int b = 7; b >= 0; --b) crc = bitStep(crc, (i >> b) & 1u);
    table[i] = static_cast<uint16_t>(crc);
  }
  return table;
}
constexpr auto kByteTable = makeByteTable();
static_assert(kByteTable[1] == 0x8005 && kByteTable[2] == 0x800F && kByteTable[3] == 0x000A);

constexpr uint32_t byteStep(uint32_t crc, uint32_t byte) {
  return ((crc << 8) ^ kByteTable[((crc >> 8) ^ byte) & 0xFFu]) & 0xFFFFu;
}

}  // namespace

extern "C" void aaczencCrcInit(uint32_t* crc) { *crc = kPreset; }

extern "C" void aaczencCrcUpdate(const uint32_t* word, int32_t freeBits, int32_t bits, uint32_t* crc) {
  uint32_t reg = *crc;
  // Unless the current word is untouched (32 free bits), the range starts inside it, from bit freeBits - 1
  // downward, and goes on in the next word.
  if (freeBits != 32) {
    if (freeBits != 0 && bits > 0) {
      const uint32_t value = loadBigEndian(word);
      const int32_t n = bits < freeBits ? bits : freeBits;
      for (int32_t i = 0; i < n; ++i) reg = bitStep(reg, value >> (freeBits - 1 - i));
      bits -= n;
    }
    ++word;
  }
  for (; bits >= 32; bits -= 32, ++word) {
    const uint32_t value = loadBigEndian(word);
    for (int shift = 24; shift >= 0; shift -= 8) reg = byteStep(reg, (value >> shift) & 0xFFu);
  }
  if (bits > 0) {
    const uint32_t value = loadBigEndian(word);
    for (int32_t i = 0; i < bits; ++i) reg = bitStep(reg, value >> (31 - i));
  }
  *crc = reg;
}

extern "C" void aaczencCrcUpdateZeros(int32_t count, uint32_t* crc) {
  uint32_t reg = *crc;
  for (int32_t i = 0; i < count / 8; ++i) reg = byteStep(reg, 0);
  for (int32_t i = 0; i < count % 8; ++i) reg = bitStep(reg, 0);
  *crc = reg;
}
