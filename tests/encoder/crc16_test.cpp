/*
 * Compares the encoder's CRC functions with referenceCrc, which works bit by bit. Each run presets
 * the register, feeds a bit range named by a word pointer and a free-bit count, and may then
 * append zero bits.
 */
#include <gtest/gtest.h>

#include <random>

#include "aaczenc.h"
#include "bit_reader.h"

using aaczenc_test::referenceCrc;

namespace {

// Every start position inside a word and every length, against the bitwise definition.
TEST(Crc16, AnyRangeEqualsTheBitwiseDefinition) {
  std::mt19937 gen(3);
  alignas(4) uint8_t data[64];
  for (auto& b : data) b = uint8_t(gen());
  const auto* words = reinterpret_cast<const uint32_t*>(data);
  // Starts from 32 on fall in the second word: start 35 becomes words + 1 with 29 free bits. The
  // furthest bit read lies below 39 + 192 = 231, well inside the 512 bits of data.
  for (int start = 0; start < 40; ++start) {
    for (int bits : {0, 1, 5, 31, 32, 33, 63, 64, 100, 192}) {
      for (int zeros : {0, 3, 8, 29}) {
        uint32_t crc;
        aaczencCrcInit(&crc);
        // The position of bit `start`: its word, and the free-bit count that names it.
        aaczencCrcUpdate(words + start / 32, 32 - start % 32, bits, &crc);
        aaczencCrcUpdateZeros(zeros, &crc);
        ASSERT_EQ(crc, referenceCrc(data, size_t(start), size_t(bits), size_t(zeros)))
            << start << " " << bits << " " << zeros;
      }
    }
  }
}

TEST(Crc16, EmptyRangeThenZerosEqualsZerosAlone) {
  alignas(4) uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint32_t a, b;
  aaczencCrcInit(&a);
  aaczencCrcInit(&b);
  // A count of 0 must leave the register at its preset, even from a position in mid-word.
  aaczencCrcUpdate(reinterpret_cast<const uint32_t*>(data), 13, 0, &a);
  aaczencCrcUpdateZeros(192, &a);
  aaczencCrcUpdateZeros(192, &b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, referenceCrc(data, 0, 0, 192));
}

TEST(Crc16, AdtsHeaderBytes) {
  alignas(4) uint8_t header[8] = {0xFF, 0xF1, 0x4C, 0x80, 0x2E, 0x7F, 0xFC, 0};
  uint32_t crc;
  aaczencCrcInit(&crc);
  // 32 free bits name the first bit of the word, and 56 bits cover seven bytes, so the eighth
  // stays out.
  aaczencCrcUpdate(reinterpret_cast<const uint32_t*>(header), 32, 56, &crc);
  EXPECT_EQ(crc, referenceCrc(header, 0, 56));
}

}  // namespace
