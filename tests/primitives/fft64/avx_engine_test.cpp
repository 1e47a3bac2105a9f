// avx_engine_test.cpp: the AVX level's double-precision mid-order kernels, block kernels and large path.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "fft32/internal.h"
#include "fft64/internal.h"
#include "reference.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using fft64_test::Cld;
using Kernel = void (*)(const Zvks64fc*, Zvks64fc*, int64_t, const double*, const int32_t*, Zvks64fc*);
using Block = void (*)(Zvks64fc*, int64_t, const double*, Zvks64fc*, int);

bool avxRunnable() { return zvks_test::levelRunnable("e9"); }

// The AVX level's tables of a mid-order transform of 2^c points.
struct AvxTables {
  std::vector<int32_t> bitRev;
  std::vector<double> sine, twiddles;
  explicit AvxTables(int c) : bitRev((size_t{1} << c) / 4 + 16), twiddles(2 * (size_t{1} << c) + 8) {
    const int sineOrder = c < 10 ? 10 : c;
    const double* s = zvksFftSinTable1024_64f;
    if (sineOrder > 10) {
      sine.resize((size_t{1} << sineOrder) / 4 + 8);
      e9_ownzvksFftInitSinTable_64f(sineOrder, sine.data());
      s = sine.data();
    }
    ownzvksFftInitBitRevTable(c, bitRev.data());
    e9_ownzvksFftInitTwiddles_64fc(c, s, sineOrder, reinterpret_cast<uint8_t*>(table()));
  }
  // The builder's start, 32-byte aligned as the kernels need it.
  double* table() {
    const auto p = reinterpret_cast<uintptr_t>(twiddles.data());
    return twiddles.data() + ((32 - p % 32) % 32) / 8;
  }
  const double* table() const { return const_cast<AvxTables*>(this)->table(); }
};

// A 32-byte aligned work area of n elements, filled with a pattern that shows whether it was written.
struct Work {
  std::vector<Zvks64fc> buffer;
  explicit Work(size_t n) : buffer(n + 2) { std::memset(buffer.data(), 0x5A, buffer.size() * sizeof(Zvks64fc)); }
  Zvks64fc* data() {
    const auto p = reinterpret_cast<uintptr_t>(buffer.data());
    return buffer.data() + ((32 - p % 32) % 32) / 16;
  }
  bool untouched() const {
    const auto* b = reinterpret_cast<const uint8_t*>(buffer.data());
    for (size_t i = 0; i < buffer.size() * sizeof(Zvks64fc); ++i)
      if (b[i] != 0x5A) return false;
    return true;
  }
};

std::vector<long double> reference(const std::vector<double>& x, bool forward) {
  return fft64_test::dftInterleaved(x, forward ? -1 : 1);
}

// The kernel from src at srcOffset into dst at dstOffset (bytes past a 64-byte boundary), or in place.
std::vector<double> runMid(Kernel kernel, const AvxTables& t, const std::vector<double>& x, size_t srcOffset,
                           size_t dstOffset, bool inPlace, bool* workUntouched = nullptr) {
  const size_t n = x.size() / 2;
  zvks_test::Guarded<double> src(x, srcOffset), dst(2 * n, dstOffset);
  Work work(n);
  auto* s = reinterpret_cast<Zvks64fc*>(src.data());
  auto* d = inPlace ? s : reinterpret_cast<Zvks64fc*>(dst.data());
  kernel(s, d, static_cast<int64_t>(n), t.table(), t.bitRev.data(), work.data());
  EXPECT_TRUE(src.guardsIntact());
  EXPECT_TRUE(dst.guardsIntact());
  if (workUntouched != nullptr) *workUntouched = work.untouched();
  return inPlace ? src.values() : dst.values();
}

TEST(AvxMidOrder64fc, MatchesTheLongDoubleTransformInEveryPlacement) {
  if (!avxRunnable()) GTEST_SKIP() << "no AVX";
  for (int c = 4; c <= 17; ++c) {
    const size_t n = size_t{1} << c;
    const AvxTables t(c);
    const std::vector<double> x = fft64_test::uniformSignal(2 * n, c);
    for (const bool forward : {true, false}) {
      SCOPED_TRACE(testing::Message() << "order " << c << (forward ? " forward" : " inverse"));
      const Kernel kernel = forward ? e9_ownzvks_cFftFwd_64fc : e9_ownzvks_cFftInv_64fc;
      bool untouched = false;
      const std::vector<double> y = runMid(kernel, t, x, 0, 0, false, &untouched);
      EXPECT_LE(fft64_test::relativeL2(y, reference(x, forward)), 2.0L * c * 0x1p-53L);
      EXPECT_TRUE(untouched);  // a separate, 32-byte aligned destination holds the passes
      // In place, a destination 8 or 16 bytes off a 32-byte boundary and a misaligned source: the same bits.
      if (c > 12 && c < 17) continue;  // the placements at the largest orders cost more than they add
      EXPECT_EQ(runMid(kernel, t, x, 0, 0, true), y);
      EXPECT_EQ(runMid(kernel, t, x, 0, 8, false, &untouched), y);
      EXPECT_FALSE(untouched);
      EXPECT_EQ(runMid(kernel, t, x, 8, 16, false), y);
      EXPECT_EQ(runMid(kernel, t, x, 3, 0, true), y);
    }
  }
}

TEST(AvxMidOrder64fc, PinnedImpulsesAndTheBaseBitsAtSixteenPoints) {
  if (!avxRunnable()) GTEST_SKIP() << "no AVX";
  const double c = std::bit_cast<double>(uint64_t{0x3FE6A09E667F3BCC});
  // 32 points, impulse at element 4: the radix-8 first pass alone turns it into W_8^k, with c as it stands.
  const AvxTables t32(5);
  std::vector<double> x(64, 0.0);
  x[8] = 1.0;
  const std::vector<double> f = runMid(e9_ownzvks_cFftFwd_64fc, t32, x, 0, 0, false);
  const double want[8][2] = {{1, 0}, {c, -c}, {0, -1}, {-c, -c}, {-1, 0}, {-c, c}, {0, 1}, {c, c}};
  for (int k = 0; k < 32; ++k) {
    EXPECT_EQ(f[2 * k], want[k % 8][0]) << k;
    EXPECT_EQ(f[2 * k + 1], want[k % 8][1]) << k;
  }
  const std::vector<double> g = runMid(e9_ownzvks_cFftInv_64fc, t32, x, 0, 0, false);
  EXPECT_EQ(g[2], c);
  EXPECT_EQ(g[3], c);
  // An impulse at element 0 gives all ones; all ones give n at element 0 and exact zeros elsewhere.
  for (int order : {4, 6, 9, 11, 12}) {
    const size_t n = size_t{1} << order;
    const AvxTables t(order);
    std::vector<double> impulse(2 * n, 0.0), ones(2 * n, 0.0), peak(2 * n, 0.0);
    impulse[0] = 1.0;
    for (size_t j = 0; j < n; ++j) ones[2 * j] = 1.0;
    peak[0] = static_cast<double>(n);
    EXPECT_EQ(runMid(e9_ownzvks_cFftFwd_64fc, t, impulse, 0, 0, false), ones) << order;
    EXPECT_EQ(runMid(e9_ownzvks_cFftInv_64fc, t, impulse, 0, 0, false), ones) << order;
    EXPECT_EQ(runMid(e9_ownzvks_cFftInv_64fc, t, ones, 0, 0, false), peak) << order;
  }
  // Sixteen points: the plans and the formulas are the base kernels', and so are the bits.
  const AvxTables t16(4);
  std::vector<int32_t> bitRev(8);
  std::vector<double> baseTwiddles(40);
  ownzvksFftInitBitRevTable(4, bitRev.data());
  base_ownzvksFftInitTwiddles_64fc(4, zvksFftSinTable1024_64f, 10, reinterpret_cast<uint8_t*>(baseTwiddles.data()));
  const std::vector<double> x16 = fft64_test::uniformSignal(32, 16);
  for (const bool forward : {true, false}) {
    std::vector<double> base(32);
    std::vector<Zvks64fc> work(16);
    (forward ? base_ownzvks_cFftFwd_64fc : base_ownzvks_cFftInv_64fc)(reinterpret_cast<const Zvks64fc*>(x16.data()),
                                                                      reinterpret_cast<Zvks64fc*>(base.data()), 16,
                                                                      baseTwiddles.data(), bitRev.data(), work.data());
    EXPECT_EQ(runMid(forward ? e9_ownzvks_cFftFwd_64fc : e9_ownzvks_cFftInv_64fc, t16, x16, 0, 0, false), base);
  }
}

// x in bit-reversed order (over log2 n bits).
std::vector<double> bitReversed(const std::vector<double>& x) {
  const size_t n = x.size() / 2;
  int bits = 0;
  while ((size_t{1} << bits) < n) ++bits;
  std::vector<double> y(2 * n);
  for (size_t i = 0; i < n; ++i) {
    size_t r = 0;
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
    y[2 * r] = x[2 * i];
    y[2 * r + 1] = x[2 * i + 1];
  }
  return y;
}

// Quad-split units back into interleaved elements.
std::vector<double> interleave(const std::vector<double>& q) {
  std::vector<double> y(q.size());
  for (size_t u = 0; u < q.size(); u += 8)
    for (int l = 0; l < 4; ++l) {
      y[u + 2 * l] = q[u + l];
      y[u + 2 * l + 1] = q[u + 4 + l];
    }
  return y;
}

std::vector<double> runBlock(Block block, const AvxTables& t, const std::vector<double>& x, size_t offset, int flag,
                             bool* workUntouched) {
  const size_t n = x.size() / 2;
  zvks_test::Guarded<double> data(x, offset);
  Work work(n);
  block(reinterpret_cast<Zvks64fc*>(data.data()), static_cast<int64_t>(n), t.table(), work.data(), flag);
  EXPECT_TRUE(data.guardsIntact());
  *workUntouched = work.untouched();
  return data.values();
}

TEST(AvxBlock64fc, EqualTheMidOrderKernelsBitForBit) {
  if (!avxRunnable()) GTEST_SKIP() << "no AVX";
  for (int c = 11; c <= 17; ++c) {
    const size_t n = size_t{1} << c;
    const AvxTables t(c);
    const std::vector<double> x = fft64_test::uniformSignal(2 * n, 100 + c), reversed = bitReversed(x);
    for (const bool forward : {true, false}) {
      SCOPED_TRACE(testing::Message() << "order " << c << (forward ? " forward" : " inverse"));
      const Block block = forward ? e9_ownzvks_cFftFwdBlock_64fc : e9_ownzvks_cFftInvBlock_64fc;
      const std::vector<double> mid =
          runMid(forward ? e9_ownzvks_cFftFwd_64fc : e9_ownzvks_cFftInv_64fc, t, x, 0, 0, false);
      bool untouched = false;
      EXPECT_EQ(runBlock(block, t, reversed, 0, 1, &untouched), mid);
      EXPECT_TRUE(untouched);
      if (c != 11 && c != 14 && c != 17) continue;
      EXPECT_EQ(interleave(runBlock(block, t, reversed, 0, 0, &untouched)), mid);
      EXPECT_EQ(interleave(runBlock(block, t, reversed, 8, 0, &untouched)), mid);
      EXPECT_FALSE(untouched);
      EXPECT_EQ(runBlock(block, t, reversed, 16, 1, &untouched), mid);
    }
  }
}

// The AVX level's inner spec of a real order, in buffers of the reported sizes.
struct AvxSpec {
  std::vector<uint8_t> buffer, init;
  ZvksFftSpecReal_64f* spec = nullptr;
  AvxSpec(int order, int flag) {
    int specBytes, initBytes, workBytes;
    EXPECT_EQ(e9_ownzvksFftGetSizeReal_64f(order, flag, 0, &specBytes, &initBytes, &workBytes), zvksStsOk);
    buffer.resize(specBytes);
    init.resize(initBytes);
    EXPECT_EQ(e9_ownzvksFftInitReal_64f(&spec, order, flag, 0, buffer.data(), init.data()), zvksStsOk);
  }
};

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// sin(2 pi k / n) for k = 0 .. n/4 in long double, and e^(-2 pi i p / n) from it by quadrant.
struct Circle {
  int64_t n;
  std::vector<long double> quarter;
  explicit Circle(int64_t points) : n(points), quarter(points / 4 + 1) {
    for (int64_t k = 0; k <= n / 4; ++k) quarter[k] = sinl(2 * kPi * static_cast<long double>(k) / n);
  }
  Cld root(int64_t p, int sign) const {
    p &= n - 1;
    const int64_t q = n / 4;
    long double c, s;
    if (p <= q) {
      c = quarter[q - p], s = quarter[p];
    } else if (p <= 2 * q) {
      c = -quarter[p - q], s = quarter[2 * q - p];
    } else if (p <= 3 * q) {
      c = -quarter[3 * q - p], s = -quarter[p - 2 * q];
    } else {
      c = quarter[p - 3 * q], s = -quarter[4 * q - p];
    }
    return Cld(c, sign * s);  // e^(sign 2 pi i p / n)
  }
};

// a b without the library's checks for infinities.
Cld times(Cld a, Cld b) {
  return Cld(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}

// a e^(sign 2 pi i p k / n) for k = 0, 1, 2, ...: by steps of e^(sign 2 pi i p / n), taken afresh from the
// table every 1024 steps, so that the rounding of long double stays far below that of double.
struct Powers {
  const Circle& w;
  int64_t p;
  int sign;
  Cld a, step, value;
  int64_t k = 0;
  Powers(const Circle& circle, int64_t power, int s, Cld amplitude)
      : w(circle), p(power), sign(s), a(amplitude), step(circle.root(power, s)) {}
  Cld next() {
    value = k % 1024 == 0 ? times(a, w.root(k * p, sign)) : times(value, step);
    ++k;
    return value;
  }
};

// A test signal whose transform the defining formula gives cheaply: two complex exponentials of amplitude
// 1/sqrt(n) at frequencies f, and three impulses.
struct SparseSignal {
  struct Tone {
    int64_t f;
    Cld a;
  };
  struct Impulse {
    int64_t at;
    Cld b;
  };
  Tone tones[2];
  Impulse impulses[3];
  SparseSignal(int64_t n, unsigned seed) {
    std::mt19937_64 rng(seed);
    const long double amp = 1.0L / sqrtl(static_cast<long double>(n));
    tones[0] = {static_cast<int64_t>(rng() % n), Cld(0.75L * amp, -0.5L * amp)};
    tones[1] = {static_cast<int64_t>(rng() % n), Cld(-0.25L * amp, 0.625L * amp)};
    impulses[0] = {static_cast<int64_t>(rng() % n), Cld(0.5L, 0.25L)};
    impulses[1] = {static_cast<int64_t>(rng() % n), Cld(-0.375L, 0.75L)};
    impulses[2] = {0, Cld(0.125L, -0.5L)};
  }
  std::vector<double> samples(const Circle& w) const {
    std::vector<double> x(2 * w.n);
    Powers p0(w, tones[0].f, 1, tones[0].a), p1(w, tones[1].f, 1, tones[1].a);
    for (int64_t t = 0; t < w.n; ++t) {
      const Cld v = p0.next() + p1.next();
      x[2 * t] = static_cast<double>(v.real());
      x[2 * t + 1] = static_cast<double>(v.imag());
    }
    for (const Impulse& i : impulses) {
      x[2 * i.at] = static_cast<double>(x[2 * i.at] + i.b.real());
      x[2 * i.at + 1] = static_cast<double>(x[2 * i.at + 1] + i.b.imag());
    }
    return x;
  }
  // The relative L2 distance of y from the transform of x (its exact samples, before rounding): each tone is a
  // peak of n a, each impulse b adds b e^(sign 2 pi i k at/n) to bin k.
  long double distance(const std::vector<double>& y, const Circle& w, bool forward) const {
    const int sign = forward ? -1 : 1;
    long double err = 0, norm = 0;
    Powers q[3] = {{w, impulses[0].at, sign, impulses[0].b},
                   {w, impulses[1].at, sign, impulses[1].b},
                   {w, impulses[2].at, sign, impulses[2].b}};
    for (int64_t k = 0; k < w.n; ++k) {
      Cld want = q[0].next() + q[1].next() + q[2].next();
      for (const Tone& t : tones)
        if ((forward ? t.f : (w.n - t.f) % w.n) == k) want += t.a * static_cast<long double>(w.n);
      const long double dr = y[2 * k] - want.real(), di = y[2 * k + 1] - want.imag();
      err += dr * dr + di * di;
      norm += want.real() * want.real() + want.imag() * want.imag();
    }
    return sqrtl(err / norm);
  }
};

// The large driver from x into a destination at dstOffset bytes past a 64-byte boundary, or in place. Guard bytes
// are checked where asked: at the largest orders they cost more than they add.
std::vector<double> runLarge(const AvxSpec& s, int m, bool forward, const std::vector<double>& x, size_t dstOffset,
                             bool inPlace, bool guards = true) {
  const size_t n = size_t{1} << m;
  Work work(static_cast<size_t>(s.spec->workBytes) / 16);
  auto* w = reinterpret_cast<uint8_t*>(work.data());
  const auto large = forward ? e9_ownzvks_cFftFwdLarge_64fc : e9_ownzvks_cFftInvLarge_64fc;
  if (!guards) {
    std::vector<double> data(x);
    if (inPlace) {
      large(s.spec, reinterpret_cast<Zvks64fc*>(data.data()), reinterpret_cast<Zvks64fc*>(data.data()), m, w);
      return data;
    }
    std::vector<double> out(2 * n);
    large(s.spec, reinterpret_cast<const Zvks64fc*>(data.data()), reinterpret_cast<Zvks64fc*>(out.data()), m, w);
    EXPECT_EQ(data, x);  // out of place, the source is only read
    return out;
  }
  zvks_test::Guarded<double> src(x, 0), dst(inPlace ? 0 : 2 * n, dstOffset);
  auto* from = reinterpret_cast<Zvks64fc*>(src.data());
  auto* to = inPlace ? from : reinterpret_cast<Zvks64fc*>(dst.data());
  large(s.spec, from, to, m, w);
  EXPECT_TRUE(src.guardsIntact());
  EXPECT_TRUE(dst.guardsIntact());
  if (!inPlace) {
    EXPECT_EQ(src.values(), x);
  }
  return inPlace ? src.values() : dst.values();
}

// Orders on both sides of the block kernels' limit (2^17) and of the split (4 below order 22, 8 from it).
TEST(AvxLarge64fc, MatchesTheDefiningFormulaAndIgnoresPlacement) {
  if (!avxRunnable()) GTEST_SKIP() << "no AVX";
  const struct {
    int m;
    bool inverseToo, placements;
  } cases[] = {{18, true, true}, {21, false, false}, {22, false, true}};
  for (const auto& c : cases) {
    const int64_t n = int64_t{1} << c.m;
    const Circle w(n);
    const SparseSignal signal(n, c.m);
    const std::vector<double> x = signal.samples(w);
    const AvxSpec plain(c.m + 1, zvksFftNoDiv);
    const bool guards = c.m == 18;
    for (const bool forward : {true, false}) {
      if (!forward && !c.inverseToo) continue;
      SCOPED_TRACE(testing::Message() << "order " << c.m << (forward ? " forward" : " inverse"));
      const std::vector<double> y = runLarge(plain, c.m, forward, x, 0, false, guards);
      EXPECT_LE(signal.distance(y, w, forward), 2.0L * c.m * 0x1p-53L);
      if (!c.placements || !forward) continue;
      EXPECT_EQ(runLarge(plain, c.m, forward, x, 0, true, guards), y);
      if (guards) {
        EXPECT_EQ(runLarge(plain, c.m, forward, x, 8, false), y);
      }
    }
  }
}

// From order 23 an out-of-place transform copies the source first and exchanges the tiles in place; up to 22 it
// takes each tile straight from the source. Both give the in-place bits.
TEST(AvxLarge64fc, CopyFirstFromOrderTwentyThree) {
  if (!avxRunnable()) GTEST_SKIP() << "no AVX";
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "2^23 points take seconds under the sanitizers; the native and windows runs cover the branch";
#endif
  const int m = 23;
  std::vector<double> x(size_t{2} << m);
  uint64_t state = 23;
  for (double& v : x) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    v = static_cast<double>(static_cast<int64_t>(state >> 11) - (int64_t{1} << 52)) * 0x1p-52;
  }
  const AvxSpec plain(m + 1, zvksFftNoDiv);
  EXPECT_EQ(runLarge(plain, m, true, x, 0, false, false), runLarge(plain, m, true, x, 0, true, false));
}

TEST(AvxLarge64fc, ScalesBlockByBlockInTheDirectionsAsked) {
  if (!avxRunnable()) GTEST_SKIP() << "no AVX";
  const int m = 18;
  const int64_t n = int64_t{1} << m;
  const Circle w(n);
  const SparseSignal signal(n, 5);
  const std::vector<double> x = signal.samples(w);
  const AvxSpec inverseOnly(m + 1, zvksFftDivInvByN);
  const AvxSpec plain(m + 1, zvksFftNoDiv);
  // The forward driver reads only scaleForward; the inverse one scales by 1/N, a power of two: exactly.
  EXPECT_EQ(runLarge(inverseOnly, m, true, x, 0, false), runLarge(plain, m, true, x, 0, false));
  std::vector<double> unscaled = runLarge(plain, m, false, x, 0, false);
  for (double& v : unscaled) v *= inverseOnly.spec->factor;
  EXPECT_EQ(runLarge(inverseOnly, m, false, x, 0, false), unscaled);
}

TEST(AvxLarge64fc, RecursionLeavesTheLevelsTransformInQuadSplitUnits) {
  if (!avxRunnable()) GTEST_SKIP() << "no AVX";
  // A level of order 18 at depth 1, as the blocks of order 26 take it, against the top level of order 18.
  const int m = 18;
  const int64_t n = int64_t{1} << m;
  const AvxSpec top(m + 1, zvksFftNoDiv);
  std::vector<double> sine(n / 2 + 8);
  e9_ownzvksFftInitSinTable_64f(m + 1, sine.data());
  int specBytes, initBytes, workBytes;
  e9_ownzvksFftGetSizePlanLevel_64fc(m, 1, &specBytes, &initBytes, &workBytes);
  std::vector<uint8_t> buffer(specBytes + sizeof(ZvksFftSpecReal_64f) + 64, 0);
  auto* spec = reinterpret_cast<ZvksFftSpecReal_64f*>(buffer.data() +
                                                      (32 - reinterpret_cast<uintptr_t>(buffer.data()) % 32) % 32);
  e9_ownzvksFftInitPlanLevel_64fc(spec, m, sine.data(), m + 1, 1, reinterpret_cast<uint8_t*>(spec + 1), nullptr);
  const std::vector<double> x = fft64_test::uniformSignal(2 * n, 26);
  for (const bool forward : {true, false}) {
    std::vector<double> data = bitReversed(x);
    Work work(static_cast<size_t>(workBytes) / 16);
    (forward ? e9_ownzvks_cFftFwdRecursive_64fc : e9_ownzvks_cFftInvRecursive_64fc)(
        spec, reinterpret_cast<Zvks64fc*>(data.data()), m, 1, reinterpret_cast<uint8_t*>(work.data()));
    EXPECT_EQ(interleave(data), runLarge(top, m, forward, x, 0, false)) << forward;
  }
}

TEST(AvxScale64f, OwnLoopAndStreamingZeroFill) {
  if (!avxRunnable()) GTEST_SKIP() << "no AVX";
  const double nan = std::nan("");
  EXPECT_EQ(e9_ownzvksMulCInplace_64f(2.0, nullptr, 1), zvksStsNullPointerErr);
  EXPECT_EQ(e9_ownzvksFftZero_64f(nullptr, 0), zvksStsNullPointerErr);
  std::vector<double> v = {nan, 3.0};
  EXPECT_EQ(e9_ownzvksMulCInplace_64f(2.0, v.data(), 0), zvksStsLengthErr);
  EXPECT_EQ(e9_ownzvksMulCInplace_64f(1.0, v.data(), 2), zvksStsOk);
  EXPECT_TRUE(std::isnan(v[0]));
  EXPECT_EQ(e9_ownzvksMulCInplace_64f(-0.0, v.data(), 2), zvksStsOk);  // a zero factor erases even a NaN
  EXPECT_EQ(std::bit_cast<uint64_t>(v[0]), 0u);
  for (int n : {1, 3, 4, 5, 13})
    for (size_t offset : {0, 8, 3}) {
      std::vector<double> x(n);
      for (int i = 0; i < n; ++i) x[i] = 1.0 / (i + 3);
      zvks_test::Guarded<double> g(x, offset);
      EXPECT_EQ(e9_ownzvksMulCInplace_64f(1.0 / 3.0, g.data(), n), zvksStsOk);
      for (int i = 0; i < n; ++i) EXPECT_EQ(g.at(i), x[i] * (1.0 / 3.0)) << n << " " << offset;
      EXPECT_TRUE(g.guardsIntact());
    }
  // Below and above 0x200000 bytes, where the fill streams.
  for (size_t n : {size_t{1000}, size_t{0x200000 / 8 + 3}}) {
    zvks_test::Guarded<double> g(std::vector<double>(n, -1.0), 8);
    EXPECT_EQ(e9_ownzvksFftZero_64f(g.data(), static_cast<int>(n)), zvksStsOk);
    EXPECT_EQ(g.values(), std::vector<double>(n, 0.0));
    EXPECT_EQ(std::bit_cast<uint64_t>(g.at(n - 1)), 0u);
    EXPECT_TRUE(g.guardsIntact());
  }
}

}  // namespace
