#include "search/deepening.h"

#include "eval/tables.h"
#include "position/key.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/alphabeta.h"
#include "search/clock.h"
#include "search/full/full_deepening.h"
#include "search/multipv.h"
#include "search/tt.h"

namespace zolt {

const DeepeningSettings UCI_DEEPENING = {
    /*window*/ 20, /*first_poll*/ 256, /*restarts_report_countdown*/ true, /*first_report*/ 16384,
    /*research_each_side*/ false, /*keeps_killers*/ false, /*stores_root_score*/ false,
    /*reports_next_depth*/ true, /*ends_without_line*/ false, CutShort::LAST_COMPLETED_BEST};
const DeepeningSettings REPLY_DEEPENING = {
    /*window*/ 50, /*first_poll*/ 16384, /*restarts_report_countdown*/ false, /*first_report*/ 0,
    /*research_each_side*/ true, /*keeps_killers*/ true, /*stores_root_score*/ true,
    /*reports_next_depth*/ false, /*ends_without_line*/ false, CutShort::LINE_AS_IT_STANDS};
const DeepeningSettings ANALYSIS_DEEPENING = {
    /*window*/ 50, /*first_poll*/ 4096, /*restarts_report_countdown*/ false, /*first_report*/ 0,
    /*research_each_side*/ true, /*keeps_killers*/ true, /*stores_root_score*/ true,
    /*reports_next_depth*/ false, /*ends_without_line*/ true, CutShort::LINE_AS_IT_STANDS};

namespace {

// What a search with the table needs for its run: keys kept by make and
// unmake, and its own generation of entries. Without the table no key is
// kept while the search runs (the tree is unmade in full, so the position's
// key is the same afterwards).
class TableSearchScope {
 public:
  TableSearchScope() : keys_(table_in_use()) {
    if (table_in_use()) new_table_search();
  }

 private:
  KeyTrackingScope keys_;
};

int search_root(SearchState& s, Position& pos, int alpha, int beta, int depth, const DeepeningSettings& settings) {
  ply = 0;
  s.iteration_depth = depth;
  const int v = alpha_beta(s, pos, alpha, beta, depth, s.root_pv);
  if (settings.stores_root_score) s.last_root_score = v;
  return v;
}

// One depth with the aspiration window; a result outside it is searched
// again with the full window.
int search_depth(SearchState& s, Position& pos, int alpha, int beta, int depth, const DeepeningSettings& settings) {
  int v = search_root(s, pos, alpha, beta, depth, settings);
  if (settings.research_each_side) {
    if (v >= beta) v = search_root(s, pos, -INFINITE_SCORE, INFINITE_SCORE, depth, settings);
    if (v <= alpha) v = search_root(s, pos, -INFINITE_SCORE, INFINITE_SCORE, depth, settings);
    return v;
  }
  if (v >= beta || v <= alpha) {
    if (v >= beta)
      s.reporter->fail_high(beta, v, depth);
    else
      s.reporter->fail_low(alpha, v, depth);
    v = search_root(s, pos, -INFINITE_SCORE, INFINITE_SCORE, depth, settings);
  }
  return v;
}


// Reads the input as the poll does until a line stops the search or, while
// `until_ponderhit`, "ponderhit" ends the ponder phase.
void wait_reading_input(SearchState& s, bool until_ponderhit) {
  while (!s.stop_search && (!until_ponderhit || s.limits.pondering)) {
    s.reporter->wait_for_input();
    if (poll_input_says_stop(s)) s.stop_search = 1;
  }
}

// A ponder search that has run out of iterations keeps its answer until the
// interface says "ponderhit" or "stop"; an infinite search answers only
// after "stop" (or "quit", or the end of input).
void wait_before_answering(SearchState& s) {
  wait_reading_input(s, true);
  s.limits.pondering = 0;
  if (s.limits.infinite) wait_reading_input(s, false);
}

// The root move list entry with the squares and kind of move; the last entry
// when there is none (so only a legal move is ever played).
const Move& legal_root_move(const Move& move, const Move* root_moves, int n) {
  for (int i = 0; i < n; ++i)
    if (same_move(root_moves[i], move)) return root_moves[i];
  return root_moves[n - 1];
}

// The reply the last completed line expects to best, looked up among the
// legal replies; a move whose from is 0 when the line holds none.
Move expected_reply(const SearchState& s, const Position& pos, const Move& best) {
  const PvLine& line = s.completed_pv;
  if (line.count == 0 || !same_move(line.moves[0], best)) return Move{};
  // A line cut short by the table: the table's move after the best move, if legal.
  if (line.count < 2 && !table_in_use()) return Move{};
  Position after = pos;
  make_move(after, best);
  Move replies[MAX_MOVES];
  const int n = generate_moves(after, replies);
  Move wanted{};
  if (line.count >= 2) {
    wanted = line.moves[1];
  } else if (const TableEntry* entry = probe_table(after.key)) {
    wanted.from = entry->from;
    wanted.to = entry->to;
    wanted.kind = entry->kind;
  }
  unmake_move(after);
  if (wanted.from == NO_SQUARE) return Move{};
  for (int i = 0; i < n; ++i)
    if (same_move(replies[i], wanted)) return replies[i];
  return Move{};
}

}  // namespace

void make_game_move(Position& pos, const Move& move) {
  const KeyTrackingScope keys(1);
  make_move(pos, move);
}

namespace {

// The iterations of the original search; true when a depth was started.
bool original_iterations(SearchState& s, Position& pos, const DeepeningSettings& settings, int n) {
  const int depth_limit = s.limits.depth ? s.limits.depth + 1 : MAX_ITERATION_DEPTH;
  const int wanted_lines = s.limits.lines < n ? s.limits.lines : n;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  bool searched = false;
  bool line_shown = true;
  for (int d = 1; n > 0 && d < depth_limit && !s.stop_search && line_shown; ++d) {
    searched = true;
    s.saved_best_move = s.root_best_move;
    if (wanted_lines > 1) s.current_move_number = 0;
    int v = search_depth(s, pos, alpha, beta, d, settings);
    s.uci_last_score = v;
    if (s.stop_search) break;  // an interrupted iteration is not reported
    v = add_depth_lines(s, pos, d, v, wanted_lines, alpha_beta);
    alpha = v - settings.window;
    beta = v + settings.window;
    const int shown_depth = settings.reports_next_depth ? d + 1 : d;
    s.seldepth = s.reported_seldepth + shown_depth;
    s.reporter->depth_done(s, pos, shown_depth, v, alpha, beta);
    s.completed_pv = s.root_pv;
    if (mate_limit_reached(s.limits, v)) break;
    if (settings.ends_without_line) line_shown = s.root_pv.count > 0;
  }
  return searched;
}

}  // namespace

int add_depth_lines(SearchState& s, Position& pos, int depth, int v, int wanted_lines, RootSearch search) {
  if (wanted_lines <= 1) return v;
  search_root_lines(s, pos, depth, v, wanted_lines, search);
  // A depth cut short in a later line still answers with its best finished line.
  s.saved_best_move = s.root_best_move;
  return s.uci_last_score = s.root_lines[0].score;
}

DeepeningResult deepen(SearchState& s, Position& pos, const DeepeningSettings& settings) {
  s.search_poll_countdown = settings.first_poll;
  if (settings.restarts_report_countdown) s.info_countdown = settings.first_report;
  prepare_evaluation(pos);
  clear_for_search(s, settings.keeps_killers);
  Move root_moves[MAX_MOVES];
  const int n = keep_root_moves(s.limits, root_moves, generate_moves(pos, root_moves));
  s.search_start = clock_ms();

  const TableSearchScope table_scope;
  // With a table the full search plays; without one, the original.
  const bool searched =
      table_in_use() ? full_iterations(s, pos, settings, n) : original_iterations(s, pos, settings, n);
  const bool interrupted = s.stop_search;
  wait_before_answering(s);

  DeepeningResult result{Move{}, n, searched};
  if (n == 0) return result;
  Move chosen = s.root_best_move;
  if (interrupted)
    chosen = settings.cut_short == CutShort::LAST_COMPLETED_BEST ? s.saved_best_move : s.root_pv.moves[0];
  result.best = legal_root_move(chosen, root_moves, n);
  return result;
}

void run_uci_search(SearchState& s, Position& pos, const SearchLimits& limits, SearchReporter& reporter,
                    bool keep_board) {
  s.limits = limits;
  s.reporter = &reporter;
  const DeepeningResult result = deepen(s, pos, UCI_DEEPENING);
  Move reply{};
  if (result.root_moves > 0) {
    s.root_best_move = result.best;
    reply = expected_reply(s, pos, result.best);
    if (!keep_board) make_game_move(pos, result.best);
  }
  reporter.best_move(s, s.root_best_move, reply, result.searched);
}

Move run_console_reply(SearchState& s, Position& pos, const SearchLimits& limits, SearchReporter& reporter) {
  s.limits = limits;
  s.reporter = &reporter;
  return deepen(s, pos, REPLY_DEEPENING).best;
}

void run_console_analysis(SearchState& s, Position& pos, const SearchLimits& limits, SearchReporter& reporter) {
  s.limits = limits;
  s.reporter = &reporter;
  deepen(s, pos, ANALYSIS_DEEPENING);
}

}  // namespace zolt
