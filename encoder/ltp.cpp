// Long-term prediction, the decoder's side: the reconstruction of every channel, which becomes the history that
// the next frames are predicted from.
#include <algorithm>
#include <cstring>

#include "coder.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

// Rebuilds each channel's time signal from its quantised spectrum and rolls it into the 16-bit
// history. All channels are dequantised first, since undoing mid/side needs the pair; each then
// goes alone through prediction or ungrouping, the inverse filterbank and the history update. The
// overlap buffers carry over between calls, so calls must follow frame order.
constexpr int kHistoryScale = 7;  // reconstructed samples back to 16 bits
constexpr int kGlobalOffset = 100;
constexpr int kLongDequantShift = -2, kShortDequantShift = -5;

}  // namespace

extern "C" void aaczencUpdateLtpHistory(int16_t* const* histories, int32_t* const* overlaps,
                                        int32_t* const* predictions, const AaczencElementCoding* element,
                                        const int32_t* shortBandEnds, const int32_t* previousShapes, int channelCount) {
  alignas(16) int32_t spectrum[2][kFrameLength];
  for (int j = 0; j < channelCount; ++j) {
    const AaczencChannelStream* s = element->channelStreams[j];
    std::memset(spectrum[j], 0, sizeof spectrum[j]);
    // A channel without coded lines keeps its zeros and still runs through synthesis below, so its
    // overlap and history advance with the frame.
    if (s->lineCount <= 0) continue;
    if (s->windowSequence != kEightShort) {
      zvksDequantBand_16s32s(s->quantSpectrum, spectrum[j], s->scalefactor, s->bandOffsets, kGlobalOffset, s->maxSfb, 1,
                             kLongDequantShift);
      continue;
    }
    for (int g = 0; g < s->windowGroupCount; ++g) {
      zvksDequantBand_16s32s(s->quantSpectrum, spectrum[j], s->scalefactor + g * s->maxSfb,
                             s->bandOffsets + g * s->maxSfb, kGlobalOffset, s->maxSfb, 1, kShortDequantShift);
    }
  }
  if (element->msMaskPresent == 2 && channelCount == 2) {
    for (int k = 0; k < element->channelStreams[0]->lineCount; ++k) {
      const int32_t m = spectrum[0][k], side = spectrum[1][k];
      // Unsigned arithmetic lets a sum beyond 32 bits wrap instead of being undefined.
      spectrum[0][k] = int32_t(uint32_t(m) + uint32_t(side));
      spectrum[1][k] = int32_t(uint32_t(m) - uint32_t(side));
    }
  }
  for (int j = 0; j < channelCount; ++j) {
    const AaczencChannelStream* s = element->channelStreams[j];
    alignas(16) int32_t windows[kFrameLength];
    int32_t* samples = spectrum[j];
    if (s->windowSequence != kEightShort) {
      // The prediction is added after mid/side is undone, so it must hold the channel's own lines
      // at the dequantiser's scale.
      if (s->predictorDataPresent) zvksAddInplace_32s_Sfs(predictions[j], spectrum[j], s->lineCount, 0);
      std::fill(spectrum[j] + s->lineCount, spectrum[j] + kFrameLength, 0);
    } else {
      // Back from the grouped order into eight windows of 128.
      std::memset(windows, 0, sizeof windows);
      int from = 0, window = 0;
      for (int g = 0; g < s->windowGroupCount; ++g) {
        for (int b = 0; b < s->maxSfb; ++b) {
          const int32_t start = shortBandEnds[b], width = shortBandEnds[b + 1] - start;
          for (int w = 0; w < s->windowGroupLength[g]; ++w) {
            std::memcpy(windows + (window + w) * kShortLength + start, spectrum[j] + from,
                        sizeof(int32_t) * size_t(width));
            from += width;
          }
        }
        window += s->windowGroupLength[g];
      }
      samples = windows;
    }
    zvksFilterbankSynthesis_32s(samples, overlaps[j], s->windowSequence, s->windowShape, previousShapes[j],
                                kFrameLength);
    int16_t* h = histories[j];
    // The history holds two finished frames, then the unfinished overlap half. That last part is
    // not moved down: this frame's finished samples replace it.
    std::memmove(h, h + kFrameLength, sizeof(int16_t) * kFrameLength);
    zvksConvert_32s16s_Sfs(samples, h + kFrameLength, kFrameLength, kHistoryScale);
    zvksConvert_32s16s_Sfs(overlaps[j], h + 2 * kFrameLength, kFrameLength, kHistoryScale);
  }
}
