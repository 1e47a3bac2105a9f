// butterfly.h: the radix-4 and radix-8 butterflies of every pass, on scalars or lanes.
//
// Inputs come in the order in which a decimation-in-time pass holds its sub-blocks (residues 0, 2, 1, 3 for
// radix 4; 0, 4, 2, 6, 1, 5, 3, 7 for radix 8), already multiplied by their twiddles; outputs are in natural order.
#pragma once

#include "fft/lanes.h"

namespace ZVKS_NS::fft {

// How a butterfly turns by the eighth of a circle: the constant times each component and then the sum, or the sum
// first and one product. The two differ in most outputs, so each pass names its form.
enum class Eighth { multiplyThenSum, sumThenMultiply };

// g turned by -45 degrees (forward) or +45 degrees (inverse), r = the pass's value of sqrt(1/2).
template <Dir D, Eighth E, typename T, int W>
inline Lanes<T, W> turnEighth(Lanes<T, W> g, Vec<T, W> r) {
  if constexpr (E == Eighth::multiplyThenSum) {
    if constexpr (D == Dir::forward)
      return {r * g.re + r * g.im, r * g.im - r * g.re};
    else
      return {r * g.re - r * g.im, r * g.im + r * g.re};
  } else {
    if constexpr (D == Dir::forward)
      return {(g.re + g.im) * r, (g.im - g.re) * r};
    else
      return {(g.re - g.im) * r, (g.im + g.re) * r};
  }
}

// h turned by -135 degrees (forward) or +135 degrees (inverse); negR = -r.
template <Dir D, Eighth E, typename T, int W>
inline Lanes<T, W> turnThreeEighths(Lanes<T, W> h, Vec<T, W> negR) {
  if constexpr (E == Eighth::multiplyThenSum) {
    if constexpr (D == Dir::forward)
      return {negR * h.re - negR * h.im, negR * h.im + negR * h.re};
    else
      return {negR * h.re + negR * h.im, negR * h.im - negR * h.re};
  } else {
    if constexpr (D == Dir::forward)
      return {(h.re - h.im) * negR, (h.im + h.re) * negR};
    else
      return {(h.re + h.im) * negR, (h.im - h.re) * negR};
  }
}

// out[0..3] = the 4-point transform of the residues held in in[0..3] = (0, 2, 1, 3):
// (a + b) + (c + d), (a - b) + (-i)(c - d), (a + b) - (c + d), (a - b) + i(c - d).
template <Dir D, typename T, int W>
inline void butterfly4(const Lanes<T, W> (&in)[4], Lanes<T, W> (&out)[4]) {
  const Lanes<T, W> s0 = in[0] + in[1], d0 = in[0] - in[1], s1 = in[2] + in[3], d1 = in[2] - in[3];
  out[0] = s0 + s1;
  out[2] = s0 - s1;
  out[1] = addTurned<D>(d0, d1);
  out[3] = addCounterTurned<D>(d0, d1);
}

// The 8-point transform of the residues that in(0..7) yields, (0, 4, 2, 6, 1, 5, 3, 7), handed to out(0..7) in
// natural order. The inputs are taken as the first stage needs them and the even outputs leave before the odd ones
// are formed, which keeps fewer values alive at once than sixteen inputs and sixteen outputs would; all eight
// inputs are taken before the first output leaves, so a pass may write over what it reads. It is the body of a
// pass's loop, so it is always inlined there.
template <Dir D, Eighth E, typename T, int W, typename In, typename Out>
[[gnu::always_inline]] inline void butterfly8Streamed(In in, Out out, Vec<T, W> r, Vec<T, W> negR) {
  using L = Lanes<T, W>;
  // The sum and the difference of inputs j and j + 1, taken just before they are needed.
  const auto sumAndDifference = [&](int j, L& sum, L& difference) {
    const L x = in(j), y = in(j + 1);
    sum = x + y;
    difference = x - y;
  };
  L a0, a1, b0, b1;
  sumAndDifference(0, a0, a1);
  sumAndDifference(2, b0, b1);
  const L e0 = a0 + b0, e1 = a0 - b0, p = addTurned<D>(a1, b1), q = addCounterTurned<D>(a1, b1);
  L c0, c1, d0, d1;
  sumAndDifference(4, c0, c1);
  sumAndDifference(6, d0, d1);
  const L o0 = c0 + d0, o1 = c0 - d0;
  out(0, e0 + o0);
  out(4, e0 - o0);
  out(2, addTurned<D>(e1, o1));
  out(6, addCounterTurned<D>(e1, o1));
  const L u = turnEighth<D, E>(addTurned<D>(c1, d1), r);
  out(1, p + u);
  out(5, p - u);
  const L v = turnThreeEighths<D, E>(addCounterTurned<D>(c1, d1), negR);
  out(3, q + v);
  out(7, q - v);
}

// out[0..7] = the 8-point transform of the residues held in in[0..7] = (0, 4, 2, 6, 1, 5, 3, 7).
template <Dir D, Eighth E, typename T, int W>
inline void butterfly8(const Lanes<T, W> (&in)[8], Lanes<T, W> (&out)[8], Vec<T, W> r, Vec<T, W> negR) {
  butterfly8Streamed<D, E, T, W>([&](int k) { return in[k]; }, [&](int k, const Lanes<T, W>& z) { out[k] = z; }, r,
                                 negR);
}

}  // namespace ZVKS_NS::fft
