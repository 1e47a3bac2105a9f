// complex_small_kernels.cpp: the fixed-size complex transforms of 1 to 16 points. The kernels of 1 and 2 points
// serve both directions and every level; the others are one routine for the base, u8 and y8 levels, with the n8
// and e9 copies where those levels compute the same way.
#include "fft64/complex_small_kernels.h"
#include "fft64/small_kernels.h"

using namespace ZVKS_NS;
using complex_small::Cx;

namespace {

// Exports the small double-precision transforms under one name per level, direction and size. Each
// entry point picks a template instance, which passes a butterfly to complex_small::run; that
// loads the whole input into locals, transforms it and only then stores, so src and dst may
// overlap. Scaling normally happens at the store, except in the n8 level's scaled 4-point kernels,
// which multiply inside the butterfly.
template <int N>
void inverse(const double* src, double* dst, bool scaled, double f) {
  complex_small::run<N>(src, dst, scaled, f, [](const Cx* x, Cx* y) { complex_small::inverse<N>(x, y); });
}
// N must be 4, 8 or 16, since the header's static_assert rejects other sizes; 1 and 2 points go
// through inverse.
template <int N>
void forward(const double* src, double* dst, bool scaled, double f) {
  complex_small::run<N>(src, dst, scaled, f, [](const Cx* x, Cx* y) { complex_small::forward<N>(x, y); });
}

// The n8 level's scaled 4-point kernels multiply the first sums and differences instead of the outputs.
template <bool Forward>
void fourPointScaledFirst(const double* src, double* dst, double f) {
  // Scaling is switched off in run because the lambda already applies f; passing true would scale
  // twice.
  complex_small::run<4>(src, dst, false, 1.0, [f](const Cx* x, Cx* y) {
    // Each sum is rounded, multiplied by f and rounded again before the last additions, so the low
    // bits can differ from scaling the outputs. With f = 0.25 and inputs 1, 2, 3, 4, s0 = 1 and s1
    // = 1.5, giving y[0] = 2.5.
    const Cx s0 = f * (x[0] + x[2]), s1 = f * (x[1] + x[3]), t0 = f * (x[0] - x[2]), t1 = f * (x[1] - x[3]);
    y[0] = s0 + s1;
    y[2] = s0 - s1;
    // Only the sign of i separates the directions. In the same example t0 = t1 = -0.5, so y[1] is
    // -0.5 + 0.5i forward and -0.5 - 0.5i inverse.
    y[1] = Forward ? complex_small::minusI(t0, t1) : complex_small::plusI(t0, t1);
    y[3] = Forward ? complex_small::plusI(t0, t1) : complex_small::minusI(t0, t1);
  });
}

}  // namespace

// One point is its own transform, so this copies the value and the scaled form multiplies it by f.
extern "C" void ownzvksFftSmall_64fc_Order0(const double* src, double* dst) { inverse<1>(src, dst, false, 1.0); }
extern "C" void ownzvksFftSmall_64fc_Order0_Scaled(const double* src, double* dst, double f) {
  inverse<1>(src, dst, true, f);
}
extern "C" void e9_ownzvksFftSmall_64fc_Order0_Scaled(const double* src, double* dst, double f) {
  inverse<1>(src, dst, true, f);
}

// Two points need only x0 + x1 and x0 - x1, as the twiddle is -1 in both directions; hence the
// names carry no Inv or Fwd.
#define ZVKS_TWO_POINT(prefix)                                                                           \
  extern "C" void prefix##ownzvksFftSmall_64fc_Order1(const double* src, double* dst) {                  \
    inverse<2>(src, dst, false, 1.0);                                                                    \
  }                                                                                                      \
  extern "C" void prefix##ownzvksFftSmall_64fc_Order1_Scaled(const double* src, double* dst, double f) { \
    inverse<2>(src, dst, true, f);                                                                       \
  }
// The empty argument yields the names without a level prefix.
ZVKS_TWO_POINT()
ZVKS_TWO_POINT(n8_)
ZVKS_TWO_POINT(e9_)

#define ZVKS_MEMBER(prefix, Dir, fn, order, points)                                                         \
  extern "C" void prefix##ownzvksFft##Dir##Small_64fc_Order##order(const double* src, double* dst) {        \
    fn<points>(src, dst, false, 1.0);                                                                       \
  }                                                                                                         \
  extern "C" void prefix##ownzvksFft##Dir##Small_64fc_Order##order##_Scaled(const double* src, double* dst, \
                                                                            double f) {                     \
    fn<points>(src, dst, true, f);                                                                          \
  }

#define ZVKS_SHARED_LEVELS(Dir, fn, order, points) \
  ZVKS_MEMBER(base_, Dir, fn, order, points)       \
  ZVKS_MEMBER(u8_, Dir, fn, order, points)         \
  ZVKS_MEMBER(y8_, Dir, fn, order, points)

ZVKS_SHARED_LEVELS(Inv, inverse, 2, 4)
ZVKS_SHARED_LEVELS(Inv, inverse, 3, 8)
ZVKS_SHARED_LEVELS(Inv, inverse, 4, 16)
ZVKS_SHARED_LEVELS(Fwd, forward, 2, 4)
ZVKS_SHARED_LEVELS(Fwd, forward, 3, 8)
ZVKS_SHARED_LEVELS(Fwd, forward, 4, 16)

// The e9 level's 4-point kernels are the base ones; the n8 level's plain ones too.
ZVKS_MEMBER(e9_, Inv, inverse, 2, 4)
ZVKS_MEMBER(e9_, Fwd, forward, 2, 4)
extern "C" void n8_ownzvksFftInvSmall_64fc_Order2(const double* src, double* dst) { inverse<4>(src, dst, false, 1.0); }
extern "C" void n8_ownzvksFftFwdSmall_64fc_Order2(const double* src, double* dst) { forward<4>(src, dst, false, 1.0); }
// Must stay on the scaled-first routine: inverse<4> with scaling would multiply the outputs and
// could round differently.
extern "C" void n8_ownzvksFftInvSmall_64fc_Order2_Scaled(const double* src, double* dst, double f) {
  fourPointScaledFirst<false>(src, dst, f);
}
extern "C" void n8_ownzvksFftFwdSmall_64fc_Order2_Scaled(const double* src, double* dst, double f) {
  fourPointScaledFirst<true>(src, dst, f);
}
