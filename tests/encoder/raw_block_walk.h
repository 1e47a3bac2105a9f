// raw_block_walk.h: a walk of one raw data block by the stream syntax, element by element down to the last codeword,
// that finds the bits of each channel the ADTS CRC protects from the stream alone.
//
// The CRC protects, for each channel in element order: a single channel or low-frequency element from its
// element_instance_tag, at most 192 bits, topped up with zero bits to 192; a channel pair from its
// element_instance_tag over both channels, at most 192 bits, topped up to 192, and from the start of its second
// individual_channel_stream, at most 128 bits, topped up to 128.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "aac_codebooks.h"

namespace aaczenc_test {

struct ProtectedRange {
  size_t firstBit;  // counted from the block's first bit
  size_t bits;      // bits taken from the stream
  size_t room;      // bits with the zero fill
  bool operator==(const ProtectedRange&) const = default;
};

struct BlockWalk {
  std::string fault;  // empty when the block parses to ID_END
  std::vector<ProtectedRange> ranges;
  size_t endBit = 0;  // the bit behind ID_END
  int shortWindowChannels = 0;
  int predictedChannels = 0;     // channels with ltp_data
  int predictedLfeChannels = 0;  // of them, low-frequency elements
};

namespace walk_detail {

struct SyntaxFault {
  std::string what;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t bytes) : data_(data), bits_(bytes * 8) {}
  uint32_t read(int n) {
    if (pos_ + size_t(n) > bits_) throw SyntaxFault{"read past the end of the block at bit " + std::to_string(pos_)};
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++pos_) v = (v << 1) | ((data_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1u);
    return v;
  }
  void skip(int n) {
    for (int i = 0; i < n; ++i) read(1);
  }
  size_t position() const { return pos_; }

 private:
  const uint8_t* data_;
  size_t bits_;
  size_t pos_ = 0;
};

// A prefix code from its codewords in index order.
class Codebook {
 public:
  explicit Codebook(const char* codewords) {
    int index = 0;
    for (const char* c = codewords; *c != '\0';) {
      if (*c == ' ') {
        ++c;
        continue;
      }
      int length = 0;
      uint32_t code = 0;
      for (; *c == '0' || *c == '1'; ++c, ++length) code = (code << 1) | uint32_t(*c - '0');
      codes_[{length, code}] = index++;
      longest_ = std::max(longest_, length);
    }
  }
  int read(Reader& r) const {
    uint32_t code = 0;
    for (int length = 1; length <= longest_; ++length) {
      code = (code << 1) | r.read(1);
      const auto found = codes_.find({length, code});
      if (found != codes_.end()) return found->second;
    }
    throw SyntaxFault{"no codeword at bit " + std::to_string(r.position())};
  }

 private:
  std::map<std::pair<int, uint32_t>, int> codes_;
  int longest_ = 0;
};

constexpr int kIdSce = 0, kIdCpe = 1, kIdLfe = 3, kIdEnd = 7;
// The bits the CRC protects from an element's tag, and from a pair's second channel stream.
constexpr size_t kElementProtectedBits = 192, kSecondChannelProtectedBits = 128;
constexpr uint32_t kEightShortSequence = 2;
constexpr int kMaxLtpLongSfb = 40;
constexpr int kEscape = 16;

// Spectrum books 1 to 11: values per codeword, largest absolute value, and whether the codeword carries the signs.
struct BookShape {
  int values, largest;
  bool signedValues;
};
constexpr BookShape kShapes[12] = {{0, 0, false}, {4, 1, true},   {4, 1, true},   {4, 2, false},
                                   {4, 2, false}, {2, 4, true},   {2, 4, true},   {2, 7, false},
                                   {2, 7, false}, {2, 12, false}, {2, 12, false}, {2, 16, false}};

struct Books {
  Codebook scalefactor{kScalefactorCodewords};
  std::vector<Codebook> spectrum;
  Books() {
    for (const char* book : kSpectrumCodewords) spectrum.emplace_back(book);
  }
};

inline const Books& books() {
  static const Books b;
  return b;
}

struct IcsInfo {
  int maxSfb = 0;
  std::vector<int> groupLengths;  // windows per group
  bool shortWindows = false;
};

struct Section {
  int book, firstBand, endBand;
};

class Walker {
 public:
  Walker(const uint8_t* raw, size_t bytes, const BandOffsets& offsets, bool ltp, BlockWalk* out)
      : r_(raw, bytes), offsets_(offsets), ltp_(ltp), out_(out) {}

  void block() {
    for (;;) {
      const int element = int(r_.read(3));
      if (element == kIdEnd) break;
      const size_t tag = r_.position();
      r_.read(4);  // element_instance_tag
      if (element == kIdSce || element == kIdLfe) {
        const int predictedBefore = out_->predictedChannels;
        channelStream(nullptr);
        if (element == kIdLfe) out_->predictedLfeChannels += out_->predictedChannels - predictedBefore;
        out_->ranges.push_back({tag, std::min(r_.position() - tag, kElementProtectedBits), kElementProtectedBits});
      } else if (element == kIdCpe) {
        channelPair(tag);
      } else {
        throw SyntaxFault{"element " + std::to_string(element)};
      }
    }
    out_->endBit = r_.position();
  }

 private:
  void channelPair(size_t tag) {
    IcsInfo shared;
    const bool commonWindow = r_.read(1) != 0;
    if (commonWindow) {
      shared = icsInfo(true);
      const uint32_t mask = r_.read(2);
      if (mask == 1) {
        r_.skip(int(shared.groupLengths.size()) * shared.maxSfb);  // ms_used
      } else if (mask == 3) {
        throw SyntaxFault{"reserved ms_mask_present"};
      }
    }
    channelStream(commonWindow ? &shared : nullptr);
    const size_t second = r_.position();
    channelStream(commonWindow ? &shared : nullptr);
    out_->ranges.push_back({tag, std::min(r_.position() - tag, kElementProtectedBits), kElementProtectedBits});
    out_->ranges.push_back(
        {second, std::min(r_.position() - second, kSecondChannelProtectedBits), kSecondChannelProtectedBits});
  }

  void ltpData(int maxSfb) {
    r_.read(11);                                // ltp_lag
    r_.read(3);                                 // ltp_coef
    r_.skip(std::min(maxSfb, kMaxLtpLongSfb));  // ltp_long_used
    ++out_->predictedChannels;
  }

  IcsInfo icsInfo(bool commonWindow) {
    IcsInfo info;
    if (r_.read(1) != 0) throw SyntaxFault{"ics_reserved_bit set"};
    const uint32_t windowSequence = r_.read(2);
    r_.read(1);  // window_shape
    if (windowSequence == kEightShortSequence) {
      info.shortWindows = true;
      info.maxSfb = int(r_.read(4));
      info.groupLengths = {1};
      for (int w = 0; w < 7; ++w) {
        if (r_.read(1) != 0) {
          ++info.groupLengths.back();
        } else {
          info.groupLengths.push_back(1);
        }
      }
      if (info.maxSfb > offsets_.shortWindow.bands) throw SyntaxFault{"max_sfb " + std::to_string(info.maxSfb)};
      return info;
    }
    info.maxSfb = int(r_.read(6));
    info.groupLengths = {1};
    if (info.maxSfb > offsets_.longWindow.bands) throw SyntaxFault{"max_sfb " + std::to_string(info.maxSfb)};
    if (r_.read(1) != 0) {  // predictor_data_present
      if (!ltp_) throw SyntaxFault{"prediction in a stream without LTP"};
      for (int channel = 0; channel < (commonWindow ? 2 : 1); ++channel) {
        if (r_.read(1) != 0) ltpData(info.maxSfb);  // ltp_data_present
      }
    }
    return info;
  }

  std::vector<std::vector<Section>> sectionData(const IcsInfo& info) {
    const int lengthBits = info.shortWindows ? 3 : 5;
    const uint32_t escape = info.shortWindows ? 7 : 31;
    std::vector<std::vector<Section>> groups;
    for (size_t g = 0; g < info.groupLengths.size(); ++g) {
      std::vector<Section> sections;
      int band = 0;
      while (band < info.maxSfb) {
        const int book = int(r_.read(4));
        int length = 0;
        uint32_t step = 0;
        do {
          step = r_.read(lengthBits);
          length += int(step);
        } while (step == escape);
        if (book > 11) throw SyntaxFault{"codebook " + std::to_string(book)};
        sections.push_back({book, band, band + length});
        band += length;
      }
      if (band != info.maxSfb) throw SyntaxFault{"sections cover " + std::to_string(band) + " bands"};
      groups.push_back(sections);
    }
    return groups;
  }

  void scaleFactorData(const std::vector<std::vector<Section>>& groups) {
    for (const auto& sections : groups) {
      for (const Section& s : sections) {
        if (s.book == 0) continue;
        for (int band = s.firstBand; band < s.endBand; ++band) books().scalefactor.read(r_);
      }
    }
  }

  void spectralData(const IcsInfo& info, const std::vector<std::vector<Section>>& groups) {
    const int* edges = info.shortWindows ? offsets_.shortWindow.edges : offsets_.longWindow.edges;
    for (size_t g = 0; g < groups.size(); ++g) {
      for (const Section& s : groups[g]) {
        if (s.book == 0) continue;
        const BookShape shape = kShapes[s.book];
        const int base = shape.signedValues ? 2 * shape.largest + 1 : shape.largest + 1;
        const int lines = (edges[s.endBand] - edges[s.firstBand]) * info.groupLengths[g];
        for (int k = 0; k < lines / shape.values; ++k) {
          int index = books().spectrum[size_t(s.book)].read(r_);
          int values[4] = {};
          for (int v = shape.values - 1; v >= 0; --v, index /= base) values[v] = index % base;
          if (shape.signedValues) continue;
          for (int v = 0; v < shape.values; ++v) {
            if (values[v] != 0) r_.read(1);  // sign
          }
          for (int v = 0; v < shape.values; ++v) {
            if (s.book != 11 || values[v] != kEscape) continue;
            int prefix = 0;
            while (r_.read(1) != 0) ++prefix;
            r_.skip(prefix + 4);
          }
        }
      }
    }
  }

  // individual_channel_stream; `shared` is the common window's ics_info of a channel pair.
  void channelStream(const IcsInfo* shared) {
    r_.read(8);  // global_gain
    const IcsInfo info = shared ? *shared : icsInfo(false);
    const auto groups = sectionData(info);
    scaleFactorData(groups);
    if (r_.read(1) != 0 || r_.read(1) != 0 || r_.read(1) != 0) throw SyntaxFault{"pulse, TNS or gain control data"};
    spectralData(info, groups);
    if (info.shortWindows) ++out_->shortWindowChannels;
  }

  Reader r_;
  const BandOffsets& offsets_;
  bool ltp_;
  BlockWalk* out_;
};

}  // namespace walk_detail

// Walks the raw data block of `bytes` bytes at `raw`, of a stream at `sampleRate` Hz, with or without LTP.
inline BlockWalk walkRawDataBlock(const uint8_t* raw, size_t bytes, int sampleRate, bool ltp) {
  BlockWalk walk;
  const BandOffsets* offsets = nullptr;
  for (const BandOffsets& o : kBandOffsets) {
    if (o.sampleRate == sampleRate) offsets = &o;
  }
  if (offsets == nullptr) {
    walk.fault = "no bands at " + std::to_string(sampleRate) + " Hz";
    return walk;
  }
  try {
    walk_detail::Walker(raw, bytes, *offsets, ltp, &walk).block();
    if ((walk.endBit + 7) / 8 != bytes) {
      walk.fault =
          "ID_END ends the block at byte " + std::to_string((walk.endBit + 7) / 8) + " of " + std::to_string(bytes);
    }
  } catch (const walk_detail::SyntaxFault& f) {
    walk.fault = f.what;
  }
  return walk;
}

}  // namespace aaczenc_test
