// The full search's evaluation: colour symmetry, the trace the tuner reads
// against the evaluation the search uses, and the drawish endings.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "eval/tapered.h"
#include "search_helpers.h"

namespace {

using zolt::Position;

// The same position with the colours exchanged: ranks mirrored, cases
// swapped, the other side to move, castling rights and en passant mirrored.
std::string colour_flipped(const std::string& fen) {
  std::string fields[6];
  int n = 0;
  for (char c : fen) {
    if (c == ' ') ++n;
    else if (n < 6) fields[n] += c;
  }
  std::string ranks[8];
  int r = 0;
  for (char c : fields[0]) {
    if (c == '/') ++r;
    else ranks[r] += static_cast<char>(isupper(c) ? tolower(c) : toupper(c));
  }
  std::string board;
  for (int i = 7; i >= 0; --i) board += ranks[i] + (i ? "/" : "");
  std::string castling;
  for (char c : std::string("KQkq"))
    if (fields[2].find(c) != std::string::npos) castling += static_cast<char>(isupper(c) ? tolower(c) : toupper(c));
  std::string swapped;  // KQkq order: upper case first
  for (char c : castling)
    if (isupper(c)) swapped += c;
  for (char c : castling)
    if (islower(c)) swapped += c;
  std::string ep = fields[3];
  if (ep != "-") ep[1] = ep[1] == '3' ? '6' : '3';
  return board + " " + (fields[1] == "w" ? "b" : "w") + " " + (swapped.empty() ? "-" : swapped) + " " + ep +
         " " + fields[4] + " " + fields[5];
}

std::string fen_of(const Position& pos) {
  char buffer[128];
  zolt::write_fen(pos, buffer);
  return buffer;
}

int traced_value(const Position& pos) {
  static zolt::EvalTrace trace;
  zolt::trace_evaluation(pos, trace);
  if (trace.known_draw) return 0;
  int mg = 0, eg = 0;
  for (int i = 0; i < zolt::PARAM_COUNT; ++i) {
    mg += trace.count[i] * zolt::EVAL_WEIGHTS[i].mg;
    eg += trace.count[i] * zolt::EVAL_WEIGHTS[i].eg;
  }
  return zolt::blend(mg, eg, trace.phase, trace.scale);
}

const char* const PLAYOUT_STARTS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "6k1/5ppp/8/1P6/8/8/5PPP/2B3K1 b - - 0 40",
};

// Every position of a few random playouts: the evaluation from white's view
// turns its sign in the colour-flipped position, and the tuner's trace adds
// up to what the search uses.
TEST(TaperedEvaluation, SymmetricAndTracedAlongPlayouts) {
  std::mt19937 random(12345);
  int positions = 0;
  for (const char* start : PLAYOUT_STARTS) {
    for (int game = 0; game < 8; ++game) {
      Position pos = zolt_test::load_position(start);
      for (int move = 0; move < 80; ++move) {
        const std::string fen = fen_of(pos);
        const int white_view = zolt::evaluate_with_weights(pos, zolt::EVAL_WEIGHTS);
        EXPECT_EQ(traced_value(pos), white_view) << fen;
        EXPECT_EQ(zolt::evaluate_tapered(pos), pos.side == zolt::WHITE ? white_view : -white_view);
        const Position flipped = zolt_test::load_position(colour_flipped(fen));
        EXPECT_EQ(zolt::evaluate_with_weights(flipped, zolt::EVAL_WEIGHTS), -white_view) << fen;
        ++positions;
        zolt::Move list[zolt::MAX_MOVES];
        const int n = zolt::generate_moves(pos, list);
        if (n == 0) break;
        zolt::make_move(pos, list[random() % n]);
      }
    }
  }
  EXPECT_GT(positions, 1000);
}

TEST(TaperedEvaluation, PhaseFollowsTheMaterial) {
  zolt::EvalTrace trace;
  zolt::trace_evaluation(zolt_test::load_position(zolt_test::START_FEN), trace);
  EXPECT_EQ(trace.phase, zolt::MAX_PHASE);
  EXPECT_EQ(trace.scale, zolt::NORMAL_SCALE);
  zolt::trace_evaluation(zolt_test::load_position("4k3/pppp4/8/8/8/8/4PPPP/4K3 w - - 0 1"), trace);
  EXPECT_EQ(trace.phase, 0);
  zolt::trace_evaluation(zolt_test::load_position("4k3/8/8/8/8/8/8/R3KQ2 w - - 0 1"), trace);
  EXPECT_EQ(trace.phase, 6);
}

TEST(TaperedEvaluation, DrawishEndingsAreScaledDown) {
  struct Case {
    const char* fen;
    bool known_draw;
    int scale;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true, 0},                               // a lone bishop
      {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", true, 0},                              // two knights
      {"4k3/8/8/8/8/8/8/1BN1K3 w - - 0 1", false, zolt::NORMAL_SCALE},            // bishop and knight win
      {"4k3/8/8/3b4/8/8/8/R3K3 w - - 0 1", false, 16},                            // rook against bishop
      {"4k3/5p2/8/3b4/8/8/2PB4/4K3 w - - 0 1", false, 32},                        // bishops of opposite colours
      {"4k3/5p2/8/4b3/8/8/2PB4/4K3 w - - 0 1", false, zolt::NORMAL_SCALE},        // bishops of one colour
      {"k7/8/8/P7/8/8/8/2B1K3 w - - 0 1", false, 0},                              // a-pawn, dark bishop, king in the corner
      {"k7/8/8/P7/8/8/8/3BK3 w - - 0 1", false, zolt::NORMAL_SCALE},              // the bishop covers a8
      {"8/8/8/8/8/k7/p7/4K3 w - - 0 1", false, zolt::NORMAL_SCALE},               // black's a-pawn, white king far
      {"8/8/8/8/8/k7/p7/1K6 w - - 0 1", false, 0},                                // black's a-pawn, white king holds a1
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false, zolt::NORMAL_SCALE},             // a centre pawn
  };
  for (const Case& c : cases) {
    zolt::EvalTrace trace;
    zolt::trace_evaluation(zolt_test::load_position(c.fen), trace);
    EXPECT_EQ(trace.known_draw, c.known_draw) << c.fen;
    if (!c.known_draw) {
      EXPECT_EQ(trace.scale, c.scale) << c.fen;
    }
  }
}

TEST(TaperedEvaluation, PawnStructureIsCounted) {
  zolt::EvalTrace trace;
  // White: c3 and c4 doubled and isolated, e5 passed with a free path and
  // guarded by f4. Black: a6, c7 and h7, all isolated.
  zolt::trace_evaluation(zolt_test::load_position("6k1/2p4p/p7/4P3/2P2P2/2P5/8/4K3 w - - 0 1"), trace);
  EXPECT_EQ(trace.count[zolt::DOUBLED_PAWN_PARAM], 1);
  EXPECT_EQ(trace.count[zolt::ISOLATED_PAWN_PARAM], 2 - 3);
  EXPECT_EQ(trace.count[zolt::PASSED_PAWN_PARAMS + 4], 1);
  EXPECT_EQ(trace.count[zolt::PASSED_FREE_PARAMS + 4], 1);
  EXPECT_EQ(trace.count[zolt::PROTECTED_PAWN_PARAM], 1);
  EXPECT_EQ(trace.count[zolt::MATERIAL_PARAMS], 4 - 3);
}

TEST(TaperedEvaluation, ThreatsAndKingDangerAreCounted) {
  zolt::EvalTrace trace;
  // The e4 pawn hits the d5 knight, which nothing guards; the knight hits nothing.
  zolt::trace_evaluation(zolt_test::load_position("6k1/8/8/3n4/4P3/8/8/R5K1 w - - 0 1"), trace);
  EXPECT_EQ(trace.count[zolt::PAWN_THREAT_PARAMS + 0], 1);
  EXPECT_EQ(trace.count[zolt::HANGING_PIECE_PARAM], 1);
  for (int i = zolt::MINOR_THREAT_PARAMS; i < zolt::HANGING_PIECE_PARAM; ++i) EXPECT_EQ(trace.count[i], 0) << i;

  // The knight (f7, h7: 2 x 2) and the queen (f7, h7: 2 x 5) bear on the
  // black king's squares: two pieces, 14 units, 14 * 14 / 16 = 12. Black
  // attacks nothing.
  zolt::trace_evaluation(zolt_test::load_position("6k1/5ppp/8/6NQ/8/8/8/6K1 w - - 0 1"), trace);
  EXPECT_EQ(trace.count[zolt::KING_DANGER_PARAM], 12);
  // One piece alone is no danger.
  zolt::trace_evaluation(zolt_test::load_position("6k1/5ppp/8/7Q/8/8/8/6K1 w - - 0 1"), trace);
  EXPECT_EQ(trace.count[zolt::KING_DANGER_PARAM], 0);
}

}  // namespace
