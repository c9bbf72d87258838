// The tuning set's positions from played games: a reader for the PGN files
// fastchess writes (moves in UCI notation, comments after the moves, the
// opening book's moves commented "book"), and the replay of each game on the
// engine's board that picks its quiet positions.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "position/board.h"

namespace zolt {

// One game as read: a few tags and the moves of the main line.
struct PgnGame {
  std::string fen;          // the FEN tag; empty: the standard start
  std::string variant;      // the Variant tag (a Chess960 game is not replayed)
  std::string termination;  // the Termination tag
  std::string result;       // the result that ends the moves, else the Result tag
  std::vector<std::string> moves;
  std::vector<uint8_t> book;  // nonzero where the move's comment is "book"
};

// Reads the next game; false at the end of the input with no game left.
// Comments, variations, move numbers and annotation glyphs are skipped.
bool read_pgn_game(std::istream& in, PgnGame& game);

// White's result in half points: 2 for "1-0", 1 for "1/2-1/2", 0 for "0-1";
// -1 for anything else ("*", a missing result).
int result_half_points(const std::string& result);

// Whether a game ended in a way whose result the play on the board decided:
// its Termination tag is absent, "normal" or "adjudication" (not a time
// forfeit, an illegal move, an abandoned or an unterminated game).
bool decided_on_the_board(const PgnGame& game);

// The tables every replay needs, made once.
void prepare_replay();

// The position's whole FEN, half-move clock and move number included.
std::string full_fen(const Position& pos);

// A position worth fitting the evaluation to: the side to move is not in
// check, the move played from it neither captures nor promotes, and no
// capture (or promotion) wins material by static exchange.
bool is_quiet(Position& pos, const Move& played);

struct QuietOptions {
  int skip_plies = 16;    // the opening's moves, played from a book
  int max_per_game = 0;   // 0: every quiet position; else at most this many, spread evenly
};

// Replays the game from its start and appends the FEN of every quiet
// position after the first skip_plies (and not one from which a "book" move
// was played) to `fens`. The last position, from which no move was played, is not taken.
// False, with nothing appended, when the start cannot be loaded or a move is
// not legal.
bool quiet_positions(const PgnGame& game, const QuietOptions& options, std::vector<std::string>& fens);

}  // namespace zolt
