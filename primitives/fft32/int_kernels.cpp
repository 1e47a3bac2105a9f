// int_kernels.cpp: the Q14 integer path: prescale, radix-4 FFT, real split, 1/sqrt(2) and the narrowing.
//
// Sums and differences wrap in 32 bits; products split a 32-bit operand into its signed high half and the 15 bits
// above bit 0 of its low half, so that every product is 16 by 16 bits.
#include <cstdint>

#include "common/memory.h"
#include "fft32/real_16s.h"

namespace ZVKS_NS {
namespace {

// 1/sqrt(2) at the scale each operand half needs. 46340 / 2^16 applies to a signed high half,
// whose weight 2^16 cancels the divisor. 11585 / 2^14 applies to lo(), which is already halved, so
// its users shift by 13 instead of 14.
constexpr int32_t kInvSqrt2Q16 = 46340;
constexpr int32_t kInvSqrt2Q15 = 23170;
constexpr int32_t kInvSqrt2Q13 = 11585;
constexpr int32_t kHalfQ13 = 4096;

// The detour through unsigned gives wraparound, where signed overflow would be undefined.
int32_t add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t neg(int32_t a) { return sub(0, a); }
int32_t mul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int32_t hi(int32_t v) { return v >> 16; }
// Range 0 to 32767, so it fits a signed 16-bit factor; bit 0 of v is lost.
int32_t lo(int32_t v) { return static_cast<int32_t>((static_cast<uint32_t>(v) & 0xFFFFu) >> 1); }

// (w0 u + w1 v) / 16384: the high halves exactly, the low halves rounded with halves up.
int32_t product(int32_t w0, int32_t w1, int32_t u, int32_t v) {
  // hi() weighs 65536, and 65536 / 16384 = 4. The sum goes through add because two products of
  // -32768 by -32768 reach 2^31.
  const int32_t high = mul(4, add(w0 * hi(u), w1 * hi(v)));
  // lo() counts in twos, hence 13 bits rather than 14. With w0 = 16384, w1 = 0, u = 65539: high =
  // 65536, low = (16384 + 4096) >> 13 = 2, result 65538.
  return add(high, (w0 * lo(u) + w1 * lo(v) + kHalfQ13) >> 13);
}

// (u +- v) / sqrt(2) for the eighth-turn butterflies.
int32_t eighthSum(int32_t u, int32_t v) {
  return add(mul(add(hi(u), hi(v)), kInvSqrt2Q16), ((lo(u) + lo(v)) * kInvSqrt2Q13 + kHalfQ13) >> 13);
}
int32_t eighthDiff(int32_t u, int32_t v) {
  return add(mul(sub(hi(u), hi(v)), kInvSqrt2Q16), ((lo(u) - lo(v)) * kInvSqrt2Q13 + kHalfQ13) >> 13);
}

struct Z {
  int32_t re, im;
};
Z get(const Zvks32sc* p, int64_t i) { return load<Z>(p + i); }
void put(Zvks32sc* p, int64_t i, Z z) { store<Z>(p + i, z); }
// A twiddle record is four values: w[0], w[1] weight re and im for the real result, w[2], w[3] for
// the imaginary one.
Z times(Z z, const int16_t* w) { return {product(w[0], w[1], z.re, z.im), product(w[2], w[3], z.re, z.im)}; }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksFftPrescale_16s32s)(const int16_t* src, int32_t* dst, int n, int shift) {
  for (int i = 0; i < n; ++i) {
    const int32_t x = load<int16_t>(src + i);
    int32_t y;
    // Shifts of 32 or more are undefined in C++, so they are answered with 0. Right shifts stop at
    // 31, which leaves 0 or -1, and round down: -5 with shift -1 gives -3.
    if (shift >= 32)
      y = 0;
    else if (shift >= 0)
      y = static_cast<int32_t>(static_cast<uint32_t>(x) << shift);
    else
      y = x >> (-shift > 31 ? 31 : -shift);
    store<int32_t>(dst + i, y);
  }
}

// Decimation in frequency, in place and unscaled, for n a power of two. The results are left in
// bit-reversed order, so a reversal must follow to get natural order.
extern "C" void ZVKS_VARIANT(ownzvksFftRadix4_32sc)(Zvks32sc* x, int n, int direction, const int16_t* twiddles) {
  if (n < 2) return;
  if (n == 2) {
    const Z a = get(x, 0), b = get(x, 1);
    put(x, 0, {add(a.re, b.re), add(a.im, b.im)});
    put(x, 1, {sub(a.re, b.re), sub(a.im, b.im)});
    return;
  }
  // Reversing the input indices modulo n turns the forward transform into the inverse, so the
  // stages below serve both directions. Elements 0 and n/2 map to themselves.
  if (direction < 0)
    for (int k = 1; k < n / 2; ++k) {
      const Z a = get(x, k), b = get(x, n - k);
      put(x, k, b);
      put(x, n - k, a);
    }
  int64_t length = n, stride = 1;
  for (; length > 2; length /= 4, stride *= 4) {
    const int64_t q = length / 4;
    for (int64_t g = 0; g < n; g += length)
      for (int64_t k = 0; k < q; ++k) {
        const int64_t j = g + k;
        const Z a = get(x, j), b = get(x, j + q), c = get(x, j + 2 * q), d = get(x, j + 3 * q);
        const Z s0{add(a.re, c.re), add(a.im, c.im)}, s1{add(b.re, d.re), add(b.im, d.im)};
        const Z d0{sub(a.re, c.re), sub(a.im, c.im)}, d1{sub(b.re, d.re), sub(b.im, d.im)};
        const Z y0{add(s0.re, s1.re), add(s0.im, s1.im)}, y2{sub(s0.re, s1.re), sub(s0.im, s1.im)};
        // y1 = d0 - i d1 and y3 = d0 + i d1.
        const Z y1{add(d0.re, d1.im), sub(d0.im, d1.re)}, y3{sub(d0.re, d1.im), add(d0.im, d1.re)};
        put(x, j, y0);
        if (k == 0) {
          // y2 goes before y1: this exchange in each stage is what makes the final order a plain
          // bit reversal, also when a radix-2 stage ends the chain.
          put(x, j + q, y2);
          put(x, j + 2 * q, y1);
          put(x, j + 3 * q, y3);
        } else if (length >= 8 && k == length / 8) {
          // At an eighth of a turn y2 is multiplied by -i, and y1 and y3 by (1 - i) / sqrt(2) and
          // (-1 - i) / sqrt(2). The u terms regroup those products so that each part is one sum or
          // difference over sqrt(2), without the table.
          put(x, j + q, {y2.im, neg(y2.re)});
          const int32_t u1 = add(d0.im, d1.im), u2 = sub(d0.re, d1.re), u3 = sub(d0.im, d1.im),
                        u4 = neg(add(d0.re, d1.re));
          put(x, j + 2 * q, {eighthSum(u1, u2), eighthSum(u3, u4)});
          put(x, j + 3 * q, {eighthDiff(u1, u2), eighthDiff(u4, u3)});
        } else {
          // Every stage shares the table of the full length. For n = 64, length 16, stride 4 and k
          // = 3, t = 12, and y1, y2, y3 take records 12, 24 and 36.
          const int64_t t = k * stride;
          put(x, j + 2 * q, times(y1, twiddles + 4 * t));
          put(x, j + q, times(y2, twiddles + 8 * t));
          put(x, j + 3 * q, times(y3, twiddles + 12 * t));
        }
      }
  }
  // Reached with length 2 when log2 n is odd; otherwise length has ended at 1.
  if (length == 2)
    for (int64_t i = 0; i < n; i += 2) {
      const Z a = get(x, i), b = get(x, i + 1);
      put(x, i, {add(a.re, b.re), add(a.im, b.im)});
      put(x, i + 1, {sub(a.re, b.re), sub(a.im, b.im)});
    }
}

namespace ZVKS_NS {
namespace {
// Separates the h-point spectrum of paired real samples into the spectrum of the 2h reals, in
// place. Element 0 is left untouched, so the caller has to form the first and last real values
// from it.
void realSplit32s(Zvks32sc* z, int h, int flag, const int16_t* twiddles) {
  if (h / 2 == 0) return;
  if (h >= 4)
    for (int i = 1; i < h / 2; ++i) {
      const int j = h - i;
      const Z a = get(z, i), b = get(z, j);
      const int16_t* w = twiddles + 4 * i;
      // f + ig is the even part; the odd part is -e - id, which is why the weights are passed to
      // product in swapped order. Halving comes after the wrapping sum and rounds down.
      const int32_t d = sub(a.re, b.re) >> 1, e = neg(add(a.im, b.im) >> 1), f = add(a.re, b.re) >> 1,
                    g = sub(a.im, b.im) >> 1;
      const int32_t t1 = product(w[1], w[0], d, e), t2 = product(w[3], w[2], d, e);
      Z front{sub(f, t1), sub(g, t2)}, back{add(f, t1), neg(add(g, t2))};
      if (flag < 1) {
        front.im = neg(front.im);
        back.im = neg(back.im);
      }
      put(z, i, front);
      put(z, j, back);
    }
  // At h/2 the split reduces to a conjugate. For flag below 1 the extra conjugation would cancel
  // it, so the element stays as it is.
  if (flag >= 1) {
    Z middle = get(z, h / 2);
    middle.im = neg(middle.im);
    put(z, h / 2, middle);
  }
}

void convert32s16s(const int32_t* src, int16_t* dst, int n, int shift) {
  for (int i = 0; i < n; ++i) {
    const int64_t v = load<int32_t>(src + i);
    int64_t t;
    // Halves round up: with shift 1, 5 gives 3 and -5 gives -2. The 64-bit sum leaves room for the
    // rounding term, and left shifts below 32 stay within 2^62; beyond that a nonzero value
    // saturates by its sign.
    if (shift > 0)
      t = shift > 62 ? 0 : (v + (int64_t{1} << (shift - 1))) >> shift;
    else if (shift == 0)
      t = v;
    else if (shift > -32)
      t = v * (int64_t{1} << -shift);  // a true left shift, saturated below
    else
      t = v > 0 ? 32767 : (v < 0 ? -32768 : 0);
    store<int16_t>(dst + i, static_cast<int16_t>(t > 32767 ? 32767 : (t < -32768 ? -32768 : t)));
  }
}
}  // namespace
}  // namespace ZVKS_NS

extern "C" void ZVKS_VARIANT(ownzvksFftFwdRealSplit_32s)(Zvks32sc* data, int h, int flag, const int16_t* twiddles) {
  realSplit32s(data, h, flag, twiddles);
}

extern "C" void ZVKS_VARIANT(ownzvksFftMulInvSqrt2_32s)(int32_t* data, int n) {
  for (int i = 0; i < n; ++i) {
    const int32_t v = load<int32_t>(data + i);
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(v) & 0xFFFFu);
    // The low half keeps all 16 bits here, and 65535 * 23170 still fits in 32 bits where 65535 *
    // 46340 would not. The low part is rounded down: 100000 gives 24369 + 46340 = 70709.
    store<int32_t>(data + i, add((low * kInvSqrt2Q15) >> 15, mul(v >> 16, kInvSqrt2Q16)));
  }
}

extern "C" void ZVKS_VARIANT(ownzvksFftConvert_32s16s_Sfs)(const int32_t* src, int16_t* dst, int n, int shift) {
  convert32s16s(src, dst, n, shift);
}
