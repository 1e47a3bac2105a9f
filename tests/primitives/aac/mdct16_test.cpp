// The 16-bit MDCT: its specs and sizes, and its transform against the defining sum X[k] = 2 sum x cos(...).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
#include <random>
#include <string_view>
#include <vector>

#include "aac/dispatch_rows.h"
#include "aac/mdct16_spec.h"
#include "mdct_reference.h"
#include "support/guarded.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::Guarded;
using zvks_test::MdctCosines;

// A spec built at one level in a buffer of its own size query.
struct BuiltMdct {
  // The size query and init come in as function pointers so that a test can take both from one
  // level. The offset moves the spec's start inside its buffer, and the init buffer starts one
  // byte in, so init meets unaligned memory. The init status is only stored; callers must assert
  // it before using spec.
  BuiltMdct(int len, decltype(&base_zvksMdctGetSize_16s) getSize, decltype(&base_zvksMdctInit_16s) init,
            size_t offset = 0) {
    EXPECT_EQ(getSize(len, &specSize, &initSize, &workSize), zvksStsOk);
    // The extra bytes make up for the shifted start, which leaves init exactly the size that the
    // query reported.
    specBuffer.assign(size_t(specSize) + offset, 0);
    initBuffer.assign(size_t(initSize) + 1, 0);
    status = init(&spec, len, specBuffer.data() + offset, initBuffer.data() + 1);
  }
  int specSize = 0, initSize = 0, workSize = 0;
  // These vectors own the memory behind spec, so the object must outlive each use of that pointer,
  // and a copy's spec would still aim at the original's buffer.
  std::vector<uint8_t> specBuffer, initBuffer;
  ZvksMdctSpec_16s* spec = nullptr;
  ZvksStatus status = -1;
};

TEST(Mdct16Spec, SizesOfTheEncodersLengthsAndTheSmallest) {
  struct Case {
    int len, spec, init, work;
  };
  // Exact byte counts: callers allocate by them, so a layout change that moves a size shows up
  // here.
  const Case cases[] = {{2048, 7176, 32, 10336}, {256, 1352, 32, 1376}, {64, 496, 32, 352}, {32, 392, 64, 192}};
  for (const Case& c : cases) {
    int spec = 0, init = 0, work = 0;
    ASSERT_EQ(zvksMdctGetSize_16s(c.len, &spec, &init, &work), zvksStsOk);
    EXPECT_EQ(spec, c.spec) << c.len;
    EXPECT_EQ(init, c.init) << c.len;
    EXPECT_EQ(work, c.work) << c.len;
  }
  // Starting 7 bytes in makes the alignment check at the end meaningful: init itself has to find a
  // 32-byte boundary within the queried size.
  const BuiltMdct built(2048, base_zvksMdctGetSize_16s, base_zvksMdctInit_16s, 7);
  ASSERT_EQ(built.status, zvksStsOk);
  EXPECT_EQ(built.spec->id, 57);
  EXPECT_EQ(built.spec->workBytes, 10336);
  // The inner FFT has a quarter as many points as the transform has inputs: 2048 / 4 = 512 = 2^9.
  EXPECT_EQ(built.spec->innerOrder, 9);
  EXPECT_EQ(built.spec->fftSpec->workBytes, 8224);
  EXPECT_EQ(built.spec->fftSpec->useFloatPath, 1);
  EXPECT_EQ(built.spec->fftSpec->floatSpec->workBytes, 4096);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(built.spec) % 32, 0u);
}

TEST(Mdct16Spec, TwiddlesAndInnerPaths) {
  struct Case {
    int len;
    int16_t first[2], last[2];
  };
  // Each pair fits sin and cos of 2 pi (k + 1/8) / N, scaled by 16384. For N = 32 and k = 0 the
  // angle is 0.02454, giving 402 and 16379; for k = 7 it is 1.399, giving 16143 and 2801.
  const Case cases[] = {{32, {402, 16379}, {16143, 2801}}, {2048, {6, 16384}, {16384, 44}}, {256, {50, 16384}, {}}};
  for (const Case& c : cases) {
    const BuiltMdct built(c.len, zvksMdctGetSize_16s, zvksMdctInit_16s);
    ASSERT_EQ(built.status, zvksStsOk);
    EXPECT_EQ(built.spec->twiddles[0], c.first[0]);
    EXPECT_EQ(built.spec->twiddles[1], c.first[1]);
    // An empty last pair is zero-filled, and that zero marks a case with no expectation for the
    // table's end.
    if (c.last[0] != 0) {
      // N / 4 pairs fill N / 2 entries, so the last pair of N = 32 sits at indices 14 and 15.
      EXPECT_EQ(built.spec->twiddles[c.len / 2 - 2], c.last[0]);
      EXPECT_EQ(built.spec->twiddles[c.len / 2 - 1], c.last[1]);
    }
  }
  // Lengths 32 and 64 lie on either side of the switch of inner path: 8 points run in integers, 16
  // points in single precision.
  const BuiltMdct n32(32, zvksMdctGetSize_16s, zvksMdctInit_16s);
  EXPECT_EQ(n32.spec->fftSpec->order, 3);
  EXPECT_EQ(n32.spec->fftSpec->useFloatPath, 0);
  const BuiltMdct n64(64, zvksMdctGetSize_16s, zvksMdctInit_16s);
  EXPECT_EQ(n64.spec->fftSpec->useFloatPath, 1);
  EXPECT_EQ(n64.spec->fftSpec->floatSpec->order, 4);
  EXPECT_EQ(n64.spec->fftSpec->floatSpec->id, 4);
  EXPECT_EQ(n64.spec->fftSpec->floatSpec->workBytes, 0);
}

TEST(Mdct16Spec, ChecksSizesBeyond32BitsAndRelease) {
  int a = 0, b = 0, c = 0;
  // 16 is a power of two but below the smallest length, 32; 31 and 48 are not powers of two.
  for (int len : {16, 31, 48, 0, -64}) EXPECT_EQ(zvksMdctGetSize_16s(len, &a, &b, &c), zvksStsLengthErr) << len;
  // Length 7 is wrong as well, so this shows that null pointers are checked before the length.
  EXPECT_EQ(zvksMdctGetSize_16s(7, nullptr, &b, &c), zvksStsNullPointerErr);
  // The sizes of the largest lengths do not fit 32 bits: a length error, not a wrapped size.
  EXPECT_EQ(zvksMdctGetSize_16s(1 << 30, &a, &b, &c), zvksStsLengthErr);
  // Order 28 is the inner FFT of length 2^30, as 2^30 / 4 = 2^28. The 16-bit spec already
  // overflows there, while the float one lasts one order longer.
  EXPECT_EQ(base_ownzvksFftGetSizeComplex_16sc(28, 8, 0, &a, &b, &c), zvksStsOrderErr);
  EXPECT_EQ(base_ownzvksFftGetSizeComplex_32fc(28, 8, 0, &a, &b, &c), zvksStsOk);  // a gigabyte still fits
  EXPECT_EQ(base_ownzvksFftGetSizeComplex_32fc(29, 8, 0, &a, &b, &c), zvksStsOrderErr);
  // Flag 3 combines two normalisations; the accepted values used in these tests are 1, 2, 4 and 8.
  EXPECT_EQ(base_ownzvksFftGetSizeComplex_32fc(5, 3, 0, &a, &b, &c), zvksStsFlagErr);

  // The 0xEE fill lets the later id check tell a written 0 from memory that init never touched.
  std::vector<uint8_t> spec(8000, 0xEE), init(64, 0);
  ZvksMdctSpec_16s* out = nullptr;
  for (int len : {32, 64, 256, 2048})
    EXPECT_EQ(zvksMdctInit_16s(&out, len, spec.data(), nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMdctInit_16s(&out, 48, spec.data(), init.data()), zvksStsLengthErr);
  EXPECT_EQ(out, nullptr);
  // An inner build that fails on a missing init buffer leaves its id 0.
  ZvksFftSpecComplex_16sc* inner = nullptr;
  EXPECT_EQ(base_ownzvksFftInitComplex_16sc(&inner, 6, 8, 0, spec.data(), nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(inner, nullptr);
  int32_t id = -1;
  // Finds the spec as init does, at the next 32-byte boundary. The outer % 32 turns a distance of
  // 32 into 0 for a buffer that is already aligned; a remainder of 16 gives 16. The copy reads the
  // id without forming a spec pointer, since inner stayed null.
  std::memcpy(&id, spec.data() + (32 - reinterpret_cast<uintptr_t>(spec.data()) % 32) % 32, 4);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(base_ownzvksFftInitComplex_16sc(&inner, 6, 3, 0, spec.data(), init.data()), zvksStsFlagErr);

  BuiltMdct built(256, zvksMdctGetSize_16s, zvksMdctInit_16s);
  ASSERT_EQ(built.status, zvksStsOk);
  EXPECT_EQ(zvksMdctFree_16s(nullptr), zvksStsNullPointerErr);
  // Release clears the id and leaves the memory to its owner, so the spec can still be read here
  // and a second release is caught as a context error.
  EXPECT_EQ(zvksMdctFree_16s(built.spec), zvksStsOk);
  EXPECT_EQ(built.spec->id, 0);
  EXPECT_EQ(zvksMdctFree_16s(built.spec), zvksStsContextErr);
  std::vector<int16_t> x(256, 1), y(128, 7);
  // The spec is examined before the data pointers: a released spec is reported even though source
  // and destination are null.
  EXPECT_EQ(zvksMdctFwd_16s_Sfs(nullptr, nullptr, built.spec, 0, nullptr), zvksStsContextErr);
  EXPECT_EQ(zvksMdctFwd_16s_Sfs(x.data(), y.data(), nullptr, 0, nullptr), zvksStsNullPointerErr);
  for (int16_t v : y) EXPECT_EQ(v, 7);
}

// X[k] 2^-sf of the defining sum.
std::vector<long double> exactMdct(const std::vector<int16_t>& x, int sf) {
  const MdctCosines cs(int(x.size()) / 2);
  auto sums = zvks_test::mdctSums(cs, std::vector<long double>(x.begin(), x.end()));
  // The helper's sums lack the factor 2 of the definition, so it is applied here with the scale.
  // The result is clamped to the 16-bit range but not rounded, so the callers' tolerances also
  // cover rounding.
  for (auto& s : sums) s = std::min(32767.0L, std::max(-32768.0L, 2 * s * std::exp2((long double)-sf)));
  return sums;
}

std::vector<int16_t> randomBlock(int len, int amplitude, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> any(-amplitude, amplitude);
  std::vector<int16_t> x(static_cast<size_t>(len));
  // An amplitude of 32768 draws up to +32768, one beyond int16_t; the clamp brings it to 32767 and
  // keeps -32768 possible.
  for (auto& v : x) v = int16_t(std::clamp(any(gen), -32768, 32767));
  return x;
}

TEST(Mdct16, FollowsTheSumAtEveryLevel) {
  const auto getSizes = ZVKS_VARIANTS(zvksMdctGetSize_16s);
  const auto inits = ZVKS_VARIANTS(zvksMdctInit_16s);
  const auto transforms = ZVKS_VARIANTS(zvksMdctFwd_16s_Sfs);
  struct Case {
    int len, amplitude, sf;
  };
  // 32768 reaches both ends of the 16-bit range, 23168 is the largest peak that still gets a
  // headroom shift of 1, and 700 leaves room for a larger one.
  const Case cases[] = {{32, 32768, 8}, {64, 30000, 9},    {256, 32768, 11}, {256, 23168, 10},
                        {256, 700, 5},  {2048, 32768, 14}, {2048, 3000, 10}, {512, 16384, 12}};
  for (size_t v = 0; v < transforms.size(); ++v) {
    if (!transforms[v].runnable) continue;
    SCOPED_TRACE(transforms[v].level);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "N " << c.len << " amplitude " << c.amplitude);
      // Index v takes the size query, init and transform from the same level, so a spec is run by
      // the level that built it.
      const BuiltMdct built(c.len, getSizes[v].fn, inits[v].fn);
      ASSERT_EQ(built.status, zvksStsOk);
      const auto x = randomBlock(c.len, c.amplitude, uint32_t(c.len + c.amplitude));
      const auto exact = exactMdct(x, c.sf);
      // Different start offsets for source and destination, and a work buffer one byte in,
      // exercise unaligned access.
      Guarded<int16_t> src(x, 3), dst(size_t(c.len / 2), 5);
      std::vector<uint8_t> work(size_t(built.workSize) + 1);
      ASSERT_EQ(transforms[v].fn(src.data(), dst.data(), built.spec, c.sf, work.data() + 1), zvksStsOk);
      for (int k = 0; k < c.len / 2; ++k) ASSERT_NEAR(dst.at(size_t(k)), exact[size_t(k)], 4.0) << "k " << k;
      EXPECT_TRUE(dst.guardsIntact());
      // Without a work buffer the call allocates one and gives the same coefficients.
      Guarded<int16_t> again(size_t(c.len / 2), 0);
      ASSERT_EQ(transforms[v].fn(src.data(), again.data(), built.spec, c.sf, nullptr), zvksStsOk);
      // Equality is exact although this destination starts at another offset, so neither alignment
      // nor the origin of the work buffer may change a bit of the result.
      EXPECT_EQ(again.values(), dst.values());
    }
  }
}

TEST(Mdct16, PinnedImpulseHeadroomAndScales) {
  const BuiltMdct built(256, zvksMdctGetSize_16s, zvksMdctInit_16s);
  std::vector<int16_t> x(256, 0), y(128);
  x[0] = 16384;
  ASSERT_EQ(zvksMdctFwd_16s_Sfs(x.data(), y.data(), built.spec, 8, nullptr), zvksStsOk);
  // A single sample at n = 0 gives 2 * 16384 / 2^8 = 128 times one cosine. For k = 0 the angle is
  // 2 pi / 256 * 64.5 * 0.5 = 0.79, and 128 * 0.703 rounds to 90.
  const int16_t expected[6] = {90, -92, -87, 94, 85, -96};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(y[size_t(k)], expected[k], 2) << k;
  // The headroom shift comes from the largest magnitude: 1 (shift 15), 23168 and 23169 (shifts 1 and 0), -32768.
  for (int16_t peak : {int16_t(1), int16_t(23168), int16_t(23169), int16_t(-32768)}) {
    std::vector<int16_t> block(256, 0);
    block[37] = peak;
    block[200] = int16_t(peak / 2);
    // A peak of 1 would vanish under a positive scale, so -6 multiplies by 64 and brings the
    // coefficients up to 128. Its second sample, 1 / 2, is 0 in integers.
    const int sf = peak == 1 ? -6 : 8;
    const auto exact = exactMdct(block, sf);
    ASSERT_EQ(zvksMdctFwd_16s_Sfs(block.data(), y.data(), built.spec, sf, nullptr), zvksStsOk);
    for (int k = 0; k < 128; ++k) ASSERT_NEAR(y[size_t(k)], exact[size_t(k)], 3.0) << peak << " k " << k;
  }
  // Every sample at the most negative value is the case with no headroom and the largest possible
  // input energy.
  std::vector<int16_t> constant(256, -32768);
  const auto exact = exactMdct(constant, 10);
  ASSERT_EQ(zvksMdctFwd_16s_Sfs(constant.data(), y.data(), built.spec, 10, nullptr), zvksStsOk);
  for (int k = 0; k < 128; ++k) ASSERT_NEAR(y[size_t(k)], exact[size_t(k)], 2.0) << k;
  // Extreme scale factors act as the clamped final factors: all zeros, or every nonzero value saturated.
  ASSERT_EQ(zvksMdctFwd_16s_Sfs(constant.data(), y.data(), built.spec, INT_MAX, nullptr), zvksStsOk);
  for (int16_t v : y) EXPECT_EQ(v, 0);
  ASSERT_EQ(zvksMdctFwd_16s_Sfs(constant.data(), y.data(), built.spec, INT_MIN, nullptr), zvksStsOk);
  for (int k = 0; k < 128; ++k) {
    EXPECT_TRUE(y[size_t(k)] == 0 || y[size_t(k)] == 32767 || y[size_t(k)] == -32768) << k;
    // The sign is compared only for bins whose exact value at scale 10 exceeds 4; nearer to zero,
    // the rounding error could decide the sign before saturation magnifies it.
    if (std::fabs(exact[size_t(k)]) > 4) {
      EXPECT_EQ(y[size_t(k)] > 0, exact[size_t(k)] > 0) << k;
    }
  }
  // Silence gives zeros whatever the scale.
  std::vector<int16_t> zeros(256, 0);
  // The fill of 5 proves that the zeros are written and not left over from an earlier call.
  std::fill(y.begin(), y.end(), 5);
  ASSERT_EQ(zvksMdctFwd_16s_Sfs(zeros.data(), y.data(), built.spec, -100, nullptr), zvksStsOk);
  for (int16_t v : y) EXPECT_EQ(v, 0);
}

TEST(Mdct16InnerFft, OrderZeroAndTheTwoRoundings) {
  std::vector<uint8_t> buffer(4096), init(256);
  ZvksFftSpecComplex_16sc* spec = nullptr;
  // Order 0 is a single point, so the transform reduces to scaling: 5 / 2 = 2.5 becomes 3 and -3 /
  // 2 = -1.5 becomes -1, ties going upward.
  ASSERT_EQ(base_ownzvksFftInitComplex_16sc(&spec, 0, 8, 0, buffer.data(), init.data()), zvksStsOk);
  Zvks16sc pair{5, -3}, out{};
  ASSERT_EQ(base_ownzvksFftFwdComplex_16sc_Sfs(&pair, &out, spec, 1, nullptr), zvksStsOk);
  EXPECT_EQ(out.re, 3);  // 2.5 rounds up
  EXPECT_EQ(out.im, -1);
  for (int order : {3, 4, 6}) {
    for (int hint : {0, 2}) {
      ASSERT_EQ(base_ownzvksFftInitComplex_16sc(&spec, order, 8, hint, buffer.data(), init.data()), zvksStsOk);
      // Integer arithmetic needs both a small order and hint 0; hint 2 selects the float path even
      // at order 3.
      const bool integer = order <= 3 && hint == 0;
      EXPECT_EQ(spec->useFloatPath, integer ? 0 : 1);
      for (int16_t v : {int16_t(3), int16_t(1)}) {
        std::vector<Zvks16sc> data(size_t(1) << order, Zvks16sc{v, 0}), result(data.size());
        // A constant input puts n * v into bin 0, and the scale order + 1 divides that by 2n,
        // leaving v / 2. For v = 3 both roundings of 1.5 give 2; v = 1 tells the paths apart, 0.5
        // going to 1 or to 0.
        ASSERT_EQ(base_ownzvksFftFwdComplex_16sc_Sfs(data.data(), result.data(), spec, order + 1, nullptr), zvksStsOk);
        EXPECT_EQ(result[0].re, v == 3 ? 2 : (integer ? 1 : 0)) << order << " " << hint;  // v/2: ties up or to even
        EXPECT_EQ(result[0].im, 0);
        for (size_t k = 1; k < result.size(); ++k) EXPECT_TRUE(result[k].re == 0 && result[k].im == 0);
      }
    }
  }
  std::vector<uint8_t> floatBuffer(4096);
  ZvksFftSpecComplex_32fc* floatSpec = nullptr;
  ASSERT_EQ(base_ownzvksFftInitComplex_32fc(&floatSpec, 4, 8, 0, floatBuffer.data(), nullptr), zvksStsOk);
  Zvks16sc any{};
  // The float spec carries a different id, so the 16-bit transform must refuse it before using its
  // fields.
  EXPECT_EQ(base_ownzvksFftFwdComplex_16sc_Sfs(&any, &any, reinterpret_cast<const ZvksFftSpecComplex_16sc*>(floatSpec),
                                               0, nullptr),
            zvksStsContextErr);
}

// A radix-2 transform in long double, the reference of the float paths.
void referenceFft(std::vector<std::complex<long double>>& a) {
  const size_t n = a.size();
  // j counts in bit-reversed order by carrying from the top bit down: for n = 8 it runs 4, 2, 6, 1
  // and so on. Swapping only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const long double angle = -2 * 3.14159265358979323846264338327950288L / len;
    std::vector<std::complex<long double>> w(len / 2);
    // Each factor is computed directly and not by repeated multiplication, which would accumulate
    // error at the large orders.
    for (size_t k = 0; k < len / 2; ++k) w[k] = std::polar(1.0L, angle * k);
    for (size_t i = 0; i < n; i += len)
      for (size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k], t = a[i + k + len / 2] * w[k];
        a[i + k] = u + t;
        a[i + k + len / 2] = u - t;
      }
  }
}

// Every order of the single-precision path at every level: the spec built in exactly the bytes its size query
// reports, the transform in place as the 16-bit FFT runs it.
TEST(Mdct16InnerFft, FloatPathOfEveryOrder) {
  const auto getSizes = ZVKS_VARIANTS(ownzvksFftGetSizeComplex_32fc);
  const auto inits = ZVKS_VARIANTS(ownzvksFftInitComplex_32fc);
  const auto transforms = ZVKS_VARIANTS(ownzvksFftFwdComplex_32fc);
  for (size_t v = 0; v < transforms.size(); ++v) {
    if (!transforms[v].runnable) continue;
    for (int order = 0; order <= 17; ++order) {
      SCOPED_TRACE(testing::Message() << transforms[v].level << " order " << order);
      int specSize = 0, initSize = 0, workSize = 0;
      ASSERT_EQ(getSizes[v].fn(order, 8, 0, &specSize, &initSize, &workSize), zvksStsOk);
      std::vector<uint8_t> specBuffer(static_cast<size_t>(specSize)), initBuffer(static_cast<size_t>(initSize) + 1),
          work(static_cast<size_t>(workSize));
      ZvksFftSpecComplex_32fc* spec = nullptr;
      // A zero size means that no buffer is needed, and null is passed in that case, here and for
      // the work buffer.
      ASSERT_EQ(inits[v].fn(&spec, order, 8, 0, specBuffer.data(), initSize ? initBuffer.data() : nullptr), zvksStsOk);
      const size_t n = size_t(1) << order;
      std::mt19937 gen{static_cast<uint32_t>(order)};
      std::uniform_int_distribution<int> any(-32768, 32767);
      std::vector<Zvks32fc> data(n);
      std::vector<std::complex<long double>> expected(n);
      for (size_t i = 0; i < n; ++i) {
        // Braces evaluate left to right, so the real part is drawn first with any compiler.
        data[i] = {float(any(gen)), float(any(gen))};
        expected[i] = {data[i].re, data[i].im};
      }
      referenceFft(expected);
      ASSERT_EQ(transforms[v].fn(data.data(), data.data(), spec, work.empty() ? nullptr : work.data()), zvksStsOk);
      // The error is measured against the typical size of an output, which grows with sqrt(n). At
      // order 10 the scale is 32768 * 32 = 1048576, so about 10 units are allowed.
      long double worst = 0, scale = 32768.0L * std::sqrt((long double)n);
      for (size_t k = 0; k < n; ++k)
        worst = std::max(worst, std::abs(std::complex<long double>(data[k].re, data[k].im) - expected[k]));
      EXPECT_LT(worst / scale, 1e-5L);
    }
  }
}

// The 16-bit FFT on both paths and under every normalisation flag against the DFT.
TEST(Mdct16InnerFft, NormalisationsOnBothPaths) {
  // One pair of buffers serves all the cases, as each init builds its spec anew; both are sized
  // for the largest order, 9.
  std::vector<uint8_t> specBuffer(1 << 16), init(1 << 12);
  for (int order : {1, 2, 3, 5, 9})
    for (int flag : {1, 2, 4, 8}) {
      SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
      ZvksFftSpecComplex_16sc* spec = nullptr;
      ASSERT_EQ(base_ownzvksFftInitComplex_16sc(&spec, order, flag, 0, specBuffer.data(), init.data()), zvksStsOk);
      const size_t n = size_t(1) << order;
      std::mt19937 gen{static_cast<uint32_t>(order * 10 + flag)};
      std::uniform_int_distribution<int> any(-2000, 2000);
      std::vector<Zvks16sc> data(n), out(n);
      for (auto& z : data) z = {int16_t(any(gen)), int16_t(any(gen))};
      // Flag 1 divides the forward transform by n and flag 4 by sqrt(n); 2 and 8 leave it
      // unscaled.
      const long double norm = flag == 1 ? 1.0L / n : flag == 4 ? 1.0L / std::sqrt((long double)n) : 1.0L;
      const int sf = order / 2;
      ASSERT_EQ(base_ownzvksFftFwdComplex_16sc_Sfs(data.data(), out.data(), spec, sf, nullptr), zvksStsOk);
      for (size_t k = 0; k < n; ++k) {
        std::complex<long double> sum = 0;
        for (size_t m = 0; m < n; ++m)
          sum += std::complex<long double>(data[m].re, data[m].im) *
                 std::polar(1.0L, -2 * 3.14159265358979323846264338327950288L * ((m * k) % n) / n);
        sum *= norm * std::exp2((long double)-sf);
        // The reference is clamped because the transform saturates; the tolerance takes in
        // rounding on either path.
        ASSERT_NEAR(out[k].re, std::clamp(sum.real(), -32768.0L, 32767.0L), 2.0) << k;
        ASSERT_NEAR(out[k].im, std::clamp(sum.imag(), -32768.0L, 32767.0L), 2.0) << k;
      }
    }
}

}  // namespace
