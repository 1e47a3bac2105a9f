// thread_shares.h: how the decimation-by-8 drivers of both precisions share a stage between threads.
#pragma once

#include <omp.h>

#include <cstdint>

#include "common/variant.h"
#include "core/level.h"

namespace ZVKS_NS::fft {

// Runs part(first, count) over [0, total) on a team of at most two threads, of which at most `wanted` take a
// share: each share is total / threads rounded down to a multiple of `multiple` (a power of two), and the last
// thread also takes what is left over. A runtime that gives the team one thread runs it all on the caller.
template <typename Part>
void shareOverThreads(int wanted, int64_t total, int64_t multiple, Part part) {
  const int team = ownzvksGetNumThreads() < 2 ? ownzvksGetNumThreads() : 2;
  // Written by the master before the barrier, read by every thread after it.
  int threads = 1;
  int64_t chunk = 0, rest = 0;
#pragma omp parallel num_threads(team)
  {
#pragma omp master
    {
      threads = wanted < omp_get_num_threads() ? wanted : omp_get_num_threads();
      chunk = (total / threads) & ~(multiple - 1);
      rest = total - chunk * threads;
    }
#pragma omp barrier
    const int t = omp_get_thread_num();
    if (t < threads) part(t * chunk, chunk + (t == threads - 1 ? rest : 0));
  }
}

}  // namespace ZVKS_NS::fft
