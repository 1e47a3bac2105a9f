// mdct32.cpp: the 32-bit MDCT core of the windowed filterbanks and its complex FFT (compiled once per level).
//
// Every step is laid down bit for bit: products keep the upper 32 bits of the 64-bit product (floor of the product
// over 2^32), sums are 32-bit and wrap, right shifts are arithmetic. Data may lie at any address, so every element
// goes through load and store.
#include "aac/mdct32.h"

#include "common/memory.h"

namespace ZVKS_NS {
namespace {

inline int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t wrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t wrapNeg(int32_t a) { return int32_t(0u - uint32_t(a)); }
inline int32_t times(int32_t a, int factor) { return int32_t(uint32_t(a) * uint32_t(factor)); }
inline int32_t upperHalf(int64_t v) { return int32_t(v >> 32); }
inline int64_t product(int32_t a, int32_t b) { return int64_t{a} * b; }

struct Complex {
  int32_t re, im;
};
inline Complex loadComplex(const int32_t* data, int i) {
  return {load<int32_t>(data + 2 * i), load<int32_t>(data + 2 * i + 1)};
}
inline void storeComplex(int32_t* data, int i, Complex z) {
  store<int32_t>(data + 2 * i, z.re);
  store<int32_t>(data + 2 * i + 1, z.im);
}
inline Complex operator+(Complex a, Complex b) { return {wrapAdd(a.re, b.re), wrapAdd(a.im, b.im)}; }
inline Complex operator-(Complex a, Complex b) { return {wrapSub(a.re, b.re), wrapSub(a.im, b.im)}; }

// v * (c - j s) with the Q30 pair (c, s): the difference is taken times 4 first, so that the upper half of each
// 64-bit sum of two products is the product itself.
inline Complex rotate(Complex v, int32_t c, int32_t s) {
  const int32_t a = times(v.re, 4);
  const int32_t b = times(v.im, 4);
  return {upperHalf(product(a, c) + product(b, s)), upperHalf(product(b, c) - product(a, s))};
}

constexpr int32_t kSqrtHalfQ31 = 1518500250;
inline int32_t timesSqrtHalf(int32_t v) { return upperHalf(product(times(v, 2), kSqrtHalfQ31)); }

struct FftTwiddles {
  const int32_t* cos;
  const int32_t* cos3;
  const int32_t* sin;
  const int32_t* sin3;
};

// The L-shaped butterfly of one block of span 4q, for every t < q; `stride` is the table step of this span.
void splitRadixBlock(int32_t* x, int q, int stride, const FftTwiddles& w) {
  for (int t = 0; t < q; ++t) {
    const Complex x0 = loadComplex(x, t), x1 = loadComplex(x, t + q);
    const Complex x2 = loadComplex(x, t + 2 * q), x3 = loadComplex(x, t + 3 * q);
    const Complex d02 = x0 - x2, d13 = x1 - x3;
    const Complex p = {wrapAdd(d02.re, d13.im), wrapSub(d02.im, d13.re)};  // (x0 - x2) - j (x1 - x3)
    const Complex r = {wrapSub(d02.re, d13.im), wrapAdd(d02.im, d13.re)};  // (x0 - x2) + j (x1 - x3)
    storeComplex(x, t, x0 + x2);
    storeComplex(x, t + q, x1 + x3);
    Complex y2, y3;
    if (t == 0) {
      y2 = p;
      y3 = r;
    } else if (2 * t == q) {
      // The eighth turn: p (1 - j) / sqrt 2 and r (-1 - j) / sqrt 2, each term rounded by itself.
      const int32_t pr = timesSqrtHalf(p.re), pi = timesSqrtHalf(p.im);
      const int32_t rr = timesSqrtHalf(r.re), ri = timesSqrtHalf(r.im);
      y2 = {wrapAdd(pr, pi), wrapSub(pi, pr)};
      y3 = {wrapSub(ri, rr), wrapSub(wrapNeg(rr), ri)};
    } else if (2 * t < q) {
      const int j = t * stride - 1;
      y2 = rotate(p, w.cos[j], w.sin[j]);
      y3 = rotate(r, w.cos3[j], w.sin3[j]);
    } else {
      // t = q - t': w^t = sin u' - j cos u' and w^3t = -sin 3u' + j cos 3u' from the entries of t'.
      const int j = (q - t) * stride - 1;
      y2 = rotate(p, w.sin[j], w.cos[j]);
      const int32_t a = times(r.re, 4), b = times(r.im, 4);
      y3 = {upperHalf(-(product(a, w.sin3[j]) + product(b, w.cos3[j]))),
            upperHalf(product(a, w.cos3[j]) - product(b, w.sin3[j]))};
    }
    storeComplex(x, t + 2 * q, y2);
    storeComplex(x, t + 3 * q, y3);
  }
}

// The blocks of one stage in the split-radix pattern: starts from `first` with step 2 span, then from 2 step -
// span with the step four times as large, while the start lies inside.
template <typename F>
void forEachSplitRadixBlock(int points, int span, F&& f) {
  for (int start = 0, step = 2 * span; start < points; start = 2 * step - span, step *= 4)
    for (int b = start; b < points; b += step) f(b);
}

void reverseBySwapList(int32_t* x, int order, const uint8_t* swapList) {
  const int half = 1 << (order - 1);
  auto swap = [x](int i, int j) {
    const Complex a = loadComplex(x, i);
    storeComplex(x, i, loadComplex(x, j));
    storeComplex(x, j, a);
  };
  const uint8_t* p = swapList;
  for (; *p != 0; p += 2) {
    const int a = p[0], b = p[1];
    swap(a, b);
    swap(a + 1, b + half);
    swap(a + half, b + 1);
    swap(a + half + 1, b + half + 1);
  }
  swap(1, half);
  for (++p; *p != 0; ++p) swap(*p + 1, *p + half);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksFftComplexPass_32sc)(Zvks32sc* pSrcDst, int order, const int32_t* pCos,
                                                         const int32_t* pCos3, const int32_t* pSin,
                                                         const int32_t* pSin3) {
  int32_t* x = reinterpret_cast<int32_t*>(pSrcDst);
  const int points = 1 << order;
  const FftTwiddles w{pCos, pCos3, pSin, pSin3};
  for (int span = points; span >= 4; span /= 2)
    forEachSplitRadixBlock(points, span, [&](int b) { splitRadixBlock(x + 2 * b, span / 4, points / span, w); });
  forEachSplitRadixBlock(points, 2, [&](int i) {
    const Complex a = loadComplex(x, i), b = loadComplex(x, i + 1);
    storeComplex(x, i, a + b);
    storeComplex(x, i + 1, a - b);
  });
}

extern "C" void ZVKS_VARIANT(ownzvksFftComplex_32sc)(Zvks32sc* pSrcDst, int order, const int32_t* pFftTwiddles,
                                                     const uint8_t* pSwapList) {
  const int perTable = (1 << (order - 3)) - 1;
  ZVKS_VARIANT(ownzvksFftComplexPass_32sc)
  (pSrcDst, order, pFftTwiddles, pFftTwiddles + perTable, pFftTwiddles + 2 * perTable, pFftTwiddles + 3 * perTable);
  reverseBySwapList(reinterpret_cast<int32_t*>(pSrcDst), order, pSwapList);
}

namespace ZVKS_NS {
namespace {

constexpr uint64_t kHeadroomLimit = 0x1fffffff;  // below 2^29, every value in the FFT fits 32 bits times 4

// The fold of 2n inputs into n/2 complex values and their rotation by exp(-j t_k) / 4.
uint64_t foldAndRotate(int32_t* x, const int32_t* rotation, int n) {
  const int quarter = n / 4;
  auto in = [x](int i) { return load<int32_t>(x + i); };
  auto fold = [&](int k, int32_t* a, int32_t* b) {
    if (k < quarter) {
      *a = wrapSub(wrapNeg(in(3 * n / 2 - 1 - 2 * k)), in(3 * n / 2 + 2 * k));
      *b = wrapSub(in(n / 2 - 1 - 2 * k), in(n / 2 + 2 * k));
    } else {
      *a = wrapSub(in(2 * k - n / 2), in(3 * n / 2 - 1 - 2 * k));
      *b = wrapSub(wrapNeg(in(n / 2 + 2 * k)), in(5 * n / 2 - 1 - 2 * k));
    }
  };
  uint64_t magnitudes = 0;
  for (int i = 0; i < n / 8; ++i) {
    // The four elements of a step read exactly the positions that they write.
    const int ks[4] = {i, quarter + i, quarter - 1 - i, n / 2 - 1 - i};
    int32_t a[4], b[4];
    for (int e = 0; e < 4; ++e) fold(ks[e], &a[e], &b[e]);
    for (int e = 0; e < 4; ++e) {
      const int32_t c = rotation[2 * ks[e]], s = rotation[2 * ks[e] + 1];
      const Complex z = {upperHalf(product(c, a[e]) + product(s, b[e])),
                         upperHalf(product(c, b[e]) - product(s, a[e]))};
      storeComplex(x, ks[e], z);
      magnitudes += uint64_t(z.re < 0 ? -int64_t{z.re} : z.re) + uint64_t(z.im < 0 ? -int64_t{z.im} : z.im);
    }
  }
  return magnitudes;
}

int headroomShift(uint64_t magnitudes) {
  int s = 0;
  for (; magnitudes > kHeadroomLimit; magnitudes >>= 1) ++s;
  return s;
}

// (v + 2^(s-1)) >> s over n values.
void shiftRightRounded(int32_t* x, int n, int s) {
  const int32_t half = int32_t(1) << (s - 1);
  for (int i = 0; i < n; ++i) store<int32_t>(x + i, wrapAdd(load<int32_t>(x + i), half) >> s);
}

// The post-rotation's output scaling: order - s + 29 bits off the 64-bit sum, rounding half up when the upper
// half is shifted.
struct OutputScale {
  int order, s;
  int32_t operator()(int64_t sum) const {
    const int r = order - s - 3;
    if (r < 0) return int32_t(sum >> (order - s + 29));
    const int32_t h = r >= 1 ? int32_t(1) << (r - 1) : 0;
    return wrapAdd(upperHalf(sum), h) >> r;
  }
};

}  // namespace
}  // namespace ZVKS_NS

extern "C" void ZVKS_VARIANT(ownzvksMdctFwd_32s)(int32_t* pSrcDst, const int32_t* pRotation,
                                                 const int32_t* pFftTwiddles, const uint8_t* pSwapList, int n,
                                                 int order) {
  int32_t* x = pSrcDst;
  const int s = headroomShift(foldAndRotate(x, pRotation, n));
  if (s > 0) shiftRightRounded(x, n, s);
  ZVKS_VARIANT(ownzvksFftComplex_32sc)(reinterpret_cast<Zvks32sc*>(x), order, pFftTwiddles, pSwapList);
  const OutputScale scaled{order, s};
  const int points = n / 2;
  for (int k = 0; k < n / 4; ++k) {
    const int ks[2] = {k, points - 1 - k};
    const Complex z[2] = {loadComplex(x, ks[0]), loadComplex(x, ks[1])};
    for (int e = 0; e < 2; ++e) {
      const int32_t c = pRotation[2 * ks[e]], sn = pRotation[2 * ks[e] + 1];
      store<int32_t>(x + 2 * ks[e], scaled(product(c, z[e].re) + product(sn, z[e].im)));
      store<int32_t>(x + n - 1 - 2 * ks[e], scaled(product(sn, z[e].re) - product(c, z[e].im)));
    }
  }
}

extern "C" void ZVKS_VARIANT(ownzvksMdctInv_32s)(int32_t* pSrcDst, const int32_t* pRotation,
                                                 const int32_t* pFftTwiddles, const uint8_t* pSwapList, int n,
                                                 int order) {
  int32_t* x = pSrcDst;
  const int points = n / 2;
  // (C[2k] + j C[n-1-2k]) exp(-j t_k) / 4; the elements k and M-1-k read the positions they write.
  for (int i = n / 4 - 1; i >= 0; --i) {
    const int ks[2] = {i, points - 1 - i};
    int32_t re[2], im[2];
    for (int e = 0; e < 2; ++e) {
      re[e] = load<int32_t>(x + 2 * ks[e]);
      im[e] = load<int32_t>(x + n - 1 - 2 * ks[e]);
    }
    for (int e = 0; e < 2; ++e) {
      const int32_t c = pRotation[2 * ks[e]], s = pRotation[2 * ks[e] + 1];
      storeComplex(
          x, ks[e],
          {upperHalf(product(c, re[e]) + product(s, im[e])), upperHalf(product(c, im[e]) - product(s, re[e]))});
    }
  }
  ZVKS_VARIANT(ownzvksFftComplex_32sc)(reinterpret_cast<Zvks32sc*>(x), order, pFftTwiddles, pSwapList);
  // W_k = Z_k exp(-j t_k) / 4, spread over the outputs by the symmetries of the inverse.
  auto rotated = [&](int k) {
    const Complex z = loadComplex(x, k);
    const int32_t c = pRotation[2 * k], s = pRotation[2 * k + 1];
    return Complex{upperHalf(product(c, z.re) + product(s, z.im)), upperHalf(product(c, z.im) - product(s, z.re))};
  };
  const int q = n / 4, h = n / 2;
  for (int i = n / 8 - 1; i >= 0; --i) {
    const Complex a = rotated(q + i), b = rotated(q - 1 - i), c = rotated(i), d = rotated(h - 1 - i);
    store<int32_t>(x + 2 * i, a.re);
    store<int32_t>(x + h + 2 * i, a.im);
    store<int32_t>(x + 2 * i + 1, wrapNeg(b.im));
    store<int32_t>(x + h + 1 + 2 * i, wrapNeg(b.re));
    store<int32_t>(x + h - 1 - 2 * i, wrapNeg(c.im));
    store<int32_t>(x + n - 1 - 2 * i, wrapNeg(c.re));
    store<int32_t>(x + h - 2 - 2 * i, d.re);
    store<int32_t>(x + n - 2 - 2 * i, d.im);
  }
}
