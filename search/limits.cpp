#include "search/limits.h"

#include "search/clock.h"

namespace zolt {

namespace {

// Games are played in moves of this many, or this many with an increment.
constexpr int MOVES_PER_BUDGET = 30;
constexpr int MOVES_PER_BUDGET_WITH_INC = 40;

// The share of the clock (time left, increment) one move may spend.
int64_t clock_share(int32_t time, int32_t inc) {
  int64_t budget;
  // Summed in 64 bits: a clock and an increment near the int range must not wrap.
  if (inc > 0)
    budget = time > 0 ? int64_t{time} / MOVES_PER_BUDGET_WITH_INC + inc : inc;
  else
    budget = time / MOVES_PER_BUDGET;
  // Never spend more than half of what is left on the clock.
  if (time > 0 && budget > time / 2) budget = time / 2;
  return budget;
}

}  // namespace

SearchLimits no_limits() {
  SearchLimits limits{};
  limits.lines = 1;
  limits.stop_margin_ms = STOP_MARGIN_MS;
  limits.read_ms = clock_ms();
  return limits;
}

SearchLimits console_limits(int64_t budget_ms, int depth) {
  SearchLimits limits = no_limits();
  limits.depth = depth;
  limits.budget_ms = budget_ms;
  start_deadline(limits, budget_ms);
  return limits;
}

void start_deadline(SearchLimits& limits, int64_t budget_ms) {
  limits.deadline = clock_ms() + budget_ms;
  limits.stop_margin_ms = budget_ms >= 2 * STOP_MARGIN_MS ? STOP_MARGIN_MS : budget_ms / 2 + 1;
}

// The share of the clock after the overhead is taken off it, and at least
// the smallest budget; a clock not given keeps its budget (the increment).
int64_t budget_from_clock(int32_t time, int32_t inc, int32_t overhead) {
  if (overhead <= 0 || time <= 0) return clock_share(time, inc);
  const int32_t left = time > overhead ? time - overhead : 0;
  const int64_t budget = left > 0 ? clock_share(left, inc) : 0;
  return budget > MIN_OVERHEAD_BUDGET_MS ? budget : MIN_OVERHEAD_BUDGET_MS;
}

int keep_root_moves(const SearchLimits& limits, Move* list, int n) {
  if (limits.searchmove_count == 0) return n;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const Move& m = list[i];
    for (int k = 0; k < limits.searchmove_count; ++k) {
      if (same_move(limits.searchmoves[k], m)) {
        list[kept++] = m;
        break;
      }
    }
  }
  return kept > 0 ? kept : n;
}

}  // namespace zolt
