// What a search is asked to do: the limits of one "go" line (or of the
// console's st and sd), read once into one record, and the time budget and
// deadline derived from them.
#pragma once

#include <cstdint>

#include "position/board.h"

namespace zolt {

constexpr int64_t NO_TIME_LIMIT = 99999999999LL;   // console analysis and fixed depth
constexpr int64_t INFINITE_BUDGET = 9999999999LL;  // "go infinite"
constexpr int64_t STOP_MARGIN_MS = 50;             // a search stops this long before its deadline
constexpr int MAX_SEARCH_DEPTH_LIMIT = 63;         // the deepest iteration a search runs

struct SearchLimits {
  // The clock fields of the line in milliseconds, 0 when absent.
  int32_t uci_wtime, uci_btime, uci_winc, uci_binc, uci_movetime;
  // Iterations 1 .. depth with no time limit; 0: up to MAX_SEARCH_DEPTH_LIMIT.
  int depth;
  // The search stops at the first poll once it has counted this many nodes; 0: no limit.
  uint64_t nodes;
  // The search ends once it has found a mate in at most this many moves; 0: none.
  int mate;
  // "go infinite": the search answers only after "stop" (or "quit", or the end of input).
  int infinite;
  // "go ponder": 1 while the search ponders, without a time limit, until
  // "ponderhit" (the search goes on with ponder_budget_ms from then) or "stop".
  int pondering;
  int64_t ponder_budget_ms;
  // "searchmoves": the legal root moves named, in generation order; the
  // root searches only these. 0 moves: every legal move.
  Move searchmoves[MAX_MOVES];
  int searchmove_count;
  // How many lines the search reports per depth ("MultiPV"; 1 at the console).
  int lines;
  // The clock of the side to move less the overhead; 0 without a clock.
  int64_t clock_left_ms;
  // The time allowed for the move, and the clock reading at which the
  // search must stop less the margin it stops early by; the clock reading
  // when the limits were read.
  int64_t budget_ms;
  int64_t read_ms;
  int64_t deadline;
  int64_t stop_margin_ms;
};

// Limits with no field given: one line, every root move, no time set.
SearchLimits no_limits();

// The console's limits: the budget of "st" (or NO_TIME_LIMIT) and the
// depth of "sd" (0: none); the deadline starts now.
SearchLimits console_limits(int64_t budget_ms, int depth);

// Starts the clock of a search with the budget: the deadline and the stop
// margin, which is STOP_MARGIN_MS for budgets of twice that and more and a
// little over half of a smaller budget, so a small budget is partly spent
// and never overrun.
void start_deadline(SearchLimits& limits, int64_t budget_ms);

// "Move Overhead": milliseconds taken off the clock of the side to move
// before its budget is computed, the time an interface needs to pass a move
// on. With an overhead the budget is never below MIN_OVERHEAD_BUDGET_MS;
// 0 (the default) leaves the budget the clock's alone.
constexpr int32_t MAX_MOVE_OVERHEAD_MS = 5000;
constexpr int64_t MIN_OVERHEAD_BUDGET_MS = 10;

// The share of a clock (time left, increment) one move may spend, after the
// overhead is taken off it.
int64_t budget_from_clock(int32_t time, int32_t inc, int32_t overhead);

// Keeps the moves of list that the root may search (all of them without
// "searchmoves"), in their order; returns their number.
int keep_root_moves(const SearchLimits& limits, Move* list, int n);

}  // namespace zolt
