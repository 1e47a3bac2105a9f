// paths_test.cpp: the block kernel against the mid-order kernel, and the decimation-by-8 path's pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "core/level.h"
#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "reference.h"
#include "support/aligned.h"
#include "support/variants.h"

namespace {

using zvks_test::Cld;
using Kernel = void(const Zvks32fc*, Zvks32fc*, uint64_t, const float*, const int32_t*, float*);
using Block = void(Zvks32fc*, uint64_t, const float*, float*, int);
using Builder = uint8_t*(int, const float*, int, uint8_t*);

struct Member {
  const char* level;
  Kernel* forward;
  Kernel* inverse;
  // A block kernel transforms its array in place and expects the points in bit-reversed order. Its
  // last argument picks the output layout: 1 for interleaved pairs, 0 for split groups of real and
  // imaginary parts.
  Block* blockForward;
  Block* blockInverse;
  Builder* twiddles;
};
const Member kMembers[] = {
    {"base", base_ownzvks_cFftFwd_32fc, base_ownzvks_cFftInv_32fc, base_ownzvks_cFftFwdBlock_32fc,
     base_ownzvks_cFftInvBlock_32fc, base_ownzvksFftInitTwiddles_32fc},
    {"n8", n8_ownzvks_cFftFwd_32fc, n8_ownzvks_cFftInv_32fc, n8_ownzvks_cFftFwdBlock_32fc, n8_ownzvks_cFftInvBlock_32fc,
     n8_ownzvksFftInitTwiddles_32fc},
    {"e9", e9_ownzvks_cFftFwd_32fc, e9_ownzvks_cFftInv_32fc, e9_ownzvks_cFftFwdBlock_32fc, e9_ownzvks_cFftInvBlock_32fc,
     e9_ownzvksFftInitTwiddles_32fc},
};

// Only the low `bits` bits take part: reverseBits(3, 4) turns 0011 into 1100, which is 12. Applied
// twice it gives back any x below 2^bits.
uint32_t reverseBits(uint32_t x, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1u) << (bits - 1 - b);
  return r;
}

// The arrays handed out through at32 carry 16 spare floats, so 2n floats still fit after the start
// moves up to a 32-byte boundary. src has no slack, as it is passed to the kernels where it lies.
struct Buffers {
  std::vector<float> sine, twiddles, src, reversed, mid, work;
  std::vector<int32_t> bitRev;
  explicit Buffers(size_t n)
      : sine(n / 2 + 8),
        twiddles(2 * n + 16),
        src(2 * n),
        reversed(2 * n + 16),
        mid(2 * n + 16),
        work(2 * n + 16),
        bitRev(n / 4 + 8) {}
  // 32-byte aligned starts inside the vectors.
  static float* at32(std::vector<float>& v) { return zvks_test::alignedIn(v.data(), 32); }
};

// The mid-order kernel reorders its input itself, while the block kernel gets it already
// reordered. With the same twiddles both must then produce the same bits.
TEST(BlockKernel, EqualsTheMidOrderKernelOnReversedData) {
  for (const Member& m : kMembers) {
    if (!zvks_test::levelRunnable(m.level)) continue;
    // This matters only for the split layout, whose groups are eight wide at e9 and four wide at
    // the other levels.
    const bool avx = std::string_view(m.level) == "e9";
    for (int c : {12, 13, 14, 15}) {
      SCOPED_TRACE(testing::Message() << m.level << " order " << c);
      const size_t n = size_t{1} << c;
      Buffers b(n);
      const float* sine = zvksFftSinTable1024_32f;
      int sineOrder = 10;
      if (c > 10) {
        base_ownzvksFftInitSinTable_32f(c, b.sine.data());
        sine = b.sine.data();
        sineOrder = c;
      }
      float* tw = Buffers::at32(b.twiddles);
      m.twiddles(c, sine, sineOrder, reinterpret_cast<uint8_t*>(tw));
      ownzvksFftInitBitRevTable(c, b.bitRev.data());
      std::mt19937 rng(c);
      std::uniform_real_distribution<float> dist(-1, 1);
      for (auto& v : b.src) v = dist(rng);
      for (int direction = 0; direction < 2; ++direction) {
        float* reversed = Buffers::at32(b.reversed);
        // The array is refilled for each direction because the split call at the end of the loop
        // transforms it in place. At order 12, slot 1 receives point 2048 of src.
        for (size_t j = 0; j < n; ++j) std::memcpy(reversed + 2 * j, &b.src[2 * reverseBits(j, c)], 8);
        float* mid = Buffers::at32(b.mid);
        (direction == 0 ? m.forward : m.inverse)(reinterpret_cast<const Zvks32fc*>(b.src.data()),
                                                 reinterpret_cast<Zvks32fc*>(mid), n, tw, b.bitRev.data(),
                                                 Buffers::at32(b.work));
        // Interleaved result from a misaligned array (through the work buffer), bit for bit.
        std::vector<float> shifted(2 * n + 2);
        // Starting one pair into the vector moves the data 8 bytes off its beginning. Working on
        // this copy also keeps `reversed` untouched for the split call.
        std::memcpy(shifted.data() + 2, reversed, 8 * n);
        (direction == 0 ? m.blockForward : m.blockInverse)(reinterpret_cast<Zvks32fc*>(shifted.data() + 2), n, tw,
                                                           Buffers::at32(b.work), 1);
        EXPECT_EQ(std::memcmp(shifted.data() + 2, mid, 8 * n), 0);
        // The split layout holds the same values.
        (direction == 0 ? m.blockForward : m.blockInverse)(reinterpret_cast<Zvks32fc*>(reversed), n, tw, nullptr, 0);
        const size_t lanes = avx ? 8 : 4;
        for (size_t k = 0; k < n; ++k) {
          // Each run holds `lanes` real parts and then as many imaginary parts. With eight lanes,
          // k = 10 is run 1, lane 2: its real part is at 18 and its imaginary part at 26, against
          // 20 and 21 in the interleaved result.
          const size_t run = k / lanes, lane = k % lanes;
          ASSERT_EQ(reversed[2 * lanes * run + lane], mid[2 * k]) << k;
          ASSERT_EQ(reversed[2 * lanes * run + lanes + lane], mid[2 * k + 1]) << k;
        }
      }
    }
  }
}

// The column kernels are checked alone first, then the whole real transform that is built for this
// path, once serially and once with two threads.
TEST(DecimationBy8, PiecesAndTheThreadTeam) {
  if (!zvks_test::levelRunnable("y8")) GTEST_SKIP() << "the path belongs to slots 2 and 4";
  constexpr int c = 13;
  // The 8192 complex points are treated as eight interleaved columns of 1024.
  const size_t n = size_t{1} << c, column = n / 8;
  // The same 2n floats serve twice: as n complex points for the column kernels, and as 2n real
  // samples for the whole transform.
  std::vector<float> sine(n / 2 + 8), x(2 * n);
  base_ownzvksFftInitSinTable_32f(c, sine.data());
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> dist(-1, 1);
  for (auto& v : x) v = dist(rng);
  // Column kernel forward and inverse against the reference, column by column.
  std::vector<float> tw(2 * column + 64), spectra(2 * 4 * column + 64), work(2 * 4 * column + 64);
  std::vector<int32_t> bitRev(column / 4 + 8);
  // The columns have order 10 but the sine table has order 13. It still holds every angle they
  // need, since step k of 1024 is step 8k of 8192.
  ownzvksFftInitTwiddles_32fc(c - 3, sine.data(), c, reinterpret_cast<uint8_t*>(Buffers::at32(tw)));
  ownzvksFftInitBitRevTable(c - 3, bitRev.data());
  for (int direction = 0; direction < 2; ++direction) {
    (direction == 0 ? u8_ownzvks_cFftFwdSub8_32fc : y8_ownzvks_cFftInvSub8_32fc)(
        reinterpret_cast<const Zvks32fc*>(x.data()), reinterpret_cast<Zvks32fc*>(Buffers::at32(spectra)), column,
        Buffers::at32(tw), bitRev.data(), Buffers::at32(work));
    const float* s = Buffers::at32(spectra);
    // One call yields the spectra of columns 0 to 3, stored one after another, 2 * column floats
    // each.
    for (int j = 0; j < 4; ++j) {
      std::vector<Cld> in(column), got(column);
      // Column j takes every eighth point from j on: m = 2, j = 3 is point 19, floats 38 and 39.
      for (size_t m = 0; m < column; ++m) in[m] = Cld(x[2 * (8 * m + j)], x[2 * (8 * m + j) + 1]);
      // The spectra come in groups of four real and four imaginary parts. For j = 1, k = 6 the
      // real part is at 2048 + 8 + 2 = 2058 and the imaginary part at 2062.
      for (size_t k = 0; k < column; ++k)
        got[k] = Cld(s[2 * j * column + 8 * (k / 4) + k % 4], s[2 * j * column + 8 * (k / 4) + 4 + k % 4]);
      EXPECT_LE(zvks_test::relativeRms(got, zvks_test::referenceDft(in, direction == 0 ? -1 : 1)), 5e-7L);
    }
  }
  // The whole path with a team of two equals the serial path bit for bit.
  int specBytes, initBytes, workBytes;
  // A real transform of order c + 1 has 2n = 16384 samples and runs on n complex points, the size
  // whose pieces were tested above.
  u8_ownzvksFftGetSizeReal_32f(c + 1, zvksFftDivFwdByN, 0, &specBytes, &initBytes, &workBytes);
  std::vector<uint8_t> specBuffer(specBytes), init(initBytes), work1(workBytes), work2(workBytes);
  ZvksFftSpecReal_32f* spec = nullptr;
  ASSERT_EQ(u8_ownzvksFftInitReal_32f(&spec, c + 1, zvksFftDivFwdByN, 0, specBuffer.data(), init.data()), zvksStsOk);
  std::vector<float> serial(2 * n + 2), team(2 * n + 2);
  ASSERT_EQ(u8_ownzvksFftFwdReal_32f(x.data(), serial.data(), spec, work1.data()), zvksStsOk);
  // The thread count is shared by the whole process, so it is saved here and put back after the
  // run. The spec has a count of its own, and both are set to two.
  const int32_t savedThreads = zvksNumThreads;
  zvksNumThreads = 2;
  spec->threads = 2;
  ASSERT_EQ(u8_ownzvksFftFwdReal_32f(x.data(), team.data(), spec, work2.data()), zvksStsOk);
  zvksNumThreads = savedThreads;
  EXPECT_EQ(serial, team);
  std::vector<long double> xl(x.begin(), x.end());
  std::vector<Cld> want = zvks_test::referenceRealDft(xl), got(n + 1);
  // The reference is not normalised, while the spec was made with division by N, here the 2n real
  // samples.
  for (auto& z : want) z /= static_cast<long double>(2 * n);
  // The n + 1 bins run from 0 up to and including n, the half sampling rate, which is why the
  // outputs have 2n + 2 floats.
  for (size_t k = 0; k <= n; ++k) got[k] = Cld(serial[2 * k], serial[2 * k + 1]);
  EXPECT_LE(zvks_test::relativeRms(got, want), 5e-7L);
}

}  // namespace
