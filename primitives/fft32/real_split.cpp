// real_split.cpp: the forward real split step and the validating in-place scaling of this level.
#include <cstdint>

#include "common/checks.h"
#include "core/zero_copy_fill.h"
#include "fft/lanes.h"
#include "fft32/internal.h"
#include "fft32/levels.h"

namespace ZVKS_NS {
namespace {

using L4 = fft::Lanes<float, 4>;
using Io = fft::Io<float, 4>;

// Bins 4g + 1 .. 4g + 4 of a table group in natural lane order (the table holds them as 2, 1, 4, 3).
L4 groupTwiddles(const float* group) {
  return Io::swapPairs(kRealFft32f.splitPairs ? Io::interleaved(group) : Io::split(group));
}

// One step: the front elements k .. k + 3 and their partners n - k .. n - k - 3, all read before any is written;
// `combine` turns (a, b) into the new (Z[k], Z[n - k]).
template <typename Combine>
void splitStep(float* z, int64_t n, int64_t k, Combine combine) {
  float* front = z + 2 * k;
  float* back = z + 2 * (n - k - 3);
  const L4 a = Io::interleaved(front), b = Io::reverse(Io::interleaved(back));
  L4 newFront, newBack;
  combine(a, b, newFront, newBack);
  Io::storeInterleaved(front, newFront);
  Io::storeInterleaved(back, Io::reverse(newBack));
}

void splitDirect(float* z, int64_t n, const float* table) {
  for (int64_t k = 1; k <= n / 2; k += 4, table += 8) {
    const L4 w = groupTwiddles(table);  // (A, B) = (cos / 2, (1 - sin) / 2)
    splitStep(z, n, k, [&](const L4& a, const L4& b, L4& front, L4& back) {
      const simd::F32x4 d = a.re - b.re, s = a.im + b.im;
      const simd::F32x4 t = s * w.re + d * w.im, u = s * w.im - d * w.re;
      front = {b.re + t, u - b.im};
      back = {a.re - t, u - a.im};
    });
  }
}

void splitTwoLevel(float* z, int64_t n, const float* table) {
  constexpr int64_t kFineBins = 1024;
  const float* coarse = table + 2 * kFineBins;
  const simd::F32x4 half = simd::splatF32x4(0.5f);
  for (int64_t k = 1; k <= n / 2; k += 4) {
    const int64_t run = (k - 1) / kFineBins;
    const L4 f = groupTwiddles(table + 2 * ((k - 1) % kFineBins));
    const simd::F32x4 cRe = simd::splatF32x4(coarse[2 * run]), cIm = simd::splatF32x4(coarse[2 * run + 1]);
    const L4 g{cRe * f.re - cIm * f.im, cRe * f.im + cIm * f.re};
    splitStep(z, n, k, [&](const L4& a0, const L4& b0, L4& front, L4& back) {
      const L4 a{half * a0.re, half * a0.im}, b{half * b0.re, half * b0.im};
      const simd::F32x4 p = a.re + b.re, m = a.im - b.im, d = a.re - b.re, s = a.im + b.im;
      const simd::F32x4 t = s * g.re + d * g.im, u = s * g.im - d * g.re;
      front = {p + t, m + u};
      back = {p - t, u - m};
    });
  }
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksFftFwdRealSplit_32f)(float* data, int n, int /*flag*/, const float* twiddles) {
  // The table was laid out two-level from twice this many complex points.
  if (int64_t{2} * n >= (int64_t{1} << kRealFft32f.twoLevelSplitFromOrder))
    splitTwoLevel(data, n, twiddles);
  else
    splitDirect(data, n, twiddles);
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksMulCInplace_32f)(float factor, float* data, int n) {
  if (data == nullptr) return zvksStsNullPointerErr;
  if (n < 1) return zvksStsLengthErr;
  if (factor == 1.0f) return zvksStsOk;
  if (factor == 0.0f) {
    int32_t* words = reinterpret_cast<int32_t*>(data);
    // Slot 2 shares the slot-3 zero fill; slot 3 has its own.
    if constexpr (kLevel == zvks::Level::u8)
      return n8_zvksZero_32s(words, n);
    else if constexpr (kLevel == zvks::Level::n8)
      return n8_ownzvksFftZero_32s(words, n);
    else
      return ZVKS_VARIANT(zvksZero_32s)(words, n);
  }
  if (kLevel == zvks::Level::n8)
    n8_ownzvksMulCInplace_32f_Kernel(factor, data, n);
  else
    ownzvksMulCInplace_32f_Kernel(factor, data, n);
  return zvksStsOk;
}
