// The twelve code-table specs of the element writers and the sectioning: the scalefactor codebook and spectrum
// codebooks 1 to 11, each from the standard's codewords with one entry per signed tuple.
#include <array>

#include "coder.h"
#include "spectrum_packing.h"
#include "standard_tables.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

constexpr int kBookCount = 12;
constexpr int kScalefactorEntries = 121;

struct BookSource {
  const CodeWord* codes;
  int32_t valueRange;  // values per position in the standard's index order
  bool isSigned;       // the standard lists signed tuples (no sign bits follow)
  int32_t largest;     // largest magnitude of a coded value
};

constexpr BookSource kBookSources[kBookCount] = {
    {nullptr, 0, false, 0},          {kSpectrumBook1, 3, true, 1},     {kSpectrumBook2, 3, true, 1},
    {kSpectrumBook3, 3, false, 2},   {kSpectrumBook4, 3, false, 2},    {kSpectrumBook5, 9, true, 4},
    {kSpectrumBook6, 9, true, 4},    {kSpectrumBook7, 8, false, 7},    {kSpectrumBook8, 8, false, 7},
    {kSpectrumBook9, 13, false, 12}, {kSpectrumBook10, 13, false, 12}, {kSpectrumBook11, 17, false, 16}};

// Every signed tuple of a book with its key: for the unsigned books the standard codeword of the magnitudes
// followed by one sign bit per nonzero value, 1 for negative.
constexpr int kEntryCounts[kBookCount] = {121, 81, 81, 625, 625, 81, 81, 225, 225, 625, 625, 1089};
constexpr int kTotalEntries = 4484;

int spectrumEntries(int book, ZvksVlcEntry_32s* entries) {
  const BookSource& src = kBookSources[book];
  const BookPacking& packing = kBookPacking[book];
  const int n = packing.tupleSize;
  const int span = 2 * src.largest + 1;
  int tuples = 1;
  for (int i = 0; i < n; ++i) tuples *= span;
  for (int t = 0; t < tuples; ++t) {
    int16_t y[4] = {};
    for (int i = n - 1, rest = t; i >= 0; --i, rest /= span) y[i] = int16_t(rest % span - src.largest);
    int index = 0;
    uint32_t signs = 0;
    int signBits = 0;
    for (int i = 0; i < n; ++i) {
      const int v = src.isSigned ? y[i] + src.largest : (y[i] < 0 ? -y[i] : y[i]);
      index = index * src.valueRange + v;
      if (!src.isSigned && y[i] != 0) signs = (signs << 1) | (y[i] < 0 ? 1u : 0u), ++signBits;
    }
    const CodeWord& code = src.codes[index];
    const uint32_t codeword = (code.bits << signBits) | signs;
    entries[t] = {tupleKey(y, packing), codeword, code.length + signBits};
  }
  return tuples;
}

struct CodeTables {
  std::array<ZvksVlcEntry_32s, kTotalEntries> entries;
  const ZvksVlcEntry_32s* book[kBookCount];
  CodeTables() {
    for (int i = 0; i < kScalefactorEntries; ++i) {
      entries[size_t(i)] = {i, kScalefactorCodes[i].bits, kScalefactorCodes[i].length};
    }
    book[0] = entries.data();
    int used = kScalefactorEntries;
    for (int b = 1; b < kBookCount; ++b) {
      book[b] = entries.data() + used;
      used += spectrumEntries(b, entries.data() + used);
    }
  }
};

// Built once, in static storage, on the first set-up of any stream.
const CodeTables& codeTables() {
  static const CodeTables tables;
  return tables;
}

}  // namespace

extern "C" AaczencStatus aaczencInitHuffman(void** specs, uint32_t* sizeOut) {
  const CodeTables& tables = codeTables();
  int sizes[kBookCount];
  uint32_t total = 0;
  for (int b = 0; b < kBookCount; ++b) {
    if (zvksVlcGetSize_32s(tables.book[b], kEntryCounts[b], &sizes[b]) != zvksStsOk) {
      return aaczencSpecFailed;
    }
    total += uint32_t(sizes[b]);
  }
  *sizeOut = total;
  if (!specs) return aaczencOk;
  for (int b = 1; b < kBookCount; ++b) specs[b] = static_cast<uint8_t*>(specs[b - 1]) + sizes[b - 1];
  for (int b = 0; b < kBookCount; ++b) {
    if (zvksVlcInit_32s(tables.book[b], kEntryCounts[b], static_cast<ZvksVlcSpec_32s*>(specs[b])) != zvksStsOk) {
      return aaczencSpecFailed;
    }
  }
  return aaczencOk;
}
