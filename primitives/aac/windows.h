// windows.h: the rising halves of the AAC windows in Q31 (2^31 stands for 1.0, never reached), computed from their
// formulas at compile time, and the window product of the filterbanks.
#pragma once

#include <array>
#include <cstdint>

#include "common/constexpr_math.h"
#include "common/variant.h"
#include "zvks.h"

namespace ZVKS_NS {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kQ31 = 2147483648.0;
inline constexpr int kLongWindowHalf = 1024;
inline constexpr int kShortWindowHalf = 128;

template <int kHalf>
using WindowHalf = std::array<int32_t, kHalf>;

// round(sin(pi (i + 1/2) / N) 2^31) for i < N/2.
template <int kHalf>
constexpr WindowHalf<kHalf> sineWindow() {
  WindowHalf<kHalf> w{};
  for (int i = 0; i < kHalf; ++i)
    w[i] = int32_t(cxmath::floor(cxmath::sin(kPi * (i + 0.5) / (2 * kHalf)) * kQ31 + 0.5));
  return w;
}

// The zeroth-order modified Bessel function of the first kind, by its power series.
constexpr double besselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 200 && term > sum * 1e-18; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

// The Kaiser-Bessel derived window of N = 2 kHalf points: W(i) = sqrt(sum_{j <= i} w(j) / sum_{j <= N/2} w(j)),
// w(j) = I0(pi alpha sqrt(1 - ((j - N/4) / (N/4))^2)).
template <int kHalf>
constexpr WindowHalf<kHalf> kbdWindow(double alpha) {
  const double quarter = kHalf / 2.0;
  auto kaiser = [&](int j) {
    const double r = (j - quarter) / quarter;
    return besselI0(kPi * alpha * cxmath::sqrt(1.0 - r * r));
  };
  double total = 0.0;
  for (int j = 0; j <= kHalf; ++j) total += kaiser(j);
  WindowHalf<kHalf> w{};
  double running = 0.0;
  for (int i = 0; i < kHalf; ++i) {
    running += kaiser(i);
    w[i] = int32_t(cxmath::floor(cxmath::sqrt(running / total) * kQ31 + 0.5));
  }
  return w;
}

inline constexpr WindowHalf<kLongWindowHalf> kSineLong = sineWindow<kLongWindowHalf>();
inline constexpr WindowHalf<kShortWindowHalf> kSineShort = sineWindow<kShortWindowHalf>();
inline constexpr WindowHalf<kLongWindowHalf> kKbdLong = kbdWindow<kLongWindowHalf>(4.0);
inline constexpr WindowHalf<kShortWindowHalf> kKbdShort = kbdWindow<kShortWindowHalf>(6.0);

// The long and short rising halves of a window shape (0 sine, 1 KBD).
struct WindowShapeTables {
  const int32_t* longHalf;
  const int32_t* shortHalf;
};
inline WindowShapeTables windowTables(ZvksWindowShape shape) {
  return shape == zvksKbdWindow ? WindowShapeTables{kKbdLong.data(), kKbdShort.data()}
                                : WindowShapeTables{kSineLong.data(), kSineShort.data()};
}

// x times the window value w (Q31): floor(x w / 2^32), the sample times the window, halved.
inline int32_t windowed(int32_t x, int32_t w) { return int32_t((int64_t{x} * w) >> 32); }

inline bool isWindowSequence(ZvksWindowSequence s) { return s >= zvksOnlyLongSequence && s <= zvksLongStopSequence; }
inline bool isWindowShape(ZvksWindowShape s) { return s == zvksSineWindow || s == zvksKbdWindow; }

}  // namespace ZVKS_NS
