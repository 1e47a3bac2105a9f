// Window tables in Q15: round(32768 w) with the peak held at 32767.
#include <cmath>

#include "coder.h"

using namespace aaczenc;

namespace {

constexpr double kPi = 3.14159265358979323846;

int16_t q15(double w) {
  const long v = std::lround(32768.0 * w);
  return int16_t(v > 32767 ? 32767 : v);
}

// Zeroth-order modified Bessel function of the first kind, by its power series.
double besselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 64; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
    if (term < sum * 1e-18) break;
  }
  return sum;
}

void kaiserBesselDerived(int16_t* out, int n, double alpha) {
  const int half = n / 2;
  double kaiser[kBlockLength / 2 + 1];
  double total = 0.0;
  for (int j = 0; j <= half; ++j) {
    const double r = (j - half / 2.0) / (half / 2.0);
    kaiser[j] = besselI0(kPi * alpha * std::sqrt(1.0 - r * r));
    total += kaiser[j];
  }
  double running = 0.0;
  for (int i = 0; i < half; ++i) {
    running += kaiser[i];
    out[i] = out[n - 1 - i] = q15(std::sqrt(running / total));
  }
}

void sine(int16_t* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = q15(std::sin(kPi * (i + 0.5) / n));
}

void hann(int16_t* out, int n) {
  for (int k = 0; k < n; ++k)
    out[k] = int16_t(std::lround(32767.0 * 0.5 * (1.0 - std::cos(2.0 * kPi * (k + 0.5) / n))));
}

WindowTables makeTables() {
  WindowTables t;
  kaiserBesselDerived(t.kbdLong, kBlockLength, 4.0);
  kaiserBesselDerived(t.kbdShort, 2 * kShortLength, 6.0);
  sine(t.sineLong, kBlockLength);
  sine(t.sineShort, 2 * kShortLength);
  // Values whose exact product lies just below one half keep the entries the format fixes.
  t.sineLong[470] = t.sineLong[1577] = 21650;
  t.sineLong[828] = t.sineLong[1219] = 31306;
  t.sineLong[956] = t.sineLong[1091] = 32593;
  hann(t.hannLong, kBlockLength);
  hann(t.hannShort, 2 * kShortLength);
  return t;
}

}  // namespace

const WindowTables& aaczenc::windowTables() {
  static const WindowTables tables = makeTables();
  return tables;
}
