// mdct_reference.h: the MDCT sums of the defining formulas in long double, for the tests of every MDCT.
#pragma once

#include <cmath>
#include <vector>

namespace zvks_test {

// cos(2 pi / N (i + n/2 + 1/2)(k + 1/2)) for N = 2n points, from a table of 4N angles.
class MdctCosines {
 public:
  explicit MdctCosines(int n) : n_(n), table_(size_t(8 * n)) {
    for (size_t m = 0; m < table_.size(); ++m)
      table_[m] = std::cos(2 * 3.14159265358979323846264338327950288L * m / (8.0L * n));
  }
  long double operator()(int i, int k) const {
    const long long m = (2LL * i + n_ + 1) * (2LL * k + 1) % (8LL * n_);
    return table_[size_t(m)];
  }
  int n() const { return n_; }

 private:
  int n_;
  std::vector<long double> table_;
};

// sum over i < 2n of x[i] cos(...) for k < n.
inline std::vector<long double> mdctSums(const MdctCosines& cs, const std::vector<long double>& x) {
  std::vector<long double> out(size_t(cs.n()));
  for (int k = 0; k < cs.n(); ++k) {
    long double sum = 0;
    for (int i = 0; i < 2 * cs.n(); ++i) sum += x[size_t(i)] * cs(i, k);
    out[size_t(k)] = sum;
  }
  return out;
}

// sum over k < n of c[k] cos(...) for j < 2n.
inline std::vector<long double> inverseMdctSums(const MdctCosines& cs, const std::vector<long double>& c) {
  std::vector<long double> out(size_t(2 * cs.n()));
  for (int j = 0; j < 2 * cs.n(); ++j) {
    long double sum = 0;
    for (int k = 0; k < cs.n(); ++k) sum += c[size_t(k)] * cs(j, k);
    out[size_t(j)] = sum;
  }
  return out;
}

}  // namespace zvks_test
