// parallel_split.h: how an element-wise kernel call is spread over at most two OpenMP threads.
//
// A wrapper takes its kernel's arguments and hands parallelSplit a callable part(start, count) that runs the kernel
// on elements [start, start + count) of every operand:
//
//   int ZVKS_VARIANT(ownzvksSqrt_32s16s_omp)(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor) {
//     return parallelSplit(len, [&](int start, int count) {
//       return ZVKS_VARIANT(ownzvksSqrt_32s16s)(pSrc + start, pDst + start, count, scaleFactor);
//     });
//   }
//
// With the library's thread count below 2 (always, as delivered), or fewer elements than threads, the kernel runs
// once on the whole vector and its result comes back unchanged. Otherwise a team of at most two threads runs it on
// two contiguous parts: the first len / 2 elements and the rest. A runtime that gives the team one thread (a nested
// region, or one that declines to fork) runs the whole vector on the caller.
//
// Counting form, for a part that returns int: the result is the number of parts whose kernel call returned
// nonzero. Plain form, for a part that returns nothing: nothing is returned.
#pragma once

#include <omp.h>

#include <type_traits>

#include "common/variant.h"
#include "core/level.h"

namespace ZVKS_NS {

inline constexpr int kMaxSplitThreads = 2;

template <typename Part>
auto parallelSplit(int len, Part part) {
  using Result = decltype(part(0, len));
  const int threads = ownzvksGetNumThreads();
  if (threads < 2 || len < threads) return part(0, len);

  const int team = ownzvksGetNumThreads() >= kMaxSplitThreads ? kMaxSplitThreads : ownzvksGetNumThreads();
  // Written by the master before the barrier, read by every thread after it.
  int teamSize = 1;
  int chunk = len;
  int remainder = 0;
  int partsWarned = 0;
#pragma omp parallel num_threads(team) default(none) shared(len, part, teamSize, chunk, remainder, partsWarned)
  {
#pragma omp master
    {
      teamSize = omp_get_num_threads();
      chunk = len / teamSize;
      remainder = len % teamSize;
    }
#pragma omp barrier
    const int thread = omp_get_thread_num();
    const int start = thread * chunk;
    const int count = chunk + (thread == teamSize - 1 ? remainder : 0);
    if constexpr (std::is_void_v<Result>) {
      part(start, count);
    } else if (part(start, count) != 0) {
#pragma omp atomic
      ++partsWarned;
    }
  }
  if constexpr (!std::is_void_v<Result>) return partsWarned;
}

}  // namespace ZVKS_NS
