// aaczencInit: validation, the size of the state block, and its layout with every derived value.
#include <algorithm>

#include "coder.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

// Sizes and builds the encoder's state inside one block of memory supplied by the caller. Without
// a block it only adds up the bytes needed; with one it zeroes the plain part, carves it into
// per-channel areas and lets each module build its tables in the space behind them, in a fixed
// order. Sample rate, channel count and bit rate then give the band limits, the element types and
// the bit budget of each element. The state holds pointers into its own block, so the block must
// not be moved or copied afterwards.
constexpr uint32_t kFixedPartWithSlack = kFixedPartBytes + kFixedPartSlack;  // 17120
constexpr uint32_t kElementInfoBytes = 32;
constexpr uint32_t kCrcRangeBytes = 32;
constexpr uint32_t kRingSlotBytes = kFrameLength * sizeof(int16_t);
constexpr uint32_t kPerChannelBytes = kElementInfoBytes + kCrcRangeBytes + kChannelAreaRoom + 3 * kRingSlotBytes;
constexpr uint32_t kLtpOverlapBytes = kFrameLength * sizeof(int32_t);
constexpr uint32_t kLtpHistoryBytes = 3 * kFrameLength * sizeof(int16_t);
constexpr int kLfeLowestBits = 300;
constexpr int32_t kEndIdBits = 3;
constexpr int32_t kFifteenKiloHertzLong = 30720000;  // 15000 Hz x 2048
constexpr int32_t kFifteenKiloHertzShort = 3840000;  // 15000 Hz x 256
constexpr int32_t kLfeCutoffHz = 600;

static_assert(sizeof(AaczencCrcRange) <= kCrcRangeBytes);
static_assert(6 * sizeof(void*) <= 48, "the pointer block holds six pointers a channel");

// Rounds up to a multiple of 32 so that the areas behind it keep their alignment: one channel
// takes 64 bytes, two take 96 and three take 160.
uint32_t pointerBlockBytes(int channels) { return (48u * uint32_t(channels) + 31u) & ~31u; }

int findRate(int32_t sampleRate) {
  for (int i = 0; i < kSampleRateCount; ++i) {
    if (kSampleRateTable[i].rate == sampleRate) return i;
  }
  return -1;
}

// The smallest band whose start lies above line x, or the band count.
int32_t firstBandAbove(const int32_t* offsets, int32_t bands, int32_t x) {
  // The result serves as an exclusive band limit that still covers line x: with starts 0, 4, 8, 12
  // and x = 9 it is 3. If no start is above x, callers index the offsets with the band count
  // itself, so a table needs one entry more than it has bands.
  for (int32_t i = 0; i < bands; ++i) {
    if (offsets[i] > x) return i;
  }
  return bands;
}

// Fields indexed by window sequence keep the eight-short value at index 2; the three long
// sequences share one value.
void setLong(int32_t* field, int32_t value) { field[0] = field[1] = field[3] = value; }

// Encoder bandwidth in Hz from the bit rate of one channel: 4 r^(3/4).
int32_t bandwidthHz(int32_t perChannel) {
  int k = 0;
  while (perChannel >= 32768) perChannel >>= 1, ++k;
  // The power function takes 16-bit input, so the rate is halved until it fits and k restores the
  // factor. 64000 becomes 32000 with k = 1, for a bandwidth near 16.1 kHz.
  const int16_t halved = int16_t(perChannel);
  uint16_t q = 0;
  zvksQuantPow34_16s16u(&halved, k, &q, 0, 1);
  return 4 * int32_t(q);
}

void setBandLimits(AaczencState* s, const SampleRateEntry& row, int32_t bw) {
  const int32_t rate = row.rate;
  const int32_t longMax = firstBandAbove(row.longOffsets, row.longBandCount, bw * 2048 / rate);
  const int32_t shortMax = firstBandAbove(row.shortOffsets, row.shortBandCount, bw * 256 / rate);
  setLong(s->maxBand, longMax);
  setLong(s->coefficientLimit, row.longOffsets[longMax]);
  s->maxBand[2] = shortMax;
  // Counts lines over all eight windows, whereas maxBand[2] counts the bands of one window.
  s->coefficientLimit[2] = row.shortOffsets[shortMax] * kShortWindows;

  setLong(s->bandLimit,
          std::min(longMax, firstBandAbove(row.longOffsets, row.longBandCount, kFifteenKiloHertzLong / rate)));
  s->bandLimit[2] =
      std::min(shortMax, firstBandAbove(row.shortOffsets, row.shortBandCount, kFifteenKiloHertzShort / rate));

  if (bw <= kLfeCutoffHz) {
    std::copy_n(s->maxBand, 4, s->lfeMaxBand);
    std::copy_n(s->coefficientLimit, 4, s->lfeCoefficientLimit);
  } else {
    const int32_t lfeLong = firstBandAbove(row.longOffsets, row.longBandCount, kLfeCutoffHz * 2048 / rate);
    const int32_t lfeShort = firstBandAbove(row.shortOffsets, row.shortBandCount, kLfeCutoffHz * 256 / rate);
    setLong(s->lfeMaxBand, lfeLong);
    setLong(s->lfeCoefficientLimit, row.longOffsets[lfeLong]);
    s->lfeMaxBand[2] = lfeShort;
    s->lfeCoefficientLimit[2] = row.shortOffsets[lfeShort] * kShortWindows;
  }
  for (int w = 0; w < 4; ++w) s->lfeBandLimit[w] = std::min(s->bandLimit[w], s->lfeMaxBand[w]);
}

bool hasLfe(int channels) { return channels > 4 && channels % 2 == 0; }

// SCE first (except for two channels), an LFE last when the count is even and above four, pairs between them, and
// a single channel again when one is left over.
void mapElements(AaczencState* s) {
  const int n = s->channels;
  int c = 0;
  if (n != 2) s->elementInfo[c++].elementType = kSce;
  // Six channels become a single, two pairs and an LFE; four become a single, a pair and a single.
  // Both entries of a pair are marked kCpe, and the frame loop steps over the second.
  const int end = hasLfe(n) ? n - 1 : n;
  while (c < end) {
    if (c + 1 < end) {
      s->elementInfo[c++].elementType = kCpe;
      s->elementInfo[c++].elementType = kCpe;
    } else {
      s->elementInfo[c++].elementType = kSce;
    }
  }
  if (hasLfe(n)) s->elementInfo[c].elementType = kLfe;
}

// Needs the element types from mapElements. Tags, average bits and reservoirs are kept only in an
// element's first entry, while window shape and rate control state are set for each channel.
void shareBudget(AaczencState* s, int32_t frameBits) {
  const int n = s->channels;
  int32_t left = n;
  int32_t lfeBits = 0;
  if (hasLfe(n)) {
    // An LFE weighs one fifth of a full channel.
    lfeBits = std::clamp(frameBits / (5 * n - 4), kLfeLowestBits, kChannelBitCap);
    frameBits -= lfeBits;
    left -= 1;
  }
  // Tags count separately for each element type, so a pair and a single may both have tag 0.
  int tags[4] = {};
  for (int c = 0; c < n;) {
    AaczencElementInfo& first = s->elementInfo[c];
    const int width = first.elementType == kCpe ? 2 : 1;
    for (int j = 0; j < width; ++j) {
      s->elementInfo[c + j].previousWindowShape = 1;
      s->elementInfo[c + j].rateStep = 2;
      s->elementInfo[c + j].rateGain = 0;
    }
    first.instanceTag = tags[first.elementType]++;
    first.reservoirFill = 0;
    if (first.elementType == kLfe) {
      first.averageBits = lfeBits;
      first.reservoirMax = kChannelBitCap;
    } else {
      // Each element takes its share of what is left, so rounding remainders move on and the last
      // one takes the rest. With 7875 bits for five channels, a single gets 1575 and the two pairs
      // 3150 each.
      first.averageBits = width * frameBits / left;
      first.reservoirMax = width * kChannelBitCap;
      frameBits -= first.averageBits;
      left -= width;
    }
    c += width;
  }
}

struct Sizes {
  uint32_t codeTables = 0, filterbank = 0, psy = 0;
  int ltpSpec = 0, ltpInit = 0, ltpWork = 0;
};

AaczencStatus ltpSizes(Sizes* z) { return ltpFftSizes(&z->ltpSpec, &z->ltpInit, &z->ltpWork); }

// Must match the areas laid out by carveAreas: an area added there has to be counted here too, or
// the module tables would run past the reported size.
uint32_t plainBytes(int channels, bool ltp) {
  return kFixedPartWithSlack + kPerChannelBytes * uint32_t(channels) + pointerBlockBytes(channels) +
         (ltp ? (kLtpOverlapBytes + kLtpHistoryBytes) * uint32_t(channels) : 0u);
}

uint32_t totalBytes(int channels, bool ltp, const Sizes& z) {
  return plainBytes(channels, ltp) + z.codeTables + z.filterbank + z.psy +
         (ltp ? uint32_t(z.ltpSpec + z.ltpInit + z.ltpWork) : 0u);
}

// Each initialiser reports its size without building anything when its first argument is null.
AaczencStatus querySizes(int rateIndex, int psyBandFlag, bool ltp, Sizes* z) {
  if (AaczencStatus st = aaczencInitHuffman(nullptr, &z->codeTables); st != aaczencOk) return st;
  if (AaczencStatus st = aaczencInitFilterbank(nullptr, nullptr, &z->filterbank); st != aaczencOk) return st;
  if (AaczencStatus st = aaczencInitPsychoacoustic(nullptr, nullptr, rateIndex, psyBandFlag, &z->psy);
      st != aaczencOk) {
    return st;
  }
  if (ltp) return ltpSizes(z);
  return aaczencOk;
}

// Carves the per-channel areas behind the fixed part and points the state at them.
uint8_t* carveAreas(AaczencState* s, bool ltp) {
  // The channel count must already be stored in the state, because every offset below depends on
  // it.
  const int n = s->channels;
  uint8_t* at = reinterpret_cast<uint8_t*>(s) + kFixedPartBytes;
  s->elementInfo = reinterpret_cast<AaczencElementInfo*>(at);
  at += kElementInfoBytes * uint32_t(n);
  s->crcRanges = reinterpret_cast<AaczencCrcRange*>(at);
  at += kCrcRangeBytes * uint32_t(n);
  auto** pointers = reinterpret_cast<void**>(at);
  s->ltpOverlap = reinterpret_cast<int32_t**>(pointers);
  // Three consecutive entries a channel, one for each ring slot, which is why the history pointers
  // start at 4n.
  s->ringFrames = reinterpret_cast<int16_t**>(pointers + n);
  s->ltpHistory = reinterpret_cast<int16_t**>(pointers + 4 * n);
  s->currentFrames = reinterpret_cast<int16_t**>(pointers + 5 * n);
  at += pointerBlockBytes(n);
  s->channelAreas = at;
  at += kChannelAreaRoom * uint32_t(n);
  for (int c = 0; c < n; ++c) {
    s->ltpOverlap[c] = ltp ? reinterpret_cast<int32_t*>(at + kLtpOverlapBytes * uint32_t(c)) : nullptr;
    s->ltpHistory[c] =
        ltp ? reinterpret_cast<int16_t*>(at + kLtpOverlapBytes * uint32_t(n) + kLtpHistoryBytes * uint32_t(c))
            : nullptr;
  }
  if (ltp) at += (kLtpOverlapBytes + kLtpHistoryBytes) * uint32_t(n);
  for (int i = 0; i < 3 * n; ++i) s->ringFrames[i] = reinterpret_cast<int16_t*>(at + kRingSlotBytes * uint32_t(i));
  return at + 3 * kRingSlotBytes * uint32_t(n);
}

void buildShortBandEnds(AaczencState* s, const SampleRateEntry& row) {
  s->shortBandEnds[0] = 0;
  for (int w = 0; w < kShortWindows; ++w) {
    for (int b = 0; b < row.shortBandCount; ++b) {
      s->shortBandEnds[1 + w * row.shortBandCount + b] = w * kShortLength + row.shortOffsets[b + 1];
    }
  }
}

}  // namespace

// Called first with a null state to learn the size, then with a block of at least that size. The
// bit rate is checked only in the second call. A failure while building leaves the block partly
// filled, so it must not be used for encoding.
extern "C" AaczencStatus aaczencInit(AaczencState* state, int32_t sampleRate, int32_t channels, int32_t bitRate,
                                     int32_t objectType, int32_t stereoMode, int32_t psyBandFlag,
                                     uint32_t* stateSizeOut) {
  if (!stateSizeOut) return aaczencNullPointer;
  if (channels < 1) return aaczencBadParameter;
  const int rateIndex = findRate(sampleRate);
  if (rateIndex < 0) return aaczencBadParameter;
  const bool ltp = objectType == aaczencObjectLtp;
  Sizes z;
  if (!state) {
    if (AaczencStatus st = querySizes(rateIndex, psyBandFlag, ltp, &z); st != aaczencOk) return st;
    *stateSizeOut = totalBytes(channels, ltp, z);
    return aaczencOk;
  }

  // Clears from the caller's pointer, slack included, before fixedPart picks the working address;
  // the module areas behind are left to their initialisers.
  zvksZero_8u(reinterpret_cast<uint8_t*>(state), int(plainBytes(channels, ltp)));
  AaczencState* s = fixedPart(state);
  const SampleRateEntry& row = kSampleRateTable[rateIndex];
  s->channels = channels;
  s->sampleRateIndex = rateIndex;
  s->sampleRate = sampleRate;
  s->bitRate = bitRate;
  uint8_t* specArea = carveAreas(s, ltp);
  s->ringIndex[0] = 0;
  s->ringIndex[1] = 1;
  s->ringIndex[2] = 2;
  buildShortBandEnds(s, row);
  s->bandOffsets[0] = s->bandOffsets[1] = s->bandOffsets[3] = row.longOffsets;
  s->bandOffsets[2] = s->shortBandEnds;
  // The first entry tells the code table initialiser where its area begins, as no separate buffer
  // is passed.
  s->codeTableSpecs[0] = specArea;
  if (AaczencStatus st = aaczencInitHuffman(s->codeTableSpecs, &z.codeTables); st != aaczencOk) return st;
  specArea += z.codeTables;
  if (bitRate <= 0) return aaczencBadParameter;

  mapElements(s);
  // bitRate x 1024 is formed in 64 bits: every positive 32-bit rate is legal, and the cap then applies.
  const int64_t perFrame = int64_t(bitRate) * kFrameLength / sampleRate;
  // Rounds down to whole bytes, then reserves ID_END. 128000 bit/s at 44100 Hz gives 2972 bits,
  // rounded to 2968, leaving 2965.
  const int32_t frameBits =
      int32_t(std::min<int64_t>(perFrame, int64_t(kChannelBitCap) * channels) & ~int64_t{7}) - kEndIdBits;
  // An even split that counts the LFE as a full channel; it steers bandwidth and stereo decisions,
  // not the budgets. At 64000 the transfer factor is (100 - 62) x 1638 >> 4 = 3890 and the balance
  // limit 3.
  const int32_t perChannel = bitRate / channels;
  // Clamped before the product, which a channel's rate above about 1.3 Gbit/s would overflow; the results are those of
  // clamping after it.
  s->msBitTransferFactor = (std::max(0, 100 - (perChannel >> 10)) * 1638) >> 4;
  s->balanceLimit = perChannel >> 14;
  setBandLimits(s, row, bandwidthHz(perChannel));

  if (AaczencStatus st = aaczencInitFilterbank(&s->filterbank, specArea, &z.filterbank); st != aaczencOk) return st;
  specArea += z.filterbank;
  if (AaczencStatus st = aaczencInitPsychoacoustic(&s->psy, specArea, rateIndex, psyBandFlag, &z.psy);
      st != aaczencOk) {
    return st;
  }
  specArea += z.psy;
  // The psychoacoustic side lists the ring from newest to oldest, the reverse of ringIndex; the
  // end of each frame renews it in the same order.
  s->psy.ringPosition[0] = s->ringIndex[2];
  s->psy.ringPosition[1] = s->ringIndex[1];
  s->psy.ringPosition[2] = s->ringIndex[0];
  for (int c = 0; c < channels; ++c) aaczencInitChannel(channelArea(s, c));
  shareBudget(s, frameBits);
  s->stereoMode = stereoMode;
  s->objectType = objectType;

  if (ltp) {
    // Building skips querySizes, so the FFT sizes have to be fetched here for the total below.
    if (AaczencStatus st = ltpSizes(&z); st != aaczencOk) return st;
    if (AaczencStatus st = buildLtpFft(s, specArea); st != aaczencOk) return st;
  }
  *stateSizeOut = totalBytes(channels, ltp, z);
  return aaczencOk;
}
