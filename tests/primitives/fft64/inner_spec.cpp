// inner_spec.cpp: the checks that every level's tests of the inner double real FFT share.
#include "inner_spec.h"

#include <gtest/gtest.h>

#include <thread>

#include "reference.h"
#include "support/guarded.h"

namespace fft64_test {

// The size query has to come first, since its byte counts size the buffers handed to init. A
// failed expectation here does not stop the test, so callers check s for null before using it.
InnerSpec::InnerSpec(const RealLevel64f& level, int order, int flag) {
  EXPECT_EQ(level.size(order, flag, 0, &specBytes, &initBytes, &workBytes), zvksStsOk);
  spec.resize(specBytes);
  init.resize(initBytes);
  // With initBytes of 0 the init buffer is passed as an explicit null, because data() of an empty
  // vector need not be null.
  EXPECT_EQ(level.init(&s, order, flag, 0, spec.data(), initBytes ? init.data() : nullptr), zvksStsOk);
}

RealSignal::RealSignal(size_t n, std::mt19937& rng) : x(n) {
  std::uniform_real_distribution<double> dist(-1, 1);
  for (double& v : x) v = dist(rng);
  const std::vector<long double> xl(x.begin(), x.end());
  // The same x serves twice: as time samples for the forward reference and as a packed spectrum
  // for the inverse one.
  spectrum = realForward(xl);
  samples = realInverse(xl);
}

void expectAccurateBothWays(const RealLevel64f& level, int order, int flag, const RealSignal& signal) {
  const std::vector<double>& x = signal.x;
  const InnerSpec spec(level, order, flag);
  ASSERT_NE(spec.s, nullptr);
  const FlagScales scales = flagScales(flag, x.size());
  std::vector<uint8_t> work(spec.workBytes);
  uint8_t* const reported = work.empty() ? nullptr : work.data();
  for (const bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "forward" : "inverse");
    const auto run = forward ? level.fwd : level.inv;
    // Scaled in a copy, so one signal can serve several flags and levels.
    std::vector<long double> want(forward ? signal.spectrum : signal.samples);
    for (long double& v : want) v *= forward ? scales.forward : scales.inverse;
    std::vector<double> y(x.size()), z(x);
    ASSERT_EQ(run(x.data(), y.data(), spec.s, reported), zvksStsOk);
    // The bound grows with the order: at order 10 it is 20 * 2^-53, about 2.2e-15.
    EXPECT_LE(relativeL2(y, want), 2.0L * order * 0x1p-53L);
    ASSERT_EQ(run(z.data(), z.data(), spec.s, nullptr), zvksStsOk);
    EXPECT_EQ(z, y);
  }
}

void expectIndependentOfPlacementAndThreads(const RealLevel64f& level, int order, int flag) {
  const size_t n = size_t{1} << order;
  const std::vector<double> x = uniformSignal(n, order);
  const InnerSpec spec(level, order, flag);
  ASSERT_NE(spec.s, nullptr);
  for (const auto run : {level.fwd, level.inv}) {
    std::vector<double> y(n);
    std::vector<uint8_t> work(spec.workBytes);
    ASSERT_EQ(run(x.data(), y.data(), spec.s, work.empty() ? nullptr : work.data()), zvksStsOk);
    zvks_test::Guarded<double> off(n, 8);
    ASSERT_EQ(run(x.data(), off.data(), spec.s, nullptr), zvksStsOk);
    EXPECT_EQ(off.values(), y);
    EXPECT_TRUE(off.guardsIntact());
    std::vector<double> a(n), b(x);
    // The lambdas hold references to a and b, so both threads must be joined before the results
    // are read or the vectors go out of scope.
    std::thread one([&] { run(x.data(), a.data(), spec.s, nullptr); }),
        two([&] { run(b.data(), b.data(), spec.s, nullptr); });
    one.join();
    two.join();
    EXPECT_EQ(a, y);
    EXPECT_EQ(b, y);
  }
}

}  // namespace fft64_test
