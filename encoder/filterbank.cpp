// The windowed MDCT of one channel: windowing by sequence and shapes, a scale from the block's level, and the
// 16-bit MDCT of the primitives.
#include <algorithm>
#include <cstring>

#include "coder.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

// Turns 2048 time samples of one channel, an older and a newer half, into 1024 MDCT lines and the
// power-of-two scale that goes with them. A set-up call lays out two transform specs and a shared
// work area in the caller's buffer and records them in a context. Each later call shapes a copy of
// the samples for the window sequence, measures its level and hands the resulting scale to the
// transform. The context points into that buffer, so the buffer must outlive it.
constexpr int kLongN = kBlockLength;
constexpr int kShortN = 2 * kShortLength;
constexpr int kWindowScale = 15;        // Q15 windows
constexpr int kFlatStart = 1024;        // LONG_START keeps the input from here ...
constexpr int kShortSlopeStart = 1472;  // ... to here, then the short window's falling half
constexpr int kZeroTail = 1600;
// Eight blocks of 256 samples start 128 apart from here, so the last one ends at 448 + 7 x 128 +
// 256 = 1600, which is kZeroTail.
constexpr int kFirstShortBlock = 448;

struct Windows {
  const int16_t* longW;
  const int16_t* shortW;
};

// Shape 1 selects the KBD pair and every other value the sine pair. The tables hold whole windows,
// so the falling half starts at half the length.
Windows windowsOf(const AaczencFilterbankContext* c, int shape) {
  return shape == 1 ? Windows{c->kbdLong, c->kbdShort} : Windows{c->sineLong, c->sineShort};
}

void window(const int16_t* x, const int16_t* w, int16_t* y, int n) { zvksMul_16s_Sfs(x, w, y, n, kWindowScale); }

// The MDCT scale that brings a block's absolute sum into 16384..32767; 1 for silence.
int32_t levelScale(const int16_t* y, int n) {
  alignas(16) int16_t magnitudes[kLongN];
  zvksAbs_16s(y, magnitudes, n);
  int32_t sum = 0;
  zvksSum_16s32s_Sfs(magnitudes, n, &sum, 0);
  int32_t scale = 1;
  // Zero has to skip the loops, since doubling it never reaches 16384. A sum of 100000 is halved
  // twice to 25000 and gives 3; a sum of 5000 is doubled twice to 20000 and gives -1.
  if (sum != 0) {
    while (sum > 32767) sum >>= 1, ++scale;
    while (sum < 16384) sum *= 2, --scale;
  }
  return scale;
}

}  // namespace

extern "C" AaczencStatus aaczencInitFilterbank(AaczencFilterbankContext* context, uint8_t* buffer, uint32_t* sizeOut) {
  int specLong, initLong, workLong, specShort, initShort, workShort;
  if (zvksMdctGetSize_16s(kLongN, &specLong, &initLong, &workLong) != zvksStsOk ||
      zvksMdctGetSize_16s(kShortN, &specShort, &initShort, &workShort) != zvksStsOk) {
    return aaczencSpecFailed;
  }
  // The two transforms never run at once, so one work area of the larger size serves both; the
  // set-up scratch is shared the same way.
  const int work = std::max(workLong, workShort);
  *sizeOut = uint32_t(specLong + specShort + work + std::max(initLong, initShort));
  // A null context asks for the size only, which is already stored by now.
  if (!context) return aaczencOk;

  std::memset(context, 0, sizeof(*context));
  uint8_t* shortSpec = buffer + specLong;
  uint8_t* workBuffer = shortSpec + specShort;
  uint8_t* init = workBuffer + work;
  if (zvksMdctInit_16s(reinterpret_cast<ZvksMdctSpec_16s**>(&context->mdctLong), kLongN, buffer, init) != zvksStsOk ||
      zvksMdctInit_16s(reinterpret_cast<ZvksMdctSpec_16s**>(&context->mdctShort), kShortN, shortSpec, init) !=
          zvksStsOk) {
    return aaczencSpecFailed;
  }
  context->mdctWork = workBuffer;
  const WindowTables& t = windowTables();
  context->kbdLong = t.kbdLong;
  context->kbdShort = t.kbdShort;
  context->sineLong = t.sineLong;
  context->sineShort = t.sineShort;
  return aaczencOk;
}

extern "C" void aaczencApplyFilterbank(const AaczencFilterbankContext* context, const int16_t* older,
                                       const int16_t* newer, int windowSequence, int windowShape,
                                       int previousWindowShape, int16_t* out, int32_t* scaleOut) {
  const Windows now = windowsOf(context, windowShape);
  const Windows before = windowsOf(context, previousWindowShape);
  alignas(16) int16_t x[kLongN];
  alignas(16) int16_t y[kLongN];
  std::memcpy(x, older, sizeof(int16_t) * kFrameLength);
  std::memcpy(x + kFrameLength, newer, sizeof(int16_t) * kFrameLength);
  auto* mdctLong = static_cast<const ZvksMdctSpec_16s*>(context->mdctLong);
  auto* mdctShort = static_cast<const ZvksMdctSpec_16s*>(context->mdctShort);
  // Calls on one context share this scratch, so they must not run concurrently.
  auto* work = static_cast<uint8_t*>(context->mdctWork);

  if (windowSequence == kEightShort) {
    for (int k = 0; k < kShortWindows; ++k) {
      int16_t* block = y + kShortN * k;
      const int16_t* src = x + kFirstShortBlock + kShortLength * k;
      // Only the first block overlaps the previous frame, so only its rising half takes the
      // previous shape.
      window(src, (k == 0 ? before : now).shortW, block, kShortLength);
      window(src + kShortLength, now.shortW + kShortLength, block + kShortLength, kShortLength);
    }
    // All eight blocks share one scale, the largest any of them needs; -100 lies below every value
    // levelScale can return.
    int32_t scale = -100;
    for (int k = 0; k < kShortWindows; ++k) scale = std::max(scale, levelScale(y + kShortN * k, kShortN));
    for (int k = 0; k < kShortWindows; ++k) {
      zvksMdctFwd_16s_Sfs(y + kShortN * k, out + kShortLength * k, mdctShort, scale, work);
    }
    *scaleOut = scale;
    return;
  }

  // LONG_STOP rises late: zeros to 448, a short slope to 576, then samples unchanged up to 1024.
  if (windowSequence == kLongStop) {
    std::memset(y, 0, sizeof(int16_t) * kFirstShortBlock);
    window(x + kFirstShortBlock, before.shortW, y + kFirstShortBlock, kShortLength);
    std::memcpy(y + kFirstShortBlock + kShortLength, x + kFirstShortBlock + kShortLength,
                sizeof(int16_t) * (kFrameLength - kFirstShortBlock - kShortLength));
  } else {
    window(x, before.longW, y, kFrameLength);
  }
  if (windowSequence == kLongStart) {
    std::memcpy(y + kFlatStart, x + kFlatStart, sizeof(int16_t) * (kShortSlopeStart - kFlatStart));
    window(x + kShortSlopeStart, now.shortW + kShortLength, y + kShortSlopeStart, kShortLength);
    std::memset(y + kZeroTail, 0, sizeof(int16_t) * (kLongN - kZeroTail));
  } else {
    window(x + kFrameLength, now.longW + kFrameLength, y + kFrameLength, kFrameLength);
  }
  const int32_t scale = levelScale(y, kLongN);
  zvksMdctFwd_16s_Sfs(y, out, mdctLong, scale, work);
  *scaleOut = scale;
}
