// small_kernels.h: the fixed-size forward kernels of 1 to 32 real and 1 to 64 complex points.
//
// Straight-line transforms over scalar complex values. Every input is read before any output is written, so
// source and destination may be one buffer. The 8-point kernels follow one fixed formula (sum, then multiply by
// sqrt(1/2)); the 16-, 32- and 64-point kernels apply their rotations between the stages in the general form.
#pragma once

#include "fft/butterfly.h"
#include "fft/lanes.h"

namespace ZVKS_NS::small {

using C = fft::Lanes<float, 1>;
constexpr auto kFwd = fft::Dir::forward;

// sqrt(1/2) of the fixed-size kernels: the nearest float (0x3F3504F3).
inline constexpr float kHalfRoot = 0.707106769f;
// cos and sin of 2 pi t / 64, t = 0 .. 16, each the nearest float.
inline constexpr float kCos64[17] = {1.0f,        0.99518473f, 0.98078525f, 0.95694035f, 0.9238795f,  0.88192126f,
                                     0.83146961f, 0.77301045f, 0.70710677f, 0.63439328f, 0.55557023f, 0.47139674f,
                                     0.38268343f, 0.29028468f, 0.19509032f, 0.09801714f, 0.0f};

inline C load(const float* p, int k) { return {p[2 * k], p[2 * k + 1]}; }
inline void put(float* p, int k, C z) {
  p[2 * k] = z.re;
  p[2 * k + 1] = z.im;
}
inline C times(C z, float f) { return {z.re * f, z.im * f}; }

// z times e^(-2 pi i t / 64) in the general form: (a c + b s, b c - a s).
inline C rotate64(C z, int t) {
  t &= 63;
  const int q = t / 16, u = t % 16;
  // cos and sin of the angle by quadrant, exchanging and negating the first-quadrant values.
  float c = kCos64[u], s = kCos64[16 - u];
  for (int k = 0; k < q; ++k) {
    const float nc = 0.0f - s;
    s = c;
    c = nc;
  }
  return {z.re * c + z.im * s, z.im * c - z.re * s};
}

// One radix-4 butterfly over z[0], z[stride], z[2 stride], z[3 stride] (natural order); a factor other than 1.0
// multiplies its first sums and differences, z[0] +- z[2 stride] and z[stride] +- z[3 stride].
inline void butterfly4At(const C* z, int stride, C (&out)[4], float factor = 1.0f) {
  C s0 = z[0] + z[2 * stride], d0 = z[0] - z[2 * stride], s1 = z[stride] + z[3 * stride],
    d1 = z[stride] - z[3 * stride];
  if (factor != 1.0f) {
    s0 = times(s0, factor);
    d0 = times(d0, factor);
    s1 = times(s1, factor);
    d1 = times(d1, factor);
  }
  out[0] = s0 + s1;
  out[2] = s0 - s1;
  out[1] = fft::addTurned<kFwd>(d0, d1);
  out[3] = fft::addCounterTurned<kFwd>(d0, d1);
}

// e^(-i pi / 4) and e^(-3 i pi / 4) turns, sum first.
inline C turn1(C z) { return fft::turnEighth<kFwd, fft::Eighth::sumThenMultiply, float, 1>(z, kHalfRoot); }
inline C turn3(C z) { return fft::turnThreeEighths<kFwd, fft::Eighth::sumThenMultiply, float, 1>(z, -kHalfRoot); }
inline C turnNegI(C z) { return {z.im, 0.0f - z.re}; }

// A radix-8 step over d[0 .. 7]: radix 2 between m and m + 4, the differences turned by e^(-2 pi i m / 8), then
// radix 4 over m; even[q] is output 2q and odd[q] output 2q + 1.
inline void radix8Step(const C (&d)[8], C (&even)[4], C (&odd)[4]) {
  C sum[4], diff[4];
  for (int m = 0; m < 4; ++m) sum[m] = d[m] + d[m + 4], diff[m] = d[m] - d[m + 4];
  diff[1] = turn1(diff[1]);
  diff[2] = turnNegI(diff[2]);
  diff[3] = turn3(diff[3]);
  butterfly4At(sum, 1, even);
  butterfly4At(diff, 1, odd);
}

// The complex transform of 2^order points into out (natural order). `inputFactor` scales the inputs first,
// `firstFactor` the first sums and differences of points N/2 apart (16 and 32 points), `stageFactor` the four
// first-level results of the last radix-4 stage of the 16-point kernel (1.0: none).
template <int Order>
void complexTransform(const float* src, C* out, float inputFactor = 1.0f, float stageFactor = 1.0f,
                      float firstFactor = 1.0f) {
  constexpr int n = 1 << Order;
  C z[n];
  for (int k = 0; k < n; ++k) z[k] = inputFactor == 1.0f ? load(src, k) : times(load(src, k), inputFactor);
  if constexpr (Order == 0) {
    out[0] = z[0];
  } else if constexpr (Order == 1) {
    out[1] = z[0] - z[1];
    out[0] = z[0] + z[1];
  } else if constexpr (Order == 2) {
    C r[4];
    butterfly4At(z, 1, r);
    for (int k = 0; k < 4; ++k) out[k] = r[k];
  } else if constexpr (Order == 3) {
    const C in[8] = {z[0], z[4], z[2], z[6], z[1], z[5], z[3], z[7]};
    C r[8];
    fft::butterfly8<kFwd, fft::Eighth::sumThenMultiply>(in, r, kHalfRoot, -kHalfRoot);
    for (int k = 0; k < 8; ++k) out[k] = r[k];
  } else if constexpr (Order == 4) {
    C y[4][4];
    for (int g = 0; g < 4; ++g) {
      butterfly4At(z + g, 4, y[g], firstFactor);
      for (int j = 1; j < 4; ++j)
        if (g != 0) y[g][j] = rotate64(y[g][j], 4 * g * j);
    }
    for (int j = 0; j < 4; ++j) {
      C s0 = y[0][j] + y[2][j], d0 = y[0][j] - y[2][j], s1 = y[1][j] + y[3][j], d1 = y[1][j] - y[3][j];
      if (stageFactor != 1.0f)
        s0 = times(s0, stageFactor), d0 = times(d0, stageFactor), s1 = times(s1, stageFactor),
        d1 = times(d1, stageFactor);
      out[j] = s0 + s1;
      out[j + 8] = s0 - s1;
      out[j + 4] = fft::addTurned<kFwd>(d0, d1);
      out[j + 12] = fft::addCounterTurned<kFwd>(d0, d1);
    }
  } else if constexpr (Order == 5) {
    C y[8][4];
    for (int g = 0; g < 8; ++g) {
      butterfly4At(z + g, 8, y[g], firstFactor);
      for (int j = 1; j < 4; ++j)
        if (g != 0) y[g][j] = rotate64(y[g][j], 2 * g * j);
    }
    for (int j = 0; j < 4; ++j) {
      C even[4], odd[4];
      radix8Step({y[0][j], y[1][j], y[2][j], y[3][j], y[4][j], y[5][j], y[6][j], y[7][j]}, even, odd);
      for (int q = 0; q < 4; ++q) {
        out[j + 8 * q] = even[q];
        out[j + 4 + 8 * q] = odd[q];
      }
    }
  } else {
    static_assert(Order == 6);
    C y[8][8];
    for (int g = 0; g < 8; ++g) {
      C d[8], even[4], odd[4];
      for (int m = 0; m < 8; ++m) d[m] = z[g + 8 * m];
      radix8Step(d, even, odd);
      for (int q = 0; q < 4; ++q) y[g][2 * q] = even[q], y[g][2 * q + 1] = odd[q];
      for (int j = 1; j < 8; ++j)
        if (g != 0) y[g][j] = rotate64(y[g][j], g * j);
    }
    for (int j = 0; j < 8; ++j) {
      C even[4], odd[4];
      radix8Step({y[0][j], y[1][j], y[2][j], y[3][j], y[4][j], y[5][j], y[6][j], y[7][j]}, even, odd);
      for (int q = 0; q < 4; ++q) {
        out[j + 16 * q] = even[q];
        out[j + 8 + 16 * q] = odd[q];
      }
    }
  }
}

// Plain complex kernel.
template <int Order>
void complexKernel(const float* src, float* dst) {
  C out[1 << Order];
  complexTransform<Order>(src, out);
  for (int k = 0; k < (1 << Order); ++k) put(dst, k, out[k]);
}

// Scaled complex kernel; where the factor enters depends on the size and, for 16 to 64 points, the level.
template <int Order, bool AvxPlacement>
void complexKernelScaled(const float* src, float* dst, float factor) {
  C out[1 << Order];
  if constexpr (Order == 0) {
    complexTransform<0>(src, out, factor);
  } else if constexpr (Order == 4 && !AvxPlacement) {
    complexTransform<4>(src, out, 1.0f, factor);
  } else if constexpr (Order >= 5 && AvxPlacement) {
    complexTransform<Order>(src, out, factor);
  } else {
    complexTransform<Order>(src, out);
    for (auto& z : out) z = times(z, factor);
  }
  for (int k = 0; k < (1 << Order); ++k) put(dst, k, out[k]);
}

// Real kernels, ZvksFftFormatNyquistSecond out. The factor (1.0: none) multiplies the first sums and differences
// of the samples N/2 apart; the 1- and 2-point kernels scale their results.
template <int Order>
void realKernel(const float* x, float* dst, float factor, bool scaled) {
  constexpr int n = 1 << Order;
  if constexpr (Order == 0) {
    dst[0] = scaled ? x[0] * factor : x[0];
  } else if constexpr (Order == 1) {
    const float a = x[0], b = x[1];
    dst[1] = scaled ? (a - b) * factor : a - b;
    dst[0] = scaled ? (a + b) * factor : a + b;
  } else if constexpr (Order == 2) {
    float s0 = x[0] + x[2], d0 = x[0] - x[2], s1 = x[3] + x[1], d1 = x[3] - x[1];
    if (scaled) s0 *= factor, d0 *= factor, s1 *= factor, d1 *= factor;
    dst[0] = s0 + s1;
    dst[1] = s0 - s1;
    dst[2] = d0;
    dst[3] = d1;
  } else if constexpr (Order == 3) {
    const float r = kHalfRoot;
    float a[4], b[4];
    for (int m = 0; m < 4; ++m) {
      a[m] = x[m] + x[m + 4];
      b[m] = x[m] - x[m + 4];
      if (scaled) a[m] *= factor, b[m] *= factor;
    }
    const float e = a[0] + a[2], o = a[1] + a[3];
    const float p = (b[1] - b[3]) * r, q = (b[1] + b[3]) * (-r);
    const float out[8] = {e + o, e - o, b[0] + p, q - b[2], a[0] - a[2], 0.0f - (a[1] - a[3]), b[0] - p, b[2] + q};
    for (int k = 0; k < 8; ++k) dst[k] = out[k];
  } else {
    // 16 and 32 points: the complex kernel's stages on real samples, the factor on the first level.
    float in[2 * n];
    for (int k = 0; k < n; ++k) {
      in[2 * k] = x[k];
      in[2 * k + 1] = 0.0f;
    }
    C out[n];
    complexTransform<Order>(in, out, 1.0f, 1.0f, scaled ? factor : 1.0f);
    dst[0] = out[0].re;
    dst[1] = out[n / 2].re;
    for (int k = 1; k < n / 2; ++k) {
      dst[2 * k] = out[k].re;
      dst[2 * k + 1] = out[k].im;
    }
  }
}

}  // namespace ZVKS_NS::small
