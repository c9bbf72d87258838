// Console diagnostics through the real binary.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "harness.h"

using zolt_test::run_zolt;

namespace {

// Every command's output begins with this prompt, so expected texts are built by joining prompts
// and command output.
const std::string PROMPT = "\nzolt: ";

// The output of the command on the second-to-last input line: what follows its prompt.
std::string reply_to(const std::string& input) {
  auto r = run_zolt(input);
  // When the config warning is absent, the whole output is returned unchanged.
  size_t start = r.output.find("warning: couldn't open Zolt.cfg\n");
  // 32 is the length of the warning line with its newline, so the result starts at the first
  // prompt after start-up.
  return start == std::string::npos ? r.output : r.output.substr(start + 32);
}

int count_of(const std::string& text, const std::string& needle) {
  int n = 0;
  // The search restarts one character after each hit, so overlapping hits are counted: "aa" occurs
  // twice in "aaa".
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(Diagnostics, InfoAtStart) {
  // Squares print as a number and a name, with e1 as 95; the same numbering gives e2 as 85 and e4
  // as 65 in the stack test, and the rook-moved flags of a full start position are all 0.
  EXPECT_EQ(reply_to("info\n"), PROMPT +
                                    "King W: 95e1\nKing B: 25e8\nEP: 0 white"
                                    "\ncastling w: Q=1 K=1\ncastling b: q=1 k=1"
                                    "\n       K   k RH\n moved [0][0][0]\n       RA  rh ra\n moved [0][0][0]"
                                    "\nply: 1\n50 moves: 0" +
                                    PROMPT);
}

TEST(Diagnostics, InfoShowsRightsFlagsAndEnPassant) {
  // Black is to move at move 30, so info reports ply 60, while disp prints 30 for such a position.
  std::string out = reply_to("setboard r3k3/8/8/8/3Pp3/8/8/4K2R b Kq d3 7 30\ninfo\n");
  // Each castling right lost in the FEN shows as a moved rook: only K and q remain, so the rooks
  // a1 and h8 are flagged [1] and h1 and a8 stay [0].
  EXPECT_NE(out.find("King W: 95e1\nKing B: 25e8\nEP: 74d3 black"
                     "\ncastling w: Q=0 K=1\ncastling b: q=1 k=0"
                     "\n       K   k RH\n moved [0][0][0]\n       RA  rh ra\n moved [1][1][0]"
                     "\nply: 60\n50 moves: 7" +
                     PROMPT),
            std::string::npos)
      << out;
}

TEST(Diagnostics, RandFirstValueAndKeyZeroThenHistory) {
  // The generator written out: state * 214013 + 2531011, output bits 16..30, from state 1.
  uint32_t state = 1;
  // Three draws of 15 bits each; from state 1, the first draw is 2745024 >> 16 = 41.
  uint64_t parts[3];
  for (uint64_t& part : parts) {
    state = state * 214013u + 2531011u;
    part = (state >> 16) & 0x7fff;
  }
  // The three parts are packed into one 45-bit number, with the first draw in the highest bits.
  uint64_t first = ((parts[0] << 15 ^ parts[1]) << 15) ^ parts[2];
  // Before any move, the key history holds one entry, printed as 0.
  EXPECT_EQ(reply_to("rand\nh_stack\n"), PROMPT + "\nRand gives back: " + std::to_string(first) +
                                             "\n\nkey von P(2): 0\n" + PROMPT + "\nHashkey: 0" + PROMPT);
}

TEST(Diagnostics, ValuesDefaults) {
  EXPECT_EQ(reply_to("values\n"), PROMPT +
                                      "\nPiece values:\nwhite pawn: 100\nwhite knight: 300\nwhite bishop: 325"
                                      "\nwhite rook: 500\nwhite queen: 900\nblack queen: 900\nblack rook: 500"
                                      "\nblack bishop: 325\nblack knight: 300\nblack pawn: 100" +
                                      PROMPT);
}

TEST(Diagnostics, AttackCountsBatteriesAndStopsAtBlockers) {
  // An empty FEN leaves the start position, where nothing reaches e4.
  auto attack = [](const std::string& fen, int black, int white) {
    std::string input = fen.empty() ? "attack\n" : "setboard " + fen + "\nattack\n";
    std::string out = reply_to(input);
    std::string expected = "\nBlack attackers on E4: " + std::to_string(black) + "\n\nWhite attackers on E4: " +
                           std::to_string(white) + "\n" + PROMPT;
    // The expected text is searched for rather than compared whole, because a setboard line adds
    // its own output before it.
    EXPECT_NE(out.find(expected), std::string::npos) << fen << "\n" << out;
  };
  attack("", 0, 0);
  // The queen h1 stands behind the bishop g2 on the h1-a8 diagonal, so both count as attackers of
  // e4.
  attack("4k3/8/8/8/8/8/6B1/4K2Q w - - 0 1", 0, 2);
  // The black pawn f3 cuts that diagonal, and it does not attack e4 itself, so both counts are 0.
  attack("4k3/8/8/8/8/5p2/6B1/4K2Q w - - 0 1", 0, 0);
  // Black: pawns d5 and f5, knight c3, queen and rook stacked on the e-file, king f4 beside e4.
  attack("4r3/4q3/8/3p1p2/5k2/2n5/8/K7 w - - 0 1", 6, 0);
  // White: knight g5 and pawn d3 count; the rook e1 is blocked by the pawn e2
  // and the bishop b1 by the pawn d3.
  attack("4k3/8/8/6N1/8/3P4/4P3/1B2R1K1 w - - 0 1", 0, 2);
}

TEST(Diagnostics, StackIsEmptyAtStart) {
  // An empty move stack prints nothing between the two prompts.
  EXPECT_EQ(reply_to("stack\n"), PROMPT + PROMPT);
}

TEST(Diagnostics, StackAndKeyHistoryAfterAGameMoveAndReply) {
  // With depth 2 the program answers e2e4 with its own move, so two moves are on the stack.
  std::string out = reply_to("sd 2\ne2e4\nstack\nh_stack\n");
  // rfind is used because the engine's reply to e2e4 also prints text before the stack output.
  size_t stack_at = out.rfind(PROMPT + "\nvon: ");
  ASSERT_NE(stack_at, std::string::npos) << out;
  std::string tail = out.substr(stack_at);
  // rfind with position 0 checks that tail starts with the text: the first entry is e2e4, from
  // square 85 to square 65.
  EXPECT_EQ(tail.rfind(PROMPT + "\nvon: 85 nach: 65 [0 e2e4]\nvon: ", 0), 0u) << tail;
  EXPECT_EQ(count_of(tail, "\nvon: "), 2);
  // Three key entries follow the two moves: one for the start and one after each ply.
  EXPECT_NE(tail.find("]" + PROMPT + "\nHashkey: 0\nHashkey: 0\nHashkey: 0" + PROMPT), std::string::npos) << tail;
}

TEST(Diagnostics, ShowAndSortWithoutLegalMoves) {
  // Black is checkmated.
  std::string out = reply_to("setboard 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\nshow\nsort\n");
  // Checkmate leaves show with an empty list, and sort prints no move lines.
  EXPECT_NE(out.find(PROMPT + "\n0 legal moves: "), std::string::npos) << out;
  EXPECT_NE(out.find(PROMPT + "\nMoves sorted for Alpha-Beta\n0 legal moves\n" + PROMPT), std::string::npos) << out;
}

TEST(Diagnostics, SortListsEveryMoveHighestScoreFirst) {
  std::string out = reply_to("sort\n");
  // The start position has 20 legal moves, and sort prints one " value: " line for each of them.
  ASSERT_NE(out.find("\nMoves sorted for Alpha-Beta\n20 legal moves\n"), std::string::npos) << out;
  EXPECT_EQ(count_of(out, " value: "), 20);
}

TEST(Diagnostics, EvalChangesSignWithTheSideToMove) {
  // No search has run, so the kept material is still the zeroed start value;
  // the rest of the evaluation must still be symmetric between the sides.
  std::string white = reply_to("setboard 6k1/5ppp/8/8/8/8/8/4K3 w - - 0 1\neval\n");
  std::string black = reply_to("setboard 6k1/5ppp/8/8/8/8/8/4K3 b - - 0 1\neval\n");
  size_t w = white.rfind("\nevalnega: "), b = black.rfind("\nevalnega: ");
  ASSERT_NE(w, std::string::npos) << white;
  ASSERT_NE(b, std::string::npos) << black;
  // 11 is the length of "\nevalnega: ", so stod reads the number that follows it.
  double white_value = std::stod(white.substr(w + 11)), black_value = std::stod(black.substr(b + 11));
  EXPECT_EQ(white_value, -black_value);
  // Two decimals ending in ".00" show that the value printed for white is a whole number.
  EXPECT_NE(white.find(".00" + PROMPT, w), std::string::npos);
}

// `terms`: the groups add up to the sum line, whose blend by the printed
// phase and scale is the value shown, turned for black to move.
TEST(Diagnostics, TermsAddUpToTheBlend) {
  const char* const fens[] = {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                              "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b - - 0 10",
                              "8/5k2/8/3P4/8/8/1r6/4K2R w - - 0 50"};
  for (const char* fen : fens) {
    const std::string out = reply_to(std::string("setboard ") + fen + "\nterms\n");
    int mg_total = 0, eg_total = 0, sum_mg = 0, sum_eg = 0, phase = 0, scale = 0, blended = 0, side_value = 0;
    size_t at = out.find("term (white's view)");
    ASSERT_NE(at, std::string::npos) << out;
    // Skips the header line; each later line up to the phase line is a term or the sum.
    at = out.find('\n', at) + 1;
    for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = out.substr(at, end - at);
      int mg, eg;
      if (line.rfind("phase ", 0) == 0) {
        // The phase line ends the table; its two numbers drive the blend check below.
        sscanf(line.c_str(), "phase %d of 24, endgame scale %d of 64", &phase, &scale);
        break;
      }
      // The midgame and endgame numbers start at column 34, after the term's name.
      ASSERT_EQ(sscanf(line.c_str() + 34, "%d %d", &mg, &eg), 2) << line;
      if (line.rfind("sum ", 0) == 0) {
        sum_mg = mg, sum_eg = eg;
      } else {
        mg_total += mg, eg_total += eg;
      }
    }
    EXPECT_EQ(mg_total, sum_mg) << out;
    EXPECT_EQ(eg_total, sum_eg) << out;
    ASSERT_EQ(sscanf(out.c_str() + out.find("blend (white's view): "), "blend (white's view): %d", &blended), 1);
    ASSERT_EQ(sscanf(out.c_str() + out.find("side to move: "), "side to move: %d", &side_value), 1);
    // Integer arithmetic, with the endgame part scaled and truncated before it is added: sum_mg
    // 40, sum_eg 20, phase 12, scale 64 gives (480 + 240) / 24 = 30.
    EXPECT_EQ(blended, (sum_mg * phase + sum_eg * (24 - phase) * scale / 64) / 24) << out;
    // The FEN holds " b " only when black is to move, and then the side-to-move value is the blend
    // negated.
    EXPECT_EQ(side_value, std::string(fen).find(" b ") != std::string::npos ? -blended : blended) << out;
  }
}
