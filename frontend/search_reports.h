// The front ends' side of a search: the reporters that print what the
// search found (UCI lines with their log copies, the console's table) and
// the poll that reads the lines typed or sent while it thinks.
#pragma once

#include "search/report.h"
#include "search/search_state.h"

namespace zolt {

// Looks at the first complete line waiting on standard input (through the
// shared input buffer) and says what it asks of the running search.
//   "stop", lines beginning "sto", "top", "exi", and an empty line: consumed, stop;
//   lines beginning "pos": stop, left for the front end to execute afterwards;
//   "quit" and the end of input: stop, left for the front end (which then ends);
//   "isready": answered "readyok" at once, consumed, the search goes on;
//   "ponderhit": consumed, reported;
//   anything else: consumed without effect.
// The front end reads a line left waiting after the search returns, so a
// "quit" or the end of input still ends the program.
InputEvent poll_input();

// The periodic lines: UCI's current root move, the console's progress line.
void print_currmove_info(const SearchState& s);
void print_progress_line(const SearchState& s);

// A reporter that reads the input as above and waits on it.
class InputReporter : public SearchReporter {
 public:
  InputEvent poll_input() override { return zolt::poll_input(); }
  void wait_for_input() override;
};

// UCI: "info depth" lines (one per MultiPV line), the periodic current-move
// line, "bestmove", and their copies in the log.
class UciReporter : public InputReporter {
 public:
  void periodic(const SearchState& s) override;
  void depth_done(const SearchState& s, const Position& pos, int depth, int v, int alpha, int beta) override;
  void fail_high(int beta, int v, int depth) override;
  void fail_low(int alpha, int v, int depth) override;
  void best_move(const SearchState& s, const Move& best, const Move& reply, bool searched) override;
};

// The console: one table row per depth and a progress line in between. The
// analysis marks black's lines with "..." and shows the root move alone at
// depth 1.
class ConsoleReporter : public InputReporter {
 public:
  explicit ConsoleReporter(bool analysis) : analysis_(analysis) {}
  void periodic(const SearchState& s) override;
  void depth_done(const SearchState& s, const Position& pos, int depth, int v, int alpha, int beta) override;

 private:
  bool analysis_;
};

// The search state the front ends share: the console's and, after "uci",
// the UCI loop's searches carry over what one search leaves the next.
SearchState& front_end_search_state();

}  // namespace zolt
