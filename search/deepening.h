// Iterative deepening: one loop for the UCI search, the console's reply and
// the console's analysis, which differ only in its settings.
#pragma once

#include "position/board.h"
#include "search/multipv.h"
#include "search/report.h"
#include "search/search_state.h"

namespace zolt {

constexpr int MAX_ITERATION_DEPTH = MAX_SEARCH_DEPTH_LIMIT + 1;  // exclusive

// What is played when a stop cuts an iteration short.
enum class CutShort {
  LAST_COMPLETED_BEST,  // the best move of the last completed depth
  LINE_AS_IT_STANDS,    // the first move of the line the cut iteration has so far
};

struct DeepeningSettings {
  int window;            // half width of the aspiration window around the last score
  int first_poll;        // nodes before the first poll of input and clock
  bool restarts_report_countdown;  // else the periodic reports keep the count of the last search
  int first_report;      // nodes before the first periodic report, when restarted
  bool research_each_side;  // a fail-high, and then a fail-low, each searched again (else either once)
  bool keeps_killers;       // the killers of the last search stay
  bool stores_root_score;   // every root result becomes last_root_score (the mate killers follow it)
  bool reports_next_depth;  // a completed depth is reported with the number of the next
  bool ends_without_line;   // the deepening ends at a depth whose line is empty
  CutShort cut_short;
};

extern const DeepeningSettings UCI_DEEPENING;
extern const DeepeningSettings REPLY_DEEPENING;
extern const DeepeningSettings ANALYSIS_DEEPENING;

struct DeepeningResult {
  Move best;        // a legal root move; from 0 when the root has none
  int root_moves;   // the root moves searched
  bool searched;    // at least one depth was started
};

// A mate in at most the limit's moves has been found (`go mate N`).
inline bool mate_limit_reached(const SearchLimits& limits, int v) {
  return limits.mate > 0 && v > MATE_BOUND && mate_moves(v) <= limits.mate;
}

// A depth's further MultiPV lines after its first scored v, when more than
// one line is wanted; the score of the best line (s.uci_last_score), the
// move played if a later line is cut short set to it.
int add_depth_lines(SearchState& s, Position& pos, int depth, int v, int wanted_lines, RootSearch search);

// Searches pos with s.limits, reporting through s.reporter, depth after
// depth until a limit, a stop or the last depth; a pondering or infinite
// search then waits for "ponderhit" or "stop" before it answers.
DeepeningResult deepen(SearchState& s, Position& pos, const DeepeningSettings& settings);

// UCI "go": searches, reports the answer ("bestmove" with the reply the best
// line expects) and plays it on pos unless keep_board (an infinite search,
// or no room left for a game move).
void run_uci_search(SearchState& s, Position& pos, const SearchLimits& limits, SearchReporter& reporter,
                    bool keep_board);
// The console's reply: the move for the caller to play; from 0 when the
// root has no legal move (nothing is searched then).
Move run_console_reply(SearchState& s, Position& pos, const SearchLimits& limits, SearchReporter& reporter);
// The console's analysis: one report per depth, nothing played.
void run_console_analysis(SearchState& s, Position& pos, const SearchLimits& limits, SearchReporter& reporter);

// A move played on the board for good keeps the position's key, whatever
// the search did.
void make_game_move(Position& pos, const Move& move);

}  // namespace zolt
