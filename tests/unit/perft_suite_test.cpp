// Every depth of every line of the Stockfish perft files, through the
// library's perft. The lines are split into chunks so CTest can run them in
// parallel.
#include <cstdlib>

#include "movegen_helpers.h"
#include "perft/perft.h"

namespace {

using zolt_test::position_from;
using zolt_test::read_lines;

struct SuiteChunk {
  const char* file;
  bool chess960;
  int chunk;
  int chunk_count;
};

// Gives gtest a readable name for each parameter, the file and chunk number, in its test output.
void PrintTo(const SuiteChunk& c, std::ostream* os) { *os << c.file << " chunk " << c.chunk; }

class PerftSuiteTest : public ::testing::TestWithParam<SuiteChunk> {};

TEST_P(PerftSuiteTest, CountsMatchStockfish) {
  const SuiteChunk c = GetParam();
  const auto lines = read_lines(std::string(ZOLT_TEST_DATA) + "/" + c.file);
  ASSERT_FALSE(lines.empty());
  zolt::chess960 = c.chess960;
  // Stepping by chunk_count from the chunk index keeps the chunks of one file disjoint, and
  // together they cover every line.
  for (size_t i = c.chunk; i < lines.size(); i += c.chunk_count) {
    const std::string& line = lines[i];
    zolt::Position pos = position_from(line);
    const zolt::Position before = pos;
    // Each ";D" marker starts one depth and its expected count; the next search begins just past
    // the marker found.
    for (size_t at = line.find(";D"); at != std::string::npos; at = line.find(";D", at + 2)) {
      // The depth is the single digit after "D", and strtoull reads the count from two characters
      // further on.
      const int depth = line[at + 2] - '0';
      const uint64_t expected = strtoull(line.c_str() + at + 4, nullptr, 10);
      EXPECT_EQ(zolt::perft_count(pos, depth), expected) << line << " depth " << depth;
    }
    // Every depth's count must leave the position exactly as it was loaded.
    EXPECT_TRUE(zolt_test::same_position(before, pos)) << line;
  }
  zolt::chess960 = 0;
}

INSTANTIATE_TEST_SUITE_P(Standard, PerftSuiteTest,
                         ::testing::Values(SuiteChunk{"perftsuite.epd", false, 0, 4},
                                           SuiteChunk{"perftsuite.epd", false, 1, 4},
                                           SuiteChunk{"perftsuite.epd", false, 2, 4},
                                           SuiteChunk{"perftsuite.epd", false, 3, 4}));
INSTANTIATE_TEST_SUITE_P(Chess960, PerftSuiteTest,
                         ::testing::Values(SuiteChunk{"chess960.epd", true, 0, 2},
                                           SuiteChunk{"chess960.epd", true, 1, 2}));

// The cumulative walker and the pair of walks the console commands use.
TEST(PerftWalk, PairOfWalksGivesClassicalCountAndTotals) {
  zolt::Position pos = position_from("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  // perft_pair adds into these shared totals, so they are zeroed before each walk.
  zolt::perft_counts.perft_sum = zolt::perft_counts.perft_upper_total = zolt::perft_counts.perft_lower_total = 0;
  EXPECT_EQ(zolt::perft_pair(pos, 2), 20);
  // From the start position, depth 2 fills the upper total with the counts of depths 1, 2 and 3,
  // and its excess over the lower total is the depth-3 count alone, 8902.
  EXPECT_EQ(zolt::perft_counts.perft_upper_total, 20u + 400u + 8902u);
  EXPECT_EQ(zolt::perft_counts.perft_upper_total - zolt::perft_counts.perft_lower_total, 8902u);
  zolt::perft_counts.perft_sum = zolt::perft_counts.perft_upper_total = zolt::perft_counts.perft_lower_total = 0;
  EXPECT_EQ(zolt::perft_pair(pos, 1), 20);
  EXPECT_EQ(zolt::perft_counts.perft_upper_total - zolt::perft_counts.perft_lower_total, 400u);
}

TEST(PerftWalk, PositionWithoutMovesCountsNothing) {
  // Stalemate leaves no legal moves, so every count is zero and perft_sum stays unchanged.
  zolt::Position pos = position_from("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");  // stalemate
  zolt::perft_counts.perft_sum = 0;
  EXPECT_EQ(zolt::perft(pos, 3), 0);
  EXPECT_EQ(zolt::perft_counts.perft_sum, 0u);
  EXPECT_EQ(zolt::perft_count(pos, 3), 0u);
}

}  // namespace
