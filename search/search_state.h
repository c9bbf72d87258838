// What one search keeps, in one record: the limits it was given, where it
// reports, its counters, killers and lines. A driver owns the record and
// hands it to every search function; a test makes a fresh one.
#pragma once

#include <cstdint>

#include "position/board.h"
#include "search/limits.h"

namespace zolt {

constexpr int MAX_PLY = 64;  // entries of the per-ply tables and of a line
constexpr int MATE = 9999999;
// Scores beyond this are mates within MAX_PLY plies.
constexpr int MATE_BOUND = MATE - MAX_PLY;  // 9999935
constexpr int INFINITE_SCORE = MATE;

inline bool is_mate_score(int v) { return v > MATE_BOUND || v < -MATE_BOUND; }
// The moves to the mate a mate score stands for.
inline int mate_moves(int v) { return (MATE - (v < 0 ? -v : v)) / 2 + 1; }
constexpr int MAX_MULTIPV = 64;

// The best line below a node: a count and up to MAX_PLY moves.
struct PvLine {
  int32_t count;
  Move moves[MAX_PLY];
};

// One reported line of a depth: its score and its moves.
struct RootLine {
  int score;
  PvLine pv;
};

class SearchReporter;

// A move's coloured piece (white 0..5, black 6..11, by type) and target.
constexpr int PIECE_SLOTS = 12 * 64;
constexpr int16_t NO_PIECE_SLOT = -1;

struct SearchState {
  // ---- Handed in by the driver for one search ----
  SearchLimits limits;  // a copy: "ponderhit" restarts its clock
  SearchReporter* reporter;

  // ---- Cleared when a search starts ----
  int stop_search;  // 1 once a poll decided to stop
  uint64_t search_nodes;
  uint64_t qs_nodes;  // calls of the quiescence search
  int64_t search_start;  // clock reading when the search started
  int iteration_depth;
  int search_poll_countdown;  // nodes until the next input/time poll
  int reported_seldepth;
  int uci_last_score;  // the result of the last root call, shown by the current-move lines
  Move root_best_move;
  Move saved_best_move;  // what is played when an iteration is cut short
  Move current_root_move;
  int current_move_number;
  int root_move_count;
  PvLine completed_pv;  // the line of the last completed depth
  // Statistics, copied to the log.
  int null_move_calls, null_move_cutoffs, first_move_cutoffs, other_cutoffs;
  // MultiPV: the lines of the last depth, best first, and the root moves the
  // running pass leaves out (the first moves of the lines already found).
  RootLine root_lines[MAX_MULTIPV];
  int root_line_count;
  Move excluded_root_moves[MAX_MULTIPV];
  int excluded_root_move_count;

  // ---- Carried over from one search to the next of the same front end ----
  PvLine root_pv;            // the last best line: move ordering reads it at every ply
  int last_root_score;       // the console's last root result: a mate turns the mate killers on
  int last_improving_score;  // the last score that raised alpha, shown by the progress line
  int info_countdown;        // nodes until the next periodic report; the console's keeps counting
  int qsearch_poll_countdown;  // quiescence nodes until their next poll
  // Quiet moves that caused a beta cut-off at each ply: killer1 the newest,
  // killer2 the one before; mate_killer the last cut-off seen while the last
  // root result was a mate. Only from and to are compared. A UCI search
  // clears them; the console keeps them from one reply to the next.
  Move killer1[MAX_PLY];
  Move killer2[MAX_PLY];
  Move mate_killer[MAX_PLY];

  // ---- The full search (with a table) ----
  int seldepth;                    // the deepest ply reached, as reported
  int eval_stack[MAX_PLY + 2];     // the static evaluation of each ply's node
  // Carried over: how often each quiet move (by colour, from, to as 0..63)
  // cut off lately, and the move that answered each move (by its from and
  // to) with a cut-off: from * 128 + to, 0 for none.
  int history[2][64][64];
  uint16_t counter_move[64][64];
  // How often each quiet move (by piece type and target) cut off after a
  // given move one ply before ([0]) and two plies before ([1]), that move
  // named by its coloured piece and target (a piece slot).
  int16_t continuation[2][PIECE_SLOTS][6][64];
  // The piece slot of the move made at each ply of the search; NO_PIECE_SLOT
  // for the null move.
  int16_t moved_slot[MAX_PLY + 2];
};

// What every search clears at its start (the part above the carried-over
// state); the killers too unless the driver keeps them.
void clear_for_search(SearchState& s, bool keep_killers);

// Everything forgotten, the carried-over part too: a search that depends on
// its position and limits alone (zolt bench, benchmarks, tests). Also clears
// the noisiness of the last move made and the ply counter.
void forget_everything(SearchState& s);

}  // namespace zolt
