// Per element and frame: the analyses of every channel (and of mid and side), the attack test, the
// window-sequence state machine and the joint-stereo choice.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "coder.h"
#include "zvks.h"

using namespace aaczenc;

namespace {

constexpr int kWantShort = 2;
constexpr int32_t kEntropyAttack = 5800;
constexpr int32_t kEntropyWithRise = 1900;
constexpr int32_t kRiseAttack = 25, kRiseWithEntropy = 10;
constexpr int32_t kBalanced = 8;
constexpr int32_t kMidSideEntropyQ4 = 11;  // mid/side when it needs less than 11/16 of left/right

int nextSequence(int current, int lastWish, int wish) {
  if (current == kLongStart || current == kEightShort) return lastWish == 0 && wish == 0 ? kLongStop : kEightShort;
  return wish == kWantShort ? kLongStart : kOnlyLong;
}

// mid = (l + r) >> 1 and side = (l - r) >> 1 of one frame, eight lanes at a time without widening: the halved
// sum is (l AND r) + ((l XOR r) >> 1) and the halved difference ((l XOR r) >> 1) - (NOT l AND r), both exact.
void midAndSide(const int16_t* l, const int16_t* r, int16_t* mid, int16_t* side) {
  using I16x8 = int16_t __attribute__((vector_size(16)));
  constexpr int kLanes = 8;
  for (int k = 0; k < kFrameLength; k += kLanes) {
    I16x8 a, b;
    std::memcpy(&a, l + k, sizeof a);
    std::memcpy(&b, r + k, sizeof b);
    const I16x8 half = (a ^ b) >> 1;
    const I16x8 m = (a & b) + half, d = half - (~a & b);
    std::memcpy(mid + k, &m, sizeof m);
    std::memcpy(side + k, &d, sizeof d);
  }
}

}  // namespace

extern "C" void aaczencAnalyzeChannel(AaczencPsyChannelState* ch, AaczencPsyContext* c, int32_t* sumOut,
                                      int32_t* exponentOut, int32_t* entropyOut, int channelInElement, int pass) {
  ch->allocationEntropy = ch->entropy;
  aaczencAnalyzeLongBlock(ch, c, sumOut, exponentOut, entropyOut, channelInElement, pass);
  int32_t energies[kShortWindows];
  aaczencAnalyzeShortBlocks(ch, c, energies, channelInElement, pass);
  int32_t lo = 0, hi = 0;
  zvksMinMax_32s(energies, kShortWindows, &lo, &hi);
  // Products in 64 bits: a loud block next to a silent one must not wrap.
  const bool attack = ch->entropy > kEntropyAttack || int64_t(hi) > int64_t(kRiseAttack) * lo ||
                      (int64_t(hi) > int64_t(kRiseWithEntropy) * lo && *entropyOut > kEntropyWithRise);
  ch->shortWish[pass] = attack ? kWantShort : 0;
}

extern "C" void aaczencAnalyzeElement(AaczencPsyChannelState* const* channels, AaczencPsyContext* c, int balanceLimit,
                                      int channelCount) {
  const int t = c->currentToggle;
  int32_t sum[2] = {}, exponent[2] = {}, entropy[2][2] = {};
  for (int i = 0; i < channelCount; ++i) {
    aaczencAnalyzeChannel(channels[i], c, &sum[i], &exponent[i], &entropy[0][i], i, 0);
  }
  int word = channels[0]->stereoWord[t];
  if (word == aaczencStereoMidSide || word == aaczencStereoJoint) {
    alignas(16) int16_t mid[kBlockLength], side[kBlockLength];
    for (int f = 0; f < 2; ++f)
      midAndSide(c->framePointers[f], c->framePointers[2 + f], mid + f * kFrameLength, side + f * kFrameLength);
    c->framePointers[0] = mid;
    c->framePointers[1] = mid + kFrameLength;
    c->framePointers[2] = side;
    c->framePointers[3] = side + kFrameLength;
    for (int i = 0; i < 2; ++i) aaczencAnalyzeChannel(channels[i], c, &sum[i], &exponent[i], &entropy[1][i], i, 1);
    for (int p = 0; p < 2; ++p) {
      if (channels[0]->shortWish[p] != channels[1]->shortWish[p]) {
        channels[0]->shortWish[p] = channels[1]->shortWish[p] = kWantShort;
      }
    }
    // Balance of the mid and side magnitude sums on a common exponent.
    int64_t s0 = sum[0], s1 = sum[1];
    if (exponent[0] > exponent[1]) s1 >>= std::min(exponent[0] - exponent[1], 31);
    if (exponent[1] > exponent[0]) s0 >>= std::min(exponent[1] - exponent[0], 31);
    const int64_t total = s0 + s1;
    const int32_t ratio = total > 0 ? int32_t(s0 * 16 / total) : kBalanced;
    const int32_t deviation = std::abs(ratio - kBalanced);
    if (word == aaczencStereoJoint) {
      const int64_t lr = (int64_t(entropy[0][0]) + entropy[0][1]) * kMidSideEntropyQ4 >> 4;
      word = int64_t(entropy[1][0]) + entropy[1][1] < lr || deviation > balanceLimit ? aaczencStereoMidSide
                                                                                     : aaczencStereoLeftRight;
      channels[0]->stereoWord[t] = word;
    }
    channels[0]->balanceRatio[t] = ratio;
  }
  const int q = word == aaczencStereoMidSide ? 1 : 0;
  for (int i = 0; i < channelCount; ++i) {
    AaczencPsyChannelState* ch = channels[i];
    const int wish = ch->shortWish[q];
    ch->windowSequence = nextSequence(ch->windowSequence, ch->lastShortWish, wish);
    ch->lastShortWish = wish;
    ch->entropy = entropy[q][i];
  }
}
