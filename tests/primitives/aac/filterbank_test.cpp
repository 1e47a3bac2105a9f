// The windowed 32-bit filterbanks: window tables, analysis and synthesis against their defining sums, and the
// reconstruction of a signal through a run of frames.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "aac/dispatch_rows.h"
#include "aac/windows.h"
#include "mdct_reference.h"
#include "support/guarded.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::Guarded;
using zvks_test::MdctCosines;

// A long double constant of the test's own keeps the reference's rounding far below one table unit
// of 2^-31 where long double is wider than double.
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// Sums the power series of I0, where each term is the one before times (x / 2k)^2. For x = 2 the
// terms run 1, 1, 1/4, 1/36. The largest argument used here is 6 pi, about 18.8, so the terms
// shrink from k = 10 on and 299 of them are ample.
long double besselI0(long double x) {
  long double sum = 1, term = 1;
  for (int k = 1; k < 300; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// The exact rising half of a window of 2 half points: sine, or KBD with alpha 4 (long) and 6 (short).
std::vector<long double> risingHalf(int shape, int half) {
  std::vector<long double> w(static_cast<size_t>(half));
  if (shape == zvksSineWindow) {
    for (int i = 0; i < half; ++i) w[size_t(i)] = std::sin(kPi * (i + 0.5L) / (2 * half));
    return w;
  }
  // The length alone selects alpha, so only halves of 1024 and 128 points are meaningful here. The
  // variable quarter is the centre of the Kaiser window, where r is 0 and the Bessel argument
  // peaks.
  const long double alpha = half == 1024 ? 4 : 6, quarter = half / 2.0L;
  // The Kaiser window has one point more than the half it yields. It is symmetric about its
  // centre, and at both ends the root is 0 and the value is I0(0) = 1.
  std::vector<long double> kaiser(size_t(half + 1));
  long double total = 0;
  for (int j = 0; j <= half; ++j) {
    const long double r = (j - quarter) / quarter;
    total += kaiser[size_t(j)] = besselI0(kPi * alpha * std::sqrt(1 - r * r));
  }
  long double running = 0;
  // Each point is the root of a running share of the total. As the Kaiser values are symmetric,
  // the sums up to i and up to half - 1 - i add up to the total, so the squares of those two
  // points add up to 1, which the overlap-add relies on. The last Kaiser value is never added, so
  // the curve ends just below 1.
  for (int i = 0; i < half; ++i) w[size_t(i)] = std::sqrt((running += kaiser[size_t(i)]) / total);
  return w;
}

TEST(FilterbankWindows, FollowTheirFormulas) {
  struct Table {
    const int32_t* values;
    int shape, half;
    int32_t first[3], last[3];
  };
  // The pinned ends do not depend on risingHalf, so a mistake in that reference cannot hide one in
  // the tables.
  const Table tables[] = {
      {zvks::once::kSineLong.data(), 0, 1024, {1647099, 4941294, 8235476}, {2147467857, 2147477963, 2147483016}},
      {zvks::once::kSineShort.data(), 0, 128, {13176712, 39528151, 65873638}, {2146473080, 2147119825, 2147443222}},
      {zvks::once::kKbdLong.data(), 1, 1024, {628271, 923387, 1174117}, {2147483327, 2147483449, 2147483556}},
      {zvks::once::kKbdShort.data(), 1, 128, {94051, 254850, 495460}, {2147483591, 2147483633, 2147483646}},
  };
  for (const Table& t : tables) {
    const auto exact = risingHalf(t.shape, t.half);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(t.values[i], t.first[i], 8);
      EXPECT_NEAR(t.values[t.half - 3 + i], t.last[i], 8);
    }
    for (int i = 0; i < t.half; ++i) {
      // Sine entries must equal the exact value times 2^31 rounded to nearest; the KBD entries may
      // differ by up to 8 units.
      if (t.shape == zvksSineWindow)
        ASSERT_EQ(t.values[i], int32_t(std::floor(exact[size_t(i)] * 2147483648.0L + 0.5L))) << i;
      else
        ASSERT_NEAR(t.values[i], exact[size_t(i)] * 2147483648.0L, 8.0) << i;
    }
  }
}

// The real window of a sequence over 2048 samples (256 for the first short window).
std::vector<long double> analysisWindow(int sequence, int shape, int previousShape) {
  // The rise takes the previous frame's shape and the fall the current one. Two neighbouring
  // frames thus use the same shape where they overlap, which reconstruction needs when the shape
  // changes.
  const auto riseLong = risingHalf(previousShape, 1024), fallLong = risingHalf(shape, 1024);
  const auto riseShort = risingHalf(previousShape, 128), fallShort = risingHalf(shape, 128);
  if (sequence == zvksEightShortSequence) {
    std::vector<long double> w(256);
    for (int i = 0; i < 128; ++i) {
      w[size_t(i)] = riseShort[size_t(i)];
      w[size_t(128 + i)] = fallShort[size_t(127 - i)];
    }
    return w;
  }
  std::vector<long double> w(2048, 0);
  for (int i = 0; i < 1024; ++i) {
    // A stop window's rise is 448 zeros, a 128-point short rise and 448 ones, 1024 points in all.
    // The short slope lies where the fall of a start window or the last short window ends.
    w[size_t(i)] = sequence == zvksLongStopSequence ? (i < 448   ? 0
                                                       : i < 576 ? riseShort[size_t(i - 448)]
                                                                 : 1)
                                                    : riseLong[size_t(i)];
    // A start window mirrors this: 448 ones, a short fall read backwards (index 127 at i = 448, 0
    // at i = 575), then 448 zeros.
    w[size_t(1024 + i)] = sequence == zvksLongStartSequence ? (i < 448   ? 1
                                                               : i < 576 ? fallShort[size_t(575 - i)]
                                                                         : 0)
                                                            : fallLong[size_t(1023 - i)];
  }
  return w;
}

// The bounds are inclusive, and the fixed seed gives the same samples on each run with a given
// standard library.
std::vector<int32_t> randomSamples(size_t count, int32_t bound, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int32_t> any(-bound, bound);
  std::vector<int32_t> v(count);
  for (auto& x : v) x = any(gen);
  return v;
}

TEST(FilterbankAnalysis, IsTheWindowedMdctSum) {
  const MdctCosines longCos(1024), shortCos(128);
  const auto input = randomSamples(2048, 1 << 24, 11);
  for (const auto& analysis : ZVKS_VARIANTS(zvksFilterbankAnalysis_32s)) {
    if (!analysis.runnable) continue;
    for (int sequence = 0; sequence < 4; ++sequence)
      for (int shape = 0; shape < 2; ++shape)
        for (int previous = 0; previous < 2; ++previous) {
          SCOPED_TRACE(testing::Message()
                       << analysis.level << " sequence " << sequence << " shapes " << shape << ", " << previous);
          // The transform works in place, so each case starts from a fresh copy of the input, at
          // an offset that changes with sequence and shape.
          Guarded<int32_t> block(input, size_t(4 * sequence + shape));
          ASSERT_EQ(analysis.fn(block.data(), sequence, shape, previous, 2048), zvksStsOk);
          const auto w = analysisWindow(sequence, shape, previous);
          const bool isShort = sequence == zvksEightShortSequence;
          const int n = isShort ? 128 : 1024;
          std::vector<long double> windowed(size_t(2 * n));
          for (int i = 0; i < 2 * n; ++i) windowed[size_t(i)] = input[size_t(i)] * w[size_t(i)];
          // The reference is built from the untouched input, not from the block, which now holds
          // the result. The outputs are the defining sums divided by 2n: by 2048 for long windows
          // and 256 for short ones.
          const auto sums = zvks_test::mdctSums(isShort ? shortCos : longCos, windowed);
          for (int k = 0; k < n; ++k) ASSERT_NEAR(block.at(size_t(k)), sums[size_t(k)] / (2 * n), 8.0) << "k " << k;
          // The second half keeps the windowed samples (halved); a short window leaves the rest as it was.
          for (int i = n; i < 2 * n; ++i) ASSERT_NEAR(block.at(size_t(i)), windowed[size_t(i)] / 2, 1.0) << "i " << i;
          // One call with the short sequence transforms only the first 256 samples; the other 1792
          // must come back bit for bit.
          for (int i = 2 * n; i < 2048; ++i) ASSERT_EQ(block.at(size_t(i)), input[size_t(i)]);
          EXPECT_TRUE(block.guardsIntact());
        }
  }
}

// The synthesis output of the defining sums: y = (1/16) of the inverse sums, windowed and halved, overlap-added.
struct SynthesisReference {
  std::vector<long double> out, overlap;
};
SynthesisReference synthesisReference(const std::vector<int32_t>& coefficients, const std::vector<int32_t>& overlap,
                                      int sequence, int shape, int previous) {
  // The output starts as the old overlap, to which the first half of the new frame is added, while
  // the new overlap starts at zero and is replaced.
  SynthesisReference r{std::vector<long double>(overlap.begin(), overlap.end()), std::vector<long double>(1024, 0)};
  std::vector<long double> z(2048, 0);
  if (sequence == zvksEightShortSequence) {
    const MdctCosines cs(128);
    const auto riseFirst = risingHalf(previous, 128), rise = risingHalf(shape, 128);
    // The eight short blocks take 128 coefficients each, and their 256-point windows start 128
    // apart from sample 448. The last one ends at 448 + 7 * 128 + 256 = 1600, so z stays zero
    // before 448 and from 1600 on.
    for (int w = 0; w < 8; ++w) {
      const auto y = zvks_test::inverseMdctSums(
          cs, std::vector<long double>(coefficients.begin() + 128 * w, coefficients.begin() + 128 * (w + 1)));
      for (int j = 0; j < 256; ++j) {
        // Only the first short window meets the previous frame, so only its rise uses the previous
        // shape; the other seven overlap windows of their own frame. The fall is the rise read
        // backwards.
        const long double window = j < 128 ? (w == 0 ? riseFirst : rise)[size_t(j)] : rise[size_t(255 - j)];
        z[size_t(448 + 128 * w + j)] += y[size_t(j)] / 16 * window / 2;
      }
    }
  } else {
    const MdctCosines cs(1024);
    const auto y = zvks_test::inverseMdctSums(cs, std::vector<long double>(coefficients.begin(), coefficients.end()));
    // Synthesis uses the same window as analysis, so a sample is weighted by its square overall,
    // and the squares of two overlapping halves add up to 1.
    const auto w = analysisWindow(sequence, shape, previous);
    for (int j = 0; j < 2048; ++j) z[size_t(j)] = y[size_t(j)] / 16 * w[size_t(j)] / 2;
  }
  for (int j = 0; j < 1024; ++j) {
    r.out[size_t(j)] += z[size_t(j)];
    r.overlap[size_t(j)] = z[size_t(1024 + j)];
  }
  return r;
}

TEST(FilterbankSynthesis, IsTheWindowedInverseSumWithOverlap) {
  const auto coefficients = randomSamples(1024, 1 << 16, 21);
  const auto overlap = randomSamples(1024, 1 << 20, 22);
  for (const auto& synthesis : ZVKS_VARIANTS(zvksFilterbankSynthesis_32s)) {
    if (!synthesis.runnable) continue;
    for (int sequence = 0; sequence < 4; ++sequence)
      for (int shape = 0; shape < 2; ++shape)
        for (int previous = 0; previous < 2; ++previous) {
          SCOPED_TRACE(testing::Message()
                       << synthesis.level << " sequence " << sequence << " shapes " << shape << ", " << previous);
          Guarded<int32_t> buffer(coefficients, size_t(4 * sequence));
          // The state gets offsets 4 and 12 while the buffer gets 0 to 12 in steps of 4, so the
          // two alignments are mostly unlike each other.
          Guarded<int32_t> state(overlap, size_t(8 * shape + 4));
          ASSERT_EQ(synthesis.fn(buffer.data(), state.data(), sequence, shape, previous, 1024), zvksStsOk);
          const auto expected = synthesisReference(coefficients, overlap, sequence, shape, previous);
          for (int j = 0; j < 1024; ++j) {
            ASSERT_NEAR(buffer.at(size_t(j)), expected.out[size_t(j)], 24.0) << "out " << j;
            ASSERT_NEAR(state.at(size_t(j)), expected.overlap[size_t(j)], 24.0) << "overlap " << j;
          }
          // Where the window is zero nothing may be added, not even a rounding unit, so the first
          // 448 outputs are the old overlap exactly.
          if (sequence == zvksLongStopSequence || sequence == zvksEightShortSequence) {
            for (int j = 0; j < 448; ++j) ASSERT_EQ(buffer.at(size_t(j)), overlap[size_t(j)]);
          }
          // The frame's last nonzero sample is 1599, which is 575 in the second half, so the saved
          // overlap must be exactly zero from 576 on.
          if (sequence == zvksLongStartSequence || sequence == zvksEightShortSequence) {
            for (int j = 576; j < 1024; ++j) ASSERT_EQ(state.at(size_t(j)), 0);
          }
          EXPECT_TRUE(buffer.guardsIntact());
          EXPECT_TRUE(state.guardsIntact());
        }
  }
}

// Analysis then synthesis, frame after frame, gives the signal back (scaled by 1/128) through long, start and stop
// windows and changes of shape.
TEST(Filterbanks, AnalysisThenSynthesisReconstructs) {
  // Each start (1) is followed directly by a stop (3): the short fall of the one and the short
  // rise of the other cover the same 128 samples, so the pair reconstructs without short blocks
  // between them. An order such as 1, 0 would not.
  const int sequences[] = {0, 0, 1, 3, 0, 1, 3, 0, 0, 1, 3, 0};
  const int shapes[] = {0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1};
  constexpr int kFrames = 12;
  std::mt19937 gen(5);
  std::vector<int32_t> signal(1024 * (kFrames + 1));
  for (size_t i = 0; i < signal.size(); ++i)
    signal[i] =
        int32_t(3e6 * std::sin(0.0123 * double(i)) + 1e6 * std::sin(0.37 * double(i))) + int32_t(gen() % 20001) - 10000;
  for (int level = 0; level < 5; ++level) {
    const auto analysis = ZVKS_VARIANTS(zvksFilterbankAnalysis_32s)[size_t(level)];
    const auto synthesis = ZVKS_VARIANTS(zvksFilterbankSynthesis_32s)[size_t(level)];
    if (!analysis.runnable) continue;
    SCOPED_TRACE(analysis.level);
    std::vector<int32_t> overlap(1024, 0);
    int previous = 0;
    long double worst = 0, squares = 0;
    int samples = 0;
    for (int f = 0; f < kFrames; ++f) {
      std::vector<int32_t> block(2048, 0);
      for (int i = 0; i < 2048; ++i) {
        // Frame f covers two blocks of signal from 1024 * (f - 1), half of them shared with the
        // next frame. Frame 0 therefore begins with 1024 zeros before the signal starts.
        const long long at = 1024LL * (f - 1) + i;
        block[size_t(i)] = at < 0 ? 0 : signal[size_t(at)];
      }
      ASSERT_EQ(analysis.fn(block.data(), sequences[f], shapes[f], previous, 2048), zvksStsOk);
      // Synthesis reads the 1024 coefficients at the front of the block and overwrites them with
      // output. The windowed samples that analysis left in the second half play no part.
      ASSERT_EQ(synthesis.fn(block.data(), overlap.data(), sequences[f], shapes[f], previous, 1024), zvksStsOk);
      // Updated only after both calls, since each needs the shape of the frame before; an earlier
      // update would give the rise the wrong slope.
      previous = shapes[f];
      if (f == 0) continue;  // the first frame's first half overlaps nothing
      for (int j = 0; j < 1024; ++j) {
        // The output of frame f is the signal from 1024 * (f - 1), one block behind the newest
        // input. Multiplying by 128 brings it back to input scale, so both limits below are in
        // input units: 8704 for the worst sample and 512 for the root mean square, against a
        // signal of about 4 million at its peak.
        const long double error = std::fabs(128.0L * block[size_t(j)] - signal[size_t(1024 * (f - 1) + j)]);
        worst = std::max(worst, error);
        squares += error * error;
        ++samples;
      }
    }
    // In output units: the inverse core's bound (its FFT's bin 0 gathers the rounding bias) and a few units on
    // average.
    EXPECT_LT(worst, 128.0L * 68) << "largest error of a reconstructed sample";
    EXPECT_LT(std::sqrt(squares / samples), 128.0L * 4) << "root mean square error";
  }
}

// Silence must stay exactly zero through both transforms, so rounding offsets may not leak into
// the result. With zero coefficients, synthesis hands out the old overlap unchanged for each
// sequence and leaves a zero overlap behind.
TEST(Filterbanks, ZerosAndOverlapPassThrough) {
  const auto overlap = randomSamples(1024, 1 << 28, 3);
  for (int sequence = 0; sequence < 4; ++sequence) {
    std::vector<int32_t> zeros(2048, 0);
    ASSERT_EQ(zvksFilterbankAnalysis_32s(zeros.data(), sequence, 1, 0, 2048), zvksStsOk);
    for (int32_t v : zeros) ASSERT_EQ(v, 0);
    std::vector<int32_t> buffer(1024, 0), state = overlap;
    ASSERT_EQ(zvksFilterbankSynthesis_32s(buffer.data(), state.data(), sequence, 0, 1, 1024), zvksStsOk);
    EXPECT_EQ(buffer, overlap) << sequence;
    for (int32_t v : state) ASSERT_EQ(v, 0);
  }
}

TEST(Filterbanks, ChecksInOrderAndWriteNothing) {
  for (size_t l = 0; l < 5; ++l) {
    const auto analysis = ZVKS_VARIANTS(zvksFilterbankAnalysis_32s)[l];
    const auto synthesis = ZVKS_VARIANTS(zvksFilterbankSynthesis_32s)[l];
    if (!analysis.runnable) continue;
    Guarded<int32_t> block(2048), overlap(1024);
    // Each call breaks several rules at once where it can, so the status shows which check comes
    // first: pointers, then sequence, then shapes, then length.
    EXPECT_EQ(analysis.fn(nullptr, 9, 9, 9, 0), zvksStsNullPointerErr);
    EXPECT_EQ(analysis.fn(block.data(), 4, 2, 0, 1024), zvksStsWindowSequenceErr);
    EXPECT_EQ(analysis.fn(block.data(), -1, 0, 0, 2048), zvksStsWindowSequenceErr);
    EXPECT_EQ(analysis.fn(block.data(), 0, 2, 0, 1024), zvksStsWindowShapeErr);
    // The previous shape is held to the same range as the current one.
    EXPECT_EQ(analysis.fn(block.data(), 0, 0, -1, 2048), zvksStsWindowShapeErr);
    // Analysis takes a length of 2048 and synthesis 1024, so each function is given the other's
    // length here and must refuse it.
    EXPECT_EQ(analysis.fn(block.data(), 0, 0, 0, 1024), zvksStsLengthErr);
    EXPECT_EQ(synthesis.fn(block.data(), nullptr, 7, 0, 0, 1024), zvksStsNullPointerErr);
    EXPECT_EQ(synthesis.fn(nullptr, overlap.data(), 0, 0, 0, 1024), zvksStsNullPointerErr);
    EXPECT_EQ(synthesis.fn(block.data(), overlap.data(), 4, 5, 0, 1024), zvksStsWindowSequenceErr);
    EXPECT_EQ(synthesis.fn(block.data(), overlap.data(), 3, 0, 2, 1024), zvksStsWindowShapeErr);
    EXPECT_EQ(synthesis.fn(block.data(), overlap.data(), 3, 0, 1, 2048), zvksStsLengthErr);
    EXPECT_TRUE(block.untouched());
    EXPECT_TRUE(overlap.untouched());
  }
}

}  // namespace
