#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/config_log.h"
#include "frontend/go_line.h"
#include "search/alphabeta.h"
#include "search/clock.h"
#include "search_helpers.h"

using namespace zolt;

namespace {

// The limits of a "go" line for the start position with `side` to move.
SearchLimits go(const char* line, int side, int32_t overhead = 0) {
  Position pos = zolt_test::load_position(zolt_test::START_FEN);
  pos.side = side;
  return read_go_line(line, pos, overhead, 1);
}

int64_t budget(const char* line, int side, int32_t overhead = 0) { return go(line, side, overhead).budget_ms; }

}  // namespace

TEST(TimeBudget, FromTheClockOfTheSideToMove) {
  EXPECT_EQ(budget("go wtime 60000 btime 60000\n", WHITE), 2000);
  EXPECT_EQ(budget("go wtime 60000 btime 60000 winc 1000 binc 1000\n", WHITE), 2500);
  EXPECT_EQ(budget("go winc 1000\n", WHITE), 1000);
  EXPECT_EQ(budget("go btime 30000 binc 500\n", BLACK), 1250);
  EXPECT_EQ(budget("go btime 30000 binc 500\n", WHITE), 0);
  EXPECT_EQ(budget("go\n", WHITE), 0);
  EXPECT_EQ(go("go\n", WHITE).depth, 0);
}

TEST(TimeBudget, ReadsTheFieldsOfTheLine) {
  const SearchLimits limits = go("go wtime 1234 btime 5678 winc 11 binc 22\n", WHITE);
  EXPECT_EQ(limits.uci_wtime, 1234);
  EXPECT_EQ(limits.uci_btime, 5678);
  EXPECT_EQ(limits.uci_winc, 11);
  EXPECT_EQ(limits.uci_binc, 22);
  // A carriage return ends a number like a blank.
  const SearchLimits black = go("go wtime 60000 btime 60000\r\n", BLACK);
  EXPECT_EQ(black.uci_btime, 60000);
  EXPECT_EQ(black.budget_ms, 2000);
}

TEST(TimeBudget, MovetimeAndInfinite) {
  EXPECT_EQ(budget("go movetime 5000 wtime 100\n", WHITE), 5000);
  EXPECT_EQ(go("go infinite\n", WHITE).infinite, 1);
  EXPECT_EQ(budget("go infinite\n", WHITE), 9999999999LL);
  EXPECT_EQ(go("go infinite movetime 100\n", WHITE).infinite, 1);
  EXPECT_EQ(budget("go infinite movetime 100\n", WHITE), 9999999999LL);
  EXPECT_EQ(go("go movetime 100\n", WHITE).infinite, 0);
  // movestogo also begins "mo" and reads the blank after it: movetime 0.
  EXPECT_EQ(budget("go movetime 700 movestogo 5 wtime 3000\n", WHITE), 100);
}

TEST(TimeBudget, NeverMoreThanHalfTheRemainingClock) {
  EXPECT_EQ(budget("go wtime 200 winc 1000\n", WHITE), 100);
  EXPECT_EQ(budget("go btime 300 binc 5000\n", BLACK), 150);
  EXPECT_EQ(budget("go wtime 40 btime 40\n", WHITE), 1);  // 40/30 = 1, half is 20
}

TEST(TimeBudget, DepthIsALimitWithoutTime) {
  EXPECT_EQ(budget("go depth 6\n", WHITE), NO_TIME_LIMIT);
  EXPECT_EQ(go("go depth 6\n", WHITE).depth, 6);
  EXPECT_EQ(budget("go depth 63\n", BLACK), NO_TIME_LIMIT);
  EXPECT_EQ(go("go depth 63\n", BLACK).depth, 63);
  // With a clock the budget still applies beside the depth.
  EXPECT_EQ(budget("go depth 5 wtime 60000 btime 60000\n", WHITE), 2000);
  EXPECT_EQ(go("go depth 5 wtime 60000 btime 60000\n", WHITE).depth, 5);
  // Out of range: no depth limit, the ordinary budget (0 for a bare line).
  EXPECT_EQ(budget("go depth 64\n", WHITE), 0);
  EXPECT_EQ(go("go depth 64\n", WHITE).depth, 0);
  EXPECT_EQ(budget("go depth 0\n", WHITE), 0);
  EXPECT_EQ(go("go depth 0\n", WHITE).depth, 0);
}

TEST(TimeBudget, DeadlineAndStopMargin) {
  const SearchLimits limits = go("go movetime 10000\n", WHITE);
  const int64_t left = limits.deadline - clock_ms();
  EXPECT_LE(left, 10000);
  EXPECT_GT(left, 5000);

  // The search stops once the clock is within the margin of the deadline.
  const auto state = zolt_test::fresh_search_state();
  SearchState& s = *state;
  start_deadline(s.limits, 10000);
  EXPECT_EQ(poll_says_stop(s), 0);
  EXPECT_EQ(s.stop_search, 0);
  s.limits.deadline = clock_ms() + STOP_MARGIN_MS - 5;
  EXPECT_EQ(poll_says_stop(s), 1);
  EXPECT_EQ(s.stop_search, 1);
}

TEST(TimeBudget, SmallBudgetsKeepAboutHalfAsMargin) {
  SearchLimits limits = no_limits();
  start_deadline(limits, 2000);
  EXPECT_EQ(limits.stop_margin_ms, STOP_MARGIN_MS);
  start_deadline(limits, 100);
  EXPECT_EQ(limits.stop_margin_ms, STOP_MARGIN_MS);
  start_deadline(limits, 99);
  EXPECT_EQ(limits.stop_margin_ms, 50);
  // 1 s + 0.01 s: a budget of 35 ms, of which about half is searched.
  const SearchLimits bullet = go("go wtime 1000 btime 1000 winc 10 binc 10\n", WHITE);
  EXPECT_EQ(bullet.budget_ms, 35);
  EXPECT_EQ(bullet.stop_margin_ms, 18);
  // A budget of 0 still stops at the first poll.
  const auto state = zolt_test::fresh_search_state();
  start_deadline(state->limits, 0);
  EXPECT_EQ(state->limits.stop_margin_ms, 1);
  EXPECT_EQ(poll_says_stop(*state), 1);
}

TEST(SearchLimits, NodesAndMateAreLimitsWithoutTime) {
  EXPECT_EQ(budget("go nodes 100000\n", WHITE), NO_TIME_LIMIT);
  EXPECT_EQ(go("go nodes 100000\n", WHITE).nodes, 100000u);
  EXPECT_EQ(go("go nodes 12345678901\n", WHITE).nodes, 12345678901u);
  const SearchLimits mate = go("go mate 2\n", BLACK);
  EXPECT_EQ(mate.budget_ms, NO_TIME_LIMIT);
  EXPECT_EQ(mate.mate, 2);
  EXPECT_EQ(mate.nodes, 0u);
  // Beside a clock the clock's budget applies too.
  const SearchLimits both = go("go wtime 60000 btime 60000 nodes 5000 mate 3\n", WHITE);
  EXPECT_EQ(both.budget_ms, 2000);
  EXPECT_EQ(both.nodes, 5000u);
  EXPECT_EQ(both.mate, 3);
  // A field without a number, or a word that only contains the keyword, sets nothing.
  EXPECT_EQ(budget("go nodes\n", WHITE), 0);
  EXPECT_EQ(go("go nodes\n", WHITE).nodes, 0u);
  EXPECT_EQ(budget("go xnodes 10\n", WHITE), 0);
  EXPECT_EQ(go("go xnodes 10\n", WHITE).nodes, 0u);
  const SearchLimits bare = go("go\n", WHITE);
  EXPECT_EQ(bare.budget_ms, 0);
  EXPECT_EQ(bare.mate, 0);
  EXPECT_EQ(bare.pondering, 0);
}

TEST(SearchLimits, PonderSearchesWithoutTimeUntilPonderhit) {
  const SearchLimits ponder = go("go ponder wtime 60000 btime 60000 winc 1000 binc 1000\n", WHITE);
  EXPECT_EQ(ponder.budget_ms, NO_TIME_LIMIT);
  EXPECT_EQ(ponder.pondering, 1);
  EXPECT_EQ(ponder.ponder_budget_ms, 2500);
  EXPECT_GT(ponder.deadline - clock_ms(), 1000000);
  const SearchLimits depth = go("go ponder depth 4\n", BLACK);
  EXPECT_EQ(depth.budget_ms, NO_TIME_LIMIT);
  EXPECT_EQ(depth.ponder_budget_ms, NO_TIME_LIMIT);
  EXPECT_EQ(depth.depth, 4);
  EXPECT_EQ(go("go wtime 60000 btime 60000\n", WHITE).pondering, 0);
}

// "ponderhit" ends the ponder phase: the search goes on with the line's
// budget, its clock counted from then.
TEST(SearchLimits, PonderhitStartsTheClockOfTheLine) {
  struct PonderHit : SearchReporter {
    InputEvent poll_input() override { return InputEvent::PONDERHIT; }
  } reporter;
  const auto state = zolt_test::fresh_search_state(reporter);
  SearchState& s = *state;
  s.limits = go("go ponder wtime 60000 btime 60000\n", WHITE);
  EXPECT_EQ(poll_says_stop(s), 0);
  EXPECT_EQ(s.limits.pondering, 0);
  const int64_t left = s.limits.deadline - clock_ms();
  EXPECT_LE(left, 2000);
  EXPECT_GT(left, 1000);
}

TEST(SearchLimits, SearchmovesKeepsTheLegalMovesNamed) {
  Position pos = zolt_test::load_position(zolt_test::START_FEN);
  // The "mo" of searchmoves is no movetime, and its moves end at the next keyword.
  SearchLimits limits = read_go_line("go searchmoves e2e4 a2a3 e9e4 e2e4 g1f3 wtime 60000 btime 1000\n", pos, 0, 1);
  EXPECT_EQ(limits.infinite, 0);
  EXPECT_EQ(limits.uci_movetime, 0);
  EXPECT_EQ(limits.budget_ms, 2000);
  ASSERT_EQ(limits.searchmove_count, 3);
  Move list[MAX_MOVES];
  const int n = generate_moves(pos, list);
  Move kept[MAX_MOVES];
  for (int i = 0; i < n; ++i) kept[i] = list[i];
  const int k = keep_root_moves(limits, kept, n);
  ASSERT_EQ(k, 3);
  // In generation order, whatever the order named.
  int at = 0;
  for (int i = 0; i < n && at < k; ++i)
    if (list[i].from == kept[at].from && list[i].to == kept[at].to) ++at;
  EXPECT_EQ(at, 3);
  // None legal: every move.
  limits = read_go_line("go depth 3 searchmoves e7e5 h1h8\n", pos, 0, 1);
  EXPECT_EQ(limits.searchmove_count, 0);
  EXPECT_EQ(limits.depth, 3);
  EXPECT_EQ(keep_root_moves(limits, kept, n), n);
  EXPECT_EQ(read_go_line("go depth 3\n", pos, 0, 1).searchmove_count, 0);
}

TEST(TimeBudget, LogsTheSettings) {
  FILE* log = tmpfile();
  ASSERT_NE(log, nullptr);
  log_time_settings(log, go("go infinite\n", WHITE));
  log_time_settings(log, go("go wtime 60000 btime 50000 winc 1000 binc 900\n", BLACK));
  rewind(log);
  std::string text;
  char chunk[256];
  while (fgets(chunk, sizeof chunk, log)) text += chunk;
  fclose(log);

  EXPECT_NE(text.find("{additional infos}\nTimesettings: \ncalctime: 1410065407\nsearch_time 2 (search-start): "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("calctime: 2150\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nwhite time: 60000\nblack time: 50000\nwhite inc time: 1000\nblack inc time: 900\n"),
            std::string::npos)
      << text;
}

TEST(MoveOverhead, ComesOffTheClockBeforeTheBudget) {
  EXPECT_EQ(budget("go wtime 60100 btime 60000\n", WHITE, 100), 2000);  // 60000 / 30
  EXPECT_EQ(budget("go wtime 60000 btime 40100 binc 500\n", BLACK, 100), 1500);  // 40000 / 40 + 500
  // Half of what is left after the overhead at most.
  EXPECT_EQ(budget("go wtime 300 winc 1000\n", WHITE, 100), 100);
  EXPECT_EQ(budget("go wtime 605000 btime 1\n", WHITE, MAX_MOVE_OVERHEAD_MS), 20000);
}

TEST(MoveOverhead, NeverBelowTheSmallestBudgetNorOverHalfOfWhatIsLeft) {
  for (int32_t overhead : {1, 100, MAX_MOVE_OVERHEAD_MS}) {
    for (int32_t clock : {1, 40, 5000, 5100, 30000}) {
      for (int32_t inc : {0, 20, 3000}) {
        const std::string go = "go wtime " + std::to_string(clock) + " winc " + std::to_string(inc) + "\n";
        const int64_t b = budget(go.c_str(), WHITE, overhead);
        EXPECT_GE(b, MIN_OVERHEAD_BUDGET_MS) << overhead << ": " << go;
        const int64_t left = clock - overhead;
        if (left >= 2 * MIN_OVERHEAD_BUDGET_MS) {
          EXPECT_LE(b, left / 2) << overhead << ": " << go;
        }
      }
    }
  }
  EXPECT_EQ(budget("go wtime 3000 btime 3000\n", WHITE, 5000), MIN_OVERHEAD_BUDGET_MS);
}

TEST(MoveOverhead, ZeroAndWhatHasNoClockAreUnchanged) {
  const char* const LINES[] = {"go wtime 60000 btime 60000\n", "go wtime 200 winc 1000\n", "go wtime 40 btime 40\n",
                               "go winc 1000\n", "go\n", "go movetime 5000\n", "go btime 30000 binc 500\n"};
  std::vector<int64_t> plain;
  for (const char* go : LINES) plain.push_back(budget(go, WHITE));
  EXPECT_EQ(plain[2], 1);  // the clock alone may give less than the smallest budget
  // No clock of the side to move: movetime, the increment alone or nothing.
  for (int i = 3; i < 7; ++i) EXPECT_EQ(budget(LINES[i], WHITE, 100), plain[i]) << LINES[i];
}
