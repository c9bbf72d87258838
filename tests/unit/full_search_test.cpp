// The full search (a table in use), in-process: legal answers and expected
// replies over many positions, mates found at their distance, the basic
// mates played out against its own defence, MultiPV lines, and the static
// exchange evaluation its ordering and pruning rest on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/notation.h"
#include "position/attacks.h"
#include "search/deepening.h"
#include "search/full/see.h"
#include "search/tt.h"
#include "search_helpers.h"

using namespace zolt;

namespace {

// Each test here gets a 4 MB table, and SetUp stops the test if resize_table cannot give exactly
// that size; TearDown then drops the table to 0 and sets the global ply back to 0, so no later
// test starts with this table or with a ply a search left behind.
class FullSearch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(resize_table(TABLE_MB), TABLE_MB); }
  void TearDown() override {
    resize_table(0);
    ply = 0;
  }
  static constexpr int TABLE_MB = 4;
};

// Here "legal" means the move is in the list generate_moves makes for the position, compared with
// same_move.
bool is_legal(Position& pos, const Move& move) {
  Move list[MAX_MOVES];
  const int n = generate_moves(pos, list);
  for (int i = 0; i < n; ++i)
    if (same_move(list[i], move)) return true;
  return false;
}

// The move of the given coordinate text, as the generator makes it.
Move move_named(Position& pos, const char* text) {
  // A negative index means the text matched no generated move: the expectation fails, and an empty
  // Move is returned so the calling test can still finish.
  const int index = match_move_text(text, pos);
  EXPECT_GE(index, 0) << text;
  return index >= 0 ? shared_move_list[index] : Move{};
}

// The MultiPV test below uses entry 5, and the last entry is also the last mate case.
const char* const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "8/5P1k/8/8/8/8/6p1/K7 w - - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8",
    "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1",
    "2r3k1/pp3pp1/4p2p/3nP3/3P4/P4N1P/1P3PP1/2R3K1 b - - 0 25",
    "rnbqkb1r/pp1p1ppp/4pn2/2pP4/2P5/8/PP2PPPP/RNBQKBNR w KQkq c6 0 4",
    "7k/8/5K2/8/8/8/8/6R1 w - - 0 1",
};

}  // namespace

TEST_F(FullSearch, AnswersAreLegalWithALegalExpectedReply) {
  for (const char* fen : POSITIONS) {
    // The table is cleared and a new search state made for each position, so no entry from an
    // earlier position can change this search.
    clear_table();
    const auto state = zolt_test::fresh_search_state();
    Position pos = zolt_test::load_position(fen);
    zolt_test::RecordingReporter reporter;
    // With the last argument true, pos stays the root after the search, so the best move can be
    // checked against it; the self-play test passes false so that each search moves its board
    // forward.
    run_uci_search(*state, pos, console_limits(NO_TIME_LIMIT, 7), reporter, true);
    ASSERT_EQ(reporter.answers, 1) << fen;
    ASSERT_TRUE(is_legal(pos, reporter.best)) << fen;
    // go depth N reports depths 1 .. N.
    ASSERT_EQ(reporter.depths.size(), 7u) << fen;
    EXPECT_EQ(reporter.depths.back().depth, 7) << fen;
    // A reply whose from square is NO_SQUARE means the search gave no expected reply, so there is
    // nothing more to check.
    if (reporter.reply.from == NO_SQUARE) continue;
    // The reply is checked in the position after the best move, then the move is undone.
    make_move(pos, reporter.best);
    EXPECT_TRUE(is_legal(pos, reporter.reply)) << fen;
    unmake_move(pos);
  }
}

TEST_F(FullSearch, MatesAreFoundAtTheirDistance) {
  struct MateCase {
    const char* fen;
    int moves;
    const char* first;
  };
  const MateCase cases[] = {
      {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 3, "f6a6"},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 1, "d1d8"},
      {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 1, "h5f7"},
      {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 2, nullptr},
  };
  for (const MateCase& c : cases) {
    clear_table();
    const auto state = zolt_test::fresh_search_state();
    Position pos = zolt_test::load_position(c.fen);
    zolt_test::RecordingReporter reporter;
    // The depth allows 4 plies beyond the mate, e.g. a mate in 3 (5 plies) is searched to depth
    // 10.
    SearchLimits limits = console_limits(NO_TIME_LIMIT, 2 * c.moves + 4);
    run_uci_search(*state, pos, limits, reporter, true);
    ASSERT_FALSE(reporter.depths.empty()) << c.fen;
    // A mate in N moves is 2N-1 plies away, so a mate in 3 scores MATE - 5.
    EXPECT_EQ(reporter.depths.back().score, MATE - (2 * c.moves - 1)) << c.fen;
    // Cases with nullptr check only the score, not the first move.
    if (c.first) {
      char text[MOVE_TEXT_CHARS];
      coordinate_move_text(reporter.best, text);
      EXPECT_STREQ(text, c.first) << c.fen;
    }
    // "go mate N" ends as soon as it has one.
    clear_table();
    const auto mate_state = zolt_test::fresh_search_state();
    zolt_test::RecordingReporter mate_reporter;
    // Depth 0 sets no depth limit, so only the mate limit of c.moves can end this search.
    limits = console_limits(NO_TIME_LIMIT, 0);
    limits.mate = c.moves;
    run_uci_search(*mate_state, pos, limits, mate_reporter, true);
    ASSERT_FALSE(mate_reporter.depths.empty()) << c.fen;
    EXPECT_EQ(mate_reporter.depths.back().score, MATE - (2 * c.moves - 1)) << c.fen;
  }
}

// The strong side searches a fixed number of nodes a move, the lone king
// defends with the same search; the mate must come within `moves` moves.
TEST_F(FullSearch, QueenAndRookMateTheLoneKing) {
  struct Ending {
    const char* fen;
    int moves;
  };
  const Ending endings[] = {
      {"8/8/8/4k3/8/8/8/3QK3 w - - 0 1", 12},
      {"8/8/8/8/3k4/8/8/1Q5K w - - 0 1", 12},
      {"8/8/3k4/8/8/8/8/R3K3 w - - 0 1", 22},
      {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", 22},
  };
  for (const Ending& e : endings) {
    clear_table();
    const auto state = zolt_test::fresh_search_state();
    Position pos = zolt_test::load_position(e.fen);
    const int strong = pos.side;
    bool mated = false;
    for (int ply_played = 0; ply_played < 2 * e.moves && !mated; ++ply_played) {
      zolt_test::RecordingReporter reporter;
      SearchLimits limits = console_limits(NO_TIME_LIMIT, 0);
      // The defender gets fewer nodes per move than the mating side: 5000 against 40000.
      limits.nodes = pos.side == strong ? 40000 : 5000;
      // With the last argument false the search plays its move on pos, which moves the game on.
      run_uci_search(*state, pos, limits, reporter, false);
      Move list[MAX_MOVES];
      // No legal moves while in check is mate; no legal moves without check is stalemate, and the
      // ASSERT fails on it.
      mated = generate_moves(pos, list) == 0 && side_in_check(pos);
      ASSERT_TRUE(mated || generate_moves(pos, list) > 0) << e.fen << ": stalemate";
    }
    EXPECT_TRUE(mated) << e.fen;
    // The sides are stored as opposite values, so the mated side to move must be the defender.
    EXPECT_EQ(pos.side, -strong) << e.fen;
  }
}

TEST_F(FullSearch, MultiPvLinesAreOrderedAndDistinct) {
  struct LinesReporter : SearchReporter {
    std::vector<int> scores;
    std::set<std::string> first_moves;
    int depth = 0;
    // Each finished depth overwrites what the last one stored, so after the search the fields hold
    // depth 8 alone.
    void depth_done(const SearchState& s, const Position&, int d, int, int, int) override {
      depth = d;
      scores.clear();
      first_moves.clear();
      for (int i = 0; i < s.root_line_count; ++i) {
        scores.push_back(s.root_lines[i].score);
        char text[MOVE_TEXT_CHARS];
        coordinate_move_text(s.root_lines[i].pv.moves[0], text);
        // The set merges equal first moves, so a size of 3 shows the three lines begin with three
        // different moves.
        first_moves.insert(text);
      }
    }
  } reporter;
  const auto state = zolt_test::fresh_search_state();
  Position pos = zolt_test::load_position(POSITIONS[5]);
  SearchLimits limits = console_limits(NO_TIME_LIMIT, 8);
  limits.lines = 3;
  run_uci_search(*state, pos, limits, reporter, true);
  EXPECT_EQ(reporter.depth, 8);
  ASSERT_EQ(reporter.scores.size(), 3u);
  EXPECT_EQ(reporter.first_moves.size(), 3u);
  EXPECT_GE(reporter.scores[0], reporter.scores[1]);
  EXPECT_GE(reporter.scores[1], reporter.scores[2]);
}

// Each value is the gain for the side making the move, in SEE_VALUE units: in the case with the
// pawn on c6, e4d5 wins a pawn and loses one back, which gives 0.
TEST(StaticExchange, WinsLosesAndEvens) {
  struct SeeCase {
    const char* fen;
    const char* move;
    int value;
  };
  const SeeCase cases[] = {
      {"1k1r4/1pp4p/p7/4p3/8/P5P1/1PP4P/2K1R3 w - - 0 1", "e1e5", SEE_VALUE[PAWN]},  // undefended pawn
      {"1k1r3q/1ppn3p/p4b2/4p3/8/P2N2P1/1PP1R1BP/2K1Q3 w - - 0 1", "d3e5", SEE_VALUE[PAWN] - SEE_VALUE[KNIGHT]},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", SEE_VALUE[PAWN]},
      {"4k3/8/2p5/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 0},  // pawn takes pawn, pawn takes back
      {"k7/8/1n6/3r4/4Q3/8/8/4K3 w - - 0 1", "e4d5", SEE_VALUE[ROOK] - SEE_VALUE[QUEEN]},
      // The rook behind the queen joins in once the queen has taken.
      {"3rk3/8/8/3p4/8/8/3Q4/3RK3 w - - 0 1", "d2d5", SEE_VALUE[PAWN] - SEE_VALUE[QUEEN] + SEE_VALUE[ROOK]},
      // Behind the defending rook stands another: the queen is lost for a pawn.
      {"3rk3/3r4/8/3p4/8/8/3Q4/3RK3 w - - 0 1", "d2d5", SEE_VALUE[PAWN] - SEE_VALUE[QUEEN]},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", SEE_VALUE[PAWN]},  // en passant
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", SEE_VALUE[QUEEN] - SEE_VALUE[PAWN]},
  };
  for (const SeeCase& c : cases) {
    Position pos = zolt_test::load_position(c.fen);
    // move_named turns the text into the generator's own move, so its kind (for example en passant
    // or promotion) is set as the search would see it.
    EXPECT_EQ(static_exchange(pos, move_named(pos, c.move)), c.value) << c.fen << " " << c.move;
  }
}
