// random.h: reproducible test data that reaches the boundaries of each type.
#pragma once

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace zvks_test {

// Values of T: mostly uniform over the whole range, salted with the extremes, 0 and ±1 so that saturation and
// rounding cases turn up in every block.
template <typename T>
std::vector<T> boundaryValues(size_t count, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int64_t> any(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  const T specials[] = {std::numeric_limits<T>::min(),
                        std::numeric_limits<T>::max(),
                        0,
                        1,
                        static_cast<T>(-1),
                        static_cast<T>(std::numeric_limits<T>::min() + 1),
                        static_cast<T>(std::numeric_limits<T>::max() - 1)};
  std::vector<T> values(count);
  for (auto& v : values) v = (gen() % 4 == 0) ? specials[gen() % std::size(specials)] : static_cast<T>(any(gen));
  return values;
}

}  // namespace zvks_test
