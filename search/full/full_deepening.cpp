#include "search/full/full_deepening.h"

#include "position/state.h"
#include "search/clock.h"
#include "search/full/full_search.h"
#include "search/multipv.h"
#include "search/report.h"

namespace zolt {

namespace {

constexpr int ASPIRATION_MIN_DEPTH = 5;
constexpr int ASPIRATION_WINDOW = 25;
constexpr int ASPIRATION_GIVE_UP = 1000;  // wider than this: the full window
// The soft limit of a game's move, in per cent of the clock's budget for a
// move: the budget is shared with the original search, whose clock plan
// leaves much of the clock unused at the end of a game.
constexpr int SOFT_LIMIT_PERCENT = 150;
// A game's move may take up to this many times its soft limit while the search is unsettled.
constexpr int HARD_LIMIT_BUDGETS = 3;
// A new depth is started while less than this share (per cent) of the soft limit has passed.
constexpr int NEW_DEPTH_SHARE = 55;
constexpr int SCORE_DROP = 30;

// The time plan of a game's move: the soft limit, and the hard deadline set
// in the limits. Without a clock (movetime, depth, nodes, infinite, ponder)
// the limits stay as they are and soft_ms is 0.
int64_t plan_time(SearchLimits& limits) {
  if (limits.clock_left_ms <= 0 || limits.uci_movetime > 0 || limits.infinite || limits.pondering) return 0;
  int64_t soft = limits.budget_ms * SOFT_LIMIT_PERCENT / 100;
  // Near the end of the clock no more than half of it, nor less than the budget.
  const int64_t half_clock = limits.clock_left_ms / 2;
  if (soft > half_clock) soft = half_clock > limits.budget_ms ? half_clock : limits.budget_ms;
  int64_t hard = soft * HARD_LIMIT_BUDGETS;
  if (hard > limits.clock_left_ms / 2) hard = limits.clock_left_ms / 2;
  if (hard < soft) hard = soft;
  const int64_t margin = limits.stop_margin_ms;
  start_deadline(limits, hard - (clock_ms() - limits.read_ms));
  if (limits.stop_margin_ms > margin) limits.stop_margin_ms = margin;
  return soft;
}

int root_search(SearchState& s, Position& pos, int alpha, int beta, int depth) {
  ply = 0;
  s.iteration_depth = depth;
  return full_search(s, pos, alpha, beta, depth, s.root_pv);
}

// One depth inside a window around the last score, widened on the side it
// missed until the score falls inside.
int aspiration_search(SearchState& s, Position& pos, int depth, int last, int& alpha, int& beta) {
  int delta = ASPIRATION_WINDOW;
  alpha = -INFINITE_SCORE;
  beta = INFINITE_SCORE;
  if (depth >= ASPIRATION_MIN_DEPTH && last > -MATE_BOUND && last < MATE_BOUND) {
    alpha = last - delta;
    beta = last + delta;
  }
  for (;;) {
    const int v = root_search(s, pos, alpha, beta, depth);
    const bool full_window = alpha <= -INFINITE_SCORE && beta >= INFINITE_SCORE;
    if (s.stop_search || full_window || (v > alpha && v < beta)) return v;
    if (v <= alpha) {
      s.reporter->fail_low(alpha, v, depth);
      beta = (alpha + beta) / 2;
      alpha = v - delta;
    } else {
      s.reporter->fail_high(beta, v, depth);
      beta = v + delta;
    }
    if (delta <= ASPIRATION_GIVE_UP) delta += delta / 2;
    if (delta > ASPIRATION_GIVE_UP) {
      alpha = -INFINITE_SCORE;
      beta = INFINITE_SCORE;
    }
    if (alpha < -INFINITE_SCORE) alpha = -INFINITE_SCORE;
    if (beta > INFINITE_SCORE) beta = INFINITE_SCORE;
  }
}

// The share of the soft limit a settled search uses, in per cent: more
// while the best move changes or the score falls, less when it has stood.
int time_scale(int stable_depths, bool score_fell) {
  int scale = stable_depths == 0 ? 140 : stable_depths >= 4 ? 70 : 100;
  if (score_fell) scale = scale * 5 / 4;
  return scale;
}

}  // namespace

bool full_iterations(SearchState& s, Position& pos, const DeepeningSettings& settings, int n) {
  const int64_t soft_ms = plan_time(s.limits);
  const int depth_limit = s.limits.depth ? s.limits.depth + 1 : MAX_ITERATION_DEPTH;
  const int wanted_lines = s.limits.lines < n ? s.limits.lines : n;
  bool searched = false;
  bool line_shown = true;
  int last = 0;
  int stable_depths = 0;
  Move last_best{};
  for (int d = 1; n > 0 && d < depth_limit && !s.stop_search && line_shown; ++d) {
    searched = true;
    s.saved_best_move = s.root_best_move;
    if (wanted_lines > 1) s.current_move_number = 0;
    s.seldepth = 0;
    int alpha, beta;
    int v = aspiration_search(s, pos, d, last, alpha, beta);
    s.uci_last_score = v;
    if (s.stop_search) break;  // an interrupted iteration is not reported
    v = add_depth_lines(s, pos, d, v, wanted_lines, full_search);
    if (s.seldepth < d) s.seldepth = d;
    s.reporter->depth_done(s, pos, d, v, alpha, beta);
    s.completed_pv = s.root_pv;
    if (mate_limit_reached(s.limits, v)) break;
    if (settings.ends_without_line) line_shown = s.root_pv.count > 0;
    stable_depths = same_move(s.root_best_move, last_best) ? stable_depths + 1 : 0;
    const bool score_fell = d > 1 && v < last - SCORE_DROP;
    last_best = s.root_best_move;
    last = v;
    const int64_t elapsed = clock_ms() - s.limits.read_ms;
    if (soft_ms > 0 && elapsed * 100 * 100 > soft_ms * NEW_DEPTH_SHARE * time_scale(stable_depths, score_fell)) break;
  }
  return searched;
}

}  // namespace zolt
