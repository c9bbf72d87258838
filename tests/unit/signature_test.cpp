// A fixed set of fixed-depth searches whose node counts and moves pin the
// search's behaviour: any change to evaluation, ordering, pruning,
// extensions or the iteration scheme moves these numbers.
#include <gtest/gtest.h>

#include <string>

#include "frontend/notation.h"
#include "frontend/search_reports.h"
#include "search/deepening.h"
#include "search_helpers.h"

using namespace zolt;

namespace {

struct SignatureCase {
  const char* fen;
  int depth;
  uint64_t nodes;  // search_nodes + qs_nodes
  const char* bestmove;
};

const SignatureCase CASES[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 7, 322161, "b1c3"},
    {"r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 3", 6, 844196, "e5d4"},
    {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8", 6, 1858901, "c4d5"},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 46628, "e2a6"},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 7, 237443, "b4f4"},
    {"2r3k1/pp3pp1/4p2p/3nP3/3P4/P4N1P/1P3PP1/2R3K1 b - - 0 25", 7, 76166, "c8c1"},
    {"8/5P1k/8/8/8/8/6p1/K7 w - - 0 1", 7, 324885, "f7f8q"},
};

// A fresh UCI search to the case's depth; its best move's text.
std::string search_fixed_depth(const SignatureCase& c, uint64_t& nodes) {
  const auto state = zolt_test::fresh_search_state();
  Position pos = zolt_test::load_position(c.fen);
  zolt_test::RecordingReporter reporter;
  run_uci_search(*state, pos, console_limits(NO_TIME_LIMIT, c.depth), reporter, false);
  nodes = state->search_nodes + state->qs_nodes;
  if (reporter.answers != 1) return "<none>";
  char text[MOVE_TEXT_CHARS];
  coordinate_move_text(reporter.best, text);
  return text;
}

}  // namespace

TEST(SearchSignature, FixedDepthNodeCountsAndMoves) {
  uint64_t total = 0;
  std::string actual;
  for (const SignatureCase& c : CASES) {
    uint64_t nodes = 0;
    const std::string move = search_fixed_depth(c, nodes);
    total += nodes;
    actual += std::string("    {\"") + c.fen + "\", " + std::to_string(c.depth) + ", " + std::to_string(nodes) +
              ", \"" + move + "\"},\n";
    EXPECT_EQ(nodes, c.nodes) << c.fen;
    EXPECT_EQ(move, c.bestmove) << c.fen;
  }
  if (HasFailure()) printf("actual signature (total %llu):\n%s", static_cast<unsigned long long>(total), actual.c_str());
}

// The console reply keeps its killers and stores each root result, so mate
// killers come into play once a mate is seen.
TEST(SearchSignature, ConsoleReplyWithMateKillers) {
  struct ReplyCase {
    const char* fen;
    int depth;
    uint64_t nodes;
    Square from, to;
  };
  const ReplyCase cases[] = {
      {"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1BR1 b kq - 0 1", 6, 93399, F8, 53},  // f8c5, mates
      // Searched right after a mate was seen: the mate killers are in play.
      {"2r3k1/pp3pp1/4p2p/3nP3/3P4/P4N1P/1P3PP1/2R3K1 b - - 0 25", 6, 22068, C8, C1},
  };
  // One state for both replies, as the console keeps it; the console's
  // reports are made too (they play the line on a copy of the board).
  const auto state = zolt_test::fresh_search_state();
  ConsoleReporter reporter(false);
  zolt_test::quiet_standard_input();  // the console's search reads its input
  for (const ReplyCase& c : cases) {
    Position pos = zolt_test::load_position(c.fen);
    testing::internal::CaptureStdout();
    const Move reply = run_console_reply(*state, pos, console_limits(NO_TIME_LIMIT, c.depth), reporter);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(state->search_nodes + state->qs_nodes, c.nodes) << c.fen;
    EXPECT_EQ(reply.from, c.from) << c.fen;
    EXPECT_EQ(reply.to, c.to) << c.fen;
  }
}
