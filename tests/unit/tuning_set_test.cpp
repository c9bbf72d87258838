// The tuning set's reader of fastchess PGN files and its choice of quiet
// positions from a replayed game.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/tuning/game_positions.h"

using namespace zolt;

namespace {

// Three games as fastchess writes them with notation=uci: book moves
// commented "book", engine comments, a result token; the second from a FEN
// with black to move, with a variation, a glyph and a comment over two
// lines; the third cut off without a result token before the next tags.
const char* const GAMES =
    "[Event \"Fastchess Tournament\"]\n"
    "[Result \"1-0\"]\n"
    "[Termination \"normal\"]\n"
    "\n"
    "1. e2e4 {book} e7e5 {book} 2. g1f3 {+0.31/12 0.101s}\n"
    "b8c6 {-0.20/11 0.098s} 3. f1b5 {+0.40/12 0.100s, White wins by adjudication} 1-0\n"
    "\n"
    "[Event \"Fastchess Tournament\"]\r\n"
    "[Result \"0-1\"]\r\n"
    "[SetUp \"1\"]\r\n"
    "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 7\"]\r\n"
    "[Termination \"time forfeit\"]\r\n"
    "\r\n"
    "7... e8d7 {a comment\r\n"
    "over two lines} 8. e1d2 $1 (8. e2e4 e8e7) e7e6?! 0-1\r\n"
    "\n"
    "[Event \"Fastchess Tournament\"]\n"
    "[Result \"*\"]\n"
    "\n"
    "1. d2d4 {book}\n"
    "[Event \"next\"]\n"
    "[Result \"1/2-1/2\"]\n"
    "\n"
    "1. c2c4 1/2-1/2\n";

// Quiet: the first six positions. Then white plays the quiet c2c3 where
// Nxe5 wins a pawn, black captures with check, and white is in check.
PgnGame quiet_test_game() {
  PgnGame game;
  game.moves = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "c6d4", "c2c3", "d4f3", "d1f3"};
  game.book.assign(game.moves.size(), 0);
  game.result = "1/2-1/2";
  return game;
}

std::vector<std::string> positions_of(const PgnGame& game, int skip, int most) {
  prepare_replay();
  std::vector<std::string> fens;
  EXPECT_TRUE(quiet_positions(game, QuietOptions{skip, most}, fens));
  return fens;
}

}  // namespace

TEST(TuningSetPgn, ReadsFastchessGames) {
  std::istringstream in(GAMES);
  PgnGame game;
  ASSERT_TRUE(read_pgn_game(in, game));
  EXPECT_EQ(game.moves, (std::vector<std::string>{"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}));
  EXPECT_EQ(game.book, (std::vector<uint8_t>{1, 1, 0, 0, 0}));
  EXPECT_EQ(game.result, "1-0");
  EXPECT_EQ(game.fen, "");
  EXPECT_TRUE(decided_on_the_board(game));

  ASSERT_TRUE(read_pgn_game(in, game));
  EXPECT_EQ(game.moves, (std::vector<std::string>{"e8d7", "e1d2", "e7e6"}));
  EXPECT_EQ(game.fen, "4k3/8/8/8/8/8/4P3/4K3 b - - 0 7");
  EXPECT_EQ(game.result, "0-1");
  EXPECT_FALSE(decided_on_the_board(game));

  ASSERT_TRUE(read_pgn_game(in, game));
  EXPECT_EQ(game.moves, std::vector<std::string>{"d2d4"});
  EXPECT_EQ(result_half_points(game.result), -1);

  ASSERT_TRUE(read_pgn_game(in, game));
  EXPECT_EQ(game.moves, std::vector<std::string>{"c2c4"});
  EXPECT_EQ(result_half_points(game.result), 1);
  EXPECT_FALSE(read_pgn_game(in, game));
}

TEST(TuningSetQuiet, TakesOnlyQuietPositionsAfterTheOpening) {
  const std::vector<std::string> all = positions_of(quiet_test_game(), 0, 0);
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0], "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(all[5], "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3");

  EXPECT_EQ(positions_of(quiet_test_game(), 2, 0), std::vector<std::string>(all.begin() + 2, all.end()));
  PgnGame booked = quiet_test_game();
  booked.book[0] = booked.book[1] = 1;
  EXPECT_EQ(positions_of(booked, 0, 0), std::vector<std::string>(all.begin() + 2, all.end()));
  // Two of the six, spread evenly: the middles of the halves.
  EXPECT_EQ(positions_of(quiet_test_game(), 0, 2), (std::vector<std::string>{all[1], all[4]}));
}

TEST(TuningSetQuiet, RefusesAGameWithAMoveNotLegal) {
  prepare_replay();
  PgnGame game = quiet_test_game();
  game.moves[4] = "e1g1";  // the bishop still stands between king and rook
  std::vector<std::string> fens;
  EXPECT_FALSE(quiet_positions(game, QuietOptions{0, 0}, fens));
  game.moves = {"Nf3"};  // SAN, not UCI
  game.book = {0};
  EXPECT_FALSE(quiet_positions(game, QuietOptions{0, 0}, fens));
  EXPECT_TRUE(fens.empty());
}
