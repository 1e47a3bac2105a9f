/*
 * Pins how parallelSplit divides a vector and combines the results of its parts. A recorder passed
 * as the kernel notes each start and count, and the tests compare the sorted list with the
 * expected parts. Run directly, the split returns the kernel's own result; run through a team, it
 * returns how many parts gave a nonzero one.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "parallel/parallel_split.h"
#include "primitives/parallel/thread_count_scope.h"

namespace {

using zvks::once::parallelSplit;
using zvks_test::ThreadCountScope;
using Part = std::pair<int, int>;

// Records every (start, count) that the split hands out; warns on parts that hold the element `warnAt`.
struct Recorder {
  // Parts may arrive from two threads at once, so the list is changed only under this lock.
  std::mutex mutex;
  std::vector<Part> parts;
  int warnAt = -1;
  int operator()(int start, int count) {
    const std::lock_guard<std::mutex> lock(mutex);
    parts.emplace_back(start, count);
    // The value 5 differs from any count of warned parts here, so a test can tell a passed-through
    // result from a count.
    return warnAt >= start && warnAt < start + count ? 5 : 0;
  }
  std::vector<Part> sorted() {
    // Threads finish in no fixed order, so the parts are sorted by start before they are compared.
    std::sort(parts.begin(), parts.end());
    return parts;
  }
};

TEST(ParallelSplit, OneThreadRunsTheWholeVectorAndReturnsTheKernelResult) {
  Recorder r;
  r.warnAt = 3;
  EXPECT_EQ(parallelSplit(1025, [&](int s, int n) { return r(s, n); }), 5);
  EXPECT_EQ(r.sorted(), (std::vector<Part>{{0, 1025}}));
}

TEST(ParallelSplit, TwoThreadsTakeTwoContiguousPartsTheSecondTheLonger) {
  ThreadCountScope threads(2);
  for (int warnAt : {-1, 100, 600}) {
    Recorder r;
    r.warnAt = warnAt;
    EXPECT_EQ(parallelSplit(1025, [&](int s, int n) { return r(s, n); }), warnAt < 0 ? 0 : 1);
    EXPECT_EQ(r.sorted(), (std::vector<Part>{{0, 512}, {512, 513}}));
  }
}

TEST(ParallelSplit, CountsEveryPartThatWarnedAndThePlainFormReturnsNothing) {
  ThreadCountScope threads(2);
  Recorder r;
  // Adding 1 makes both parts nonzero, so the count is 2.
  EXPECT_EQ(parallelSplit(10, [&](int s, int n) { return r(s, n) + 1; }), 2);
  Recorder plain;
  parallelSplit(4097, [&](int s, int n) { plain(s, n); });
  EXPECT_EQ(plain.sorted(), (std::vector<Part>{{0, 2048}, {2048, 2049}}));
}

TEST(ParallelSplit, NeverMoreThanTwoThreadsAndNoSplitOfFewerElementsThanThreads) {
  {
    ThreadCountScope threads(8);
    Recorder r;
    parallelSplit(4096, [&](int s, int n) { return r(s, n); });
    EXPECT_EQ(r.sorted(), (std::vector<Part>{{0, 2048}, {2048, 2048}}));
    Recorder few;
    // Seven elements are fewer than the eight threads requested, so they stay whole, although a
    // team would have only two.
    parallelSplit(7, [&](int s, int n) { return few(s, n); });
    EXPECT_EQ(few.sorted(), (std::vector<Part>{{0, 7}}));
  }
  ThreadCountScope threads(3);
  Recorder r;
  parallelSplit(2, [&](int s, int n) { return r(s, n); });
  EXPECT_EQ(r.sorted(), (std::vector<Part>{{0, 2}}));
}

// Inside a region that already runs, the runtime gives a team of one: the whole vector in one call.
TEST(ParallelSplit, ATeamOfOneCoversTheWholeVector) {
  ThreadCountScope threads(2);
  const int savedLevels = omp_get_max_active_levels();
  // With one active level allowed, the nested region gets a single thread. The result below is 1
  // and not 5, so parts are still counted.
  omp_set_max_active_levels(1);
  Recorder r;
  r.warnAt = 1000;
  int result = -1;
#pragma omp parallel num_threads(2)
  {
#pragma omp single
    result = parallelSplit(1025, [&](int s, int n) { return r(s, n); });
  }
  omp_set_max_active_levels(savedLevels);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(r.sorted(), (std::vector<Part>{{0, 1025}}));
}

}  // namespace
