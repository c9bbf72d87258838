// zolt_tuning_set: the positions of the tuning set from played games. Reads
// PGN files written by fastchess with `-pgnout notation=uci`, replays every
// game with a result on the engine's board and writes each quiet position
// after the opening book as a line `FEN ; result` (white's result, as the
// PGN writes it), the games in file order: the same input gives the same
// output. What was read and skipped goes to standard error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/tuning/game_positions.h"

using namespace zolt;

namespace {

constexpr const char* USAGE =
    "usage: zolt_tuning_set [--max-per-game N] [--skip-plies N] [--out FILE] GAMES.pgn...\n";

struct Settings {
  QuietOptions quiet;
  std::string out;  // empty: standard output
  std::vector<std::string> pgn_files;
};

struct Tally {
  long games = 0;
  long no_result = 0;     // "*" or none
  long not_decided = 0;   // time forfeit, illegal move, abandoned, unterminated
  long chess960 = 0;
  long unreadable = 0;    // a start or a move the engine's board refused
  long used = 0;
  long positions = 0;
};

bool read_count(const char* text, int& value) {
  char* end = nullptr;
  const long v = strtol(text, &end, 10);
  if (end == text || *end != 0 || v < 0 || v > 1000000) return false;
  value = static_cast<int>(v);
  return true;
}

bool read_settings(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (!strcmp(argv[i], "--max-per-game") && has_value) {
      if (!read_count(argv[++i], s.quiet.max_per_game)) return false;
    } else if (!strcmp(argv[i], "--skip-plies") && has_value) {
      if (!read_count(argv[++i], s.quiet.skip_plies)) return false;
    } else if (!strcmp(argv[i], "--out") && has_value) {
      s.out = argv[++i];
    } else if (argv[i][0] == '-') {
      return false;
    } else {
      s.pgn_files.push_back(argv[i]);
    }
  }
  return !s.pgn_files.empty();
}

// The game's quiet positions to out, or the reason it was skipped to the tally.
void take_game(const PgnGame& game, const QuietOptions& options, FILE* out, Tally& tally) {
  ++tally.games;
  if (result_half_points(game.result) < 0) {
    ++tally.no_result;
    return;
  }
  if (!decided_on_the_board(game)) {
    ++tally.not_decided;
    return;
  }
  if (!game.variant.empty() && game.variant != "standard") {
    ++tally.chess960;
    return;
  }
  std::vector<std::string> fens;
  if (!quiet_positions(game, options, fens)) {
    ++tally.unreadable;
    return;
  }
  ++tally.used;
  tally.positions += static_cast<long>(fens.size());
  for (const std::string& fen : fens) fprintf(out, "%s ; %s\n", fen.c_str(), game.result.c_str());
}

void print_tally(const Tally& t) {
  fprintf(stderr,
          "games read %ld, used %ld; skipped: no result %ld, not decided on the board %ld, Chess960 %ld, "
          "a move not legal %ld\npositions written %ld\n",
          t.games, t.used, t.no_result, t.not_decided, t.chess960, t.unreadable, t.positions);
  if (t.unreadable > 0 && t.used == 0)
    fprintf(stderr, "no game could be replayed: were the games written with -pgnout notation=uci?\n");
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!read_settings(argc, argv, settings)) {
    fputs(USAGE, stderr);
    return 2;
  }
  FILE* out = settings.out.empty() ? stdout : fopen(settings.out.c_str(), "w");
  if (!out) {
    fprintf(stderr, "cannot write %s\n", settings.out.c_str());
    return 1;
  }
  prepare_replay();
  Tally tally;
  for (const std::string& name : settings.pgn_files) {
    std::ifstream in(name);
    if (!in) {
      fprintf(stderr, "cannot read %s\n", name.c_str());
      return 1;
    }
    PgnGame game;
    while (read_pgn_game(in, game)) take_game(game, settings.quiet, out, tally);
  }
  print_tally(tally);
  if (out != stdout && fclose(out) != 0) {
    fprintf(stderr, "error writing %s\n", settings.out.c_str());
    return 1;
  }
  return 0;
}
