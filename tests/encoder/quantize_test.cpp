// The rate loop and the sectioning against what the writers put into the stream, read back by a plain Huffman
// parser over the standard's codebooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "bit_reader.h"
#include "coder.h"

using namespace aaczenc;
using aaczenc_test::BitReader;

namespace {

// Set-up takes two calls: the first, with a null table, only reports the size, and the second
// builds the tables inside `area`. The pointers in `specs` are only good while `area` lives and
// keeps its buffer.
struct CodeTables {
  std::vector<uint8_t> area;
  void* specs[12] = {};
  CodeTables() {
    uint32_t size = 0;
    EXPECT_EQ(aaczencInitHuffman(nullptr, &size), aaczencOk);
    // The 64 spare bytes make room for the odd start offset of 7 and for the alignment done
    // inside.
    area.resize(size + 64);
    specs[0] = area.data() + 7;  // any address: the primitives align inside
    EXPECT_EQ(aaczencInitHuffman(specs, &size), aaczencOk);
  }
};
// Built on first use and kept to the end of the program, because every Channel stores a pointer to
// `specs`.
CodeTables& tables() {
  static CodeTables t;
  return t;
}

// Reads one codeword of a standard codebook; returns its index.
int readCode(BitReader& r, const CodeWord* book, int entries) {
  // Length and value must both match: 0 and 00 have the same value but are different codewords.
  uint32_t bits = 0;
  for (int length = 1; length <= 19; ++length) {
    bits = (bits << 1) | r.read(1);
    for (int i = 0; i < entries; ++i) {
      if (book[i].length == length && book[i].bits == bits) return i;
    }
  }
  // The failure is not fatal, so the caller goes on with index 0 and later checks may fail as a
  // consequence.
  ADD_FAILURE() << "no codeword";
  return 0;
}

// `range` is the number of values a digit can take: 2 * largest + 1 for signed books, largest + 1
// for the others. `entries` is `range` to the power `tuple`, as in 3^4 = 81 or 17^2 = 289.
struct BookInfo {
  const CodeWord* codes;
  int entries, tuple, range, largest;
  bool isSigned;
};
// Indexed by codebook number. Book 0 carries no codewords, and its tuple of 0 tells the parser to
// step over a whole band at once.
const BookInfo kBooks[12] = {{nullptr, 0, 0, 0, 0, false},
                             {kSpectrumBook1, 81, 4, 3, 1, true},
                             {kSpectrumBook2, 81, 4, 3, 1, true},
                             {kSpectrumBook3, 81, 4, 3, 2, false},
                             {kSpectrumBook4, 81, 4, 3, 2, false},
                             {kSpectrumBook5, 81, 2, 9, 4, true},
                             {kSpectrumBook6, 81, 2, 9, 4, true},
                             {kSpectrumBook7, 64, 2, 8, 7, false},
                             {kSpectrumBook8, 64, 2, 8, 7, false},
                             {kSpectrumBook9, 169, 2, 13, 12, false},
                             {kSpectrumBook10, 169, 2, 13, 12, false},
                             {kSpectrumBook11, 289, 2, 17, 16, false}};

void readTuple(BitReader& r, int book, int16_t* out) {
  const BookInfo& b = kBooks[book];
  int index = readCode(r, b.codes, b.entries);
  int v[4];
  // The index is a number in base `range` with the first value as its top digit, so digits come
  // off from the back. Book 5, index 50: 50 % 9 = 5, then 5 % 9 = 5, and less 4 each this gives
  // the pair 1, 1.
  for (int i = b.tuple - 1; i >= 0; --i) v[i] = index % b.range, index /= b.range;
  for (int i = 0; i < b.tuple; ++i) {
    if (b.isSigned) v[i] -= b.largest;
  }
  // All sign bits of the tuple come before any escape sequence, so the two loops cannot be merged.
  // A zero has no sign bit.
  if (!b.isSigned) {
    for (int i = 0; i < b.tuple; ++i) {
      if (v[i] != 0 && r.read(1)) v[i] = -v[i];
    }
  }
  for (int i = 0; i < b.tuple; ++i) {
    if (book == 11 && std::abs(v[i]) == 16) {
      int n = 0;
      while (r.read(1)) ++n;
      // n ones and a zero announce n + 4 more bits. A magnitude of 20 has n = 0 and reads 4: 16 +
      // 4 = 20; with n = 1 the span is 32 to 63.
      const int magnitude = (1 << (n + 4)) + int(r.read(n + 4));
      v[i] = v[i] < 0 ? -magnitude : magnitude;
    }
    out[i] = int16_t(v[i]);
  }
}

// `rate` points into `info` of the same object, so a Channel must stay where it was constructed.
struct Channel {
  std::unique_ptr<AaczencChannelStream> stream = std::make_unique<AaczencChannelStream>();
  AaczencElementInfo info{};
  AaczencRateControl rate{};
  Channel(int budget) {
    std::memset(stream.get(), 0, sizeof(*stream));
    AaczencChannelStream& s = *stream;
    s.objectType = aaczencObjectLc;
    s.windowSequence = kOnlyLong;
    s.windowShape = 1;
    s.maxSfb = 49;
    s.bandLimit = 49;
    s.lineCount = 1024;
    s.windowGroupCount = 1;
    s.windowGroupLength[0] = 1;
    s.bandOffsets = kSampleRateTable[3].longOffsets;
    s.codeTableSpecs = tables().specs;
    info.rateStep = 2;
    rate.rateStep = &info.rateStep;
    rate.rateGain = &info.rateGain;
    rate.budget = budget;
  }
};

std::vector<int16_t> spectrumOf(uint32_t seed, double level) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> g(0, 1);
  std::vector<int16_t> x(1024);
  for (int k = 0; k < 1024; ++k) {
    const double shape = level * std::exp(-k / 300.0);
    x[size_t(k)] = int16_t(std::clamp(std::lround(shape * g(gen)), -32768L, 32767L));
  }
  return x;
}

// What the rate loop counts is what the writers write, and a plain parser reads the quantised values back.
TEST(Quantiser, CountedBitsAreTheWrittenBitsAndTheValuesReadBack) {
  for (int budget : {300, 1200, 3000, 6000}) {
    for (int exponent : {-4, 0, 3, 9}) {
      Channel ch(budget);
      const std::vector<int16_t> x = spectrumOf(uint32_t(budget + exponent), 12000);
      // The same spectrum goes through three times because the rate state carries over; the checks
      // after the loop see the last pass.
      for (int frame = 0; frame < 3; ++frame) {
        aaczencQuantizeChannel(&ch.rate, ch.stream.get(), x.data(), nullptr, exponent, nullptr);
        const int step = *ch.rate.rateStep;
        EXPECT_TRUE(step >= 2 || step <= -2) << step;
      }
      const AaczencChannelStream& s = *ch.stream;
      // Going over the budget is accepted only when the gain already stands at its upper bound.
      EXPECT_TRUE(ch.rate.bitsUsed <= budget || *ch.rate.rateGain == ch.rate.highBound)
          << budget << " " << exponent << ": " << ch.rate.bitsUsed;
      std::vector<uint8_t> out(4096);
      AaczencBitWriter w;
      aaczencInitBitWriter(&w, out.data());
      const int fixed = aaczencWriteChannelStream(ch.stream.get(), 0, 0, &w, aaczencWrite);
      aaczencFlushBits(&w);
      EXPECT_EQ(int(aaczencBitCount(&w)), fixed + ch.rate.bitsUsed) << budget << " " << exponent;

      // Parse: global gain, ics_info, sections, scalefactors, flags, spectrum.
      BitReader r(out.data());
      const int globalGain = int(r.read(8));
      r.read(1 + 2 + 1);
      EXPECT_EQ(int(r.read(6)), 49);
      r.read(1);
      std::vector<int> books;
      while (int(books.size()) < 49) {
        const int book = int(r.read(4));
        int length = 0;
        // A length field of 31 means another follows: 49 bands read as 31 + 18, and exactly 31 as
        // 31 + 0.
        for (uint32_t v = 31; v == 31;) length += int(v = r.read(5));
        books.insert(books.end(), size_t(length), book);
      }
      int sf = globalGain;
      for (int b = 0; b < 49; ++b) {
        EXPECT_EQ(books[size_t(b)], s.bandCodebook[b]);
        if (books[size_t(b)] != 0) {
          // Scalefactors are coded as differences, with index 60 for no change, starting from the
          // global gain. Bands with book 0 have no codeword and leave `sf` as it was.
          sf += readCode(r, kScalefactorCodes, 121) - 60;
          EXPECT_EQ(sf, s.scalefactor[b]);
        }
      }
      EXPECT_EQ(r.read(3), 0u);
      for (int b = 0; b < 49; ++b) {
        const int book = books[size_t(b)];
        const int from = kSampleRateTable[3].longOffsets[b], to = kSampleRateTable[3].longOffsets[b + 1];
        // For book 0 one step spans the band, and the inner loop then checks that every line in it
        // is zero.
        for (int k = from; k < to; k += kBooks[book].tuple ? kBooks[book].tuple : to - from) {
          int16_t v[4] = {};
          if (book != 0) readTuple(r, book, v);
          for (int i = 0; i < (book ? kBooks[book].tuple : to - from); ++i) {
            ASSERT_EQ(v[i % 4] * (book != 0), s.quantSpectrum[k + i]) << "band " << b << " line " << k + i;
          }
        }
      }
      EXPECT_EQ(r.position(), aaczencBitCount(&w));
    }
  }
}

// |q| = |x|^(3/4) 2^(-3g/16) + 0.4054, truncated, for the gain the loop settles on.
TEST(Quantiser, ValuesFollowThePowerLaw) {
  Channel ch(2500);
  const int exponent = 2;
  const std::vector<int16_t> x = spectrumOf(5, 9000);
  aaczencQuantizeChannel(&ch.rate, ch.stream.get(), x.data(), nullptr, exponent, nullptr);
  const int g = *ch.rate.rateGain;
  int off = 0;
  for (int k = 0; k < 1024; ++k) {
    // With exponent 0, x = 16 and g = 16: 16^0.75 = 8, times 2^-3 is 1, plus 0.4054 truncates to
    // 1.
    const long double v = std::pow(std::fabs((long double)x[size_t(k)] * std::ldexp(1.0L, exponent)), 0.75L) *
                              std::pow(2.0L, -3.0L * g / 16) +
                          0.4054L;
    const int expected = int(v) * (x[size_t(k)] > 0 ? 1 : -1) * (int(v) != 0);
    const int got = ch.stream->quantSpectrum[k];
    // A difference of one step is tolerated; only larger ones count.
    if (std::abs(got - expected) > 1) ++off;
    EXPECT_LE(std::abs(got), 8191);
  }
  EXPECT_EQ(off, 0);
  EXPECT_EQ(ch.stream->scalefactor[0], g + 100);
}

// Gain -100 is the bottom because the scalefactor is the gain plus 100, which gives 0 here.
TEST(Quantiser, SilenceHasTheLowestGain) {
  Channel ch(1000);
  const std::vector<int16_t> x(1024, 0);
  aaczencQuantizeChannel(&ch.rate, ch.stream.get(), x.data(), nullptr, 1, nullptr);
  EXPECT_EQ(ch.rate.lowBound, -100);
  EXPECT_EQ(ch.rate.highBound, -100);
  EXPECT_EQ(*ch.rate.rateGain, -100);
  for (int k = 0; k < 1024; ++k) ASSERT_EQ(ch.stream->quantSpectrum[k], 0);
  for (int b = 0; b < 49; ++b) {
    EXPECT_EQ(ch.stream->bandCodebook[b], 0);
    EXPECT_EQ(ch.stream->scalefactor[b], 0);
  }
}

TEST(Sections, RunsAndEscapesCostWhatTheSyntaxNeeds) {
  // All-zero bands: one codebook-0 section, whose cost is its length fields only.
  Channel ch(0);
  std::vector<int16_t> zeros(1024, 0);
  // 4 bits of codebook, then 5 per length field. 49 bands need two fields, 30 need one, and 31
  // needs two again because 31 itself is the escape.
  EXPECT_EQ(aaczencBuildSections(ch.stream.get(), zeros.data(), zeros.data(), nullptr, nullptr), 4 + 5 + 5);
  ch.stream->maxSfb = 30;
  EXPECT_EQ(aaczencBuildSections(ch.stream.get(), zeros.data(), zeros.data(), nullptr, nullptr), 4 + 5);
  ch.stream->maxSfb = 31;
  EXPECT_EQ(aaczencBuildSections(ch.stream.get(), zeros.data(), zeros.data(), nullptr, nullptr), 4 + 5 + 5);
  // A magnitude of 13 or more leaves only the escape book.
  std::vector<int16_t> loud(1024, 0), loudMagnitude(1024, 0);
  // Magnitudes and signed values are passed as separate arrays, so both must describe the same
  // line.
  loud[0] = -20, loudMagnitude[0] = 20;
  ch.stream->maxSfb = 2;
  aaczencBuildSections(ch.stream.get(), loudMagnitude.data(), loud.data(), nullptr, nullptr);
  EXPECT_EQ(ch.stream->bandCodebook[0], 11);
  // The silent band after it stays in the section: 8 bits of zero pairs are cheaper than a 9-bit new section.
  EXPECT_EQ(ch.stream->bandCodebook[1], 11);
}

}  // namespace
