// The original search's bench, pinned in-process: "zolt bench" itself runs
// the full search with a table, so the node count of the search without one
// (the same on every machine and build) is held here.
#include <gtest/gtest.h>

#include <string>

#include "frontend/bench_run.h"

TEST(BenchWithoutTable, NodeCountOfTheOriginalSearch) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(zolt::run_bench(zolt::BENCH_ORIGINAL_DEPTH, 0), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  const size_t last = out.rfind('\n', out.size() - 2);
  EXPECT_EQ(out.compare(last + 1, 15, "35956748 nodes "), 0) << out;
}
