// The original search: alpha-beta with a null move, check and single-reply
// extensions, the table when there is one, and the quiescence search below.
#pragma once

#include "position/board.h"
#include "search/search_state.h"

namespace zolt {

// Negamax score of pos from the side to move's view; depth is the remaining
// depth in plies; pv receives the best line below this node.
int alpha_beta(SearchState& s, Position& pos, int alpha, int beta, int depth, PvLine& pv);

// One poll of input alone: handles "ponderhit"; 1 when a line stops the search.
int poll_input_says_stop(SearchState& s);
// One poll of input and clock: 1 when the search must stop (s.stop_search is then set).
int poll_says_stop(SearchState& s);

// Bookkeeping shared with the quiescence search.
void extend_line(PvLine& pv, const Move& move, const PvLine& child);  // pv = move + child
void record_cutoff(SearchState& s, const Move& move);  // killers after a beta cut-off at the current ply
void note_root_best(SearchState& s, const Move& move);  // root_best_move takes from, to, captured, kind
// A move scored r > alpha: alpha becomes r and the line becomes move + child
// (and at the root the move becomes the best so far).
void raise_alpha(SearchState& s, int& alpha, int r, PvLine& pv, const Move& move, const PvLine& child);

}  // namespace zolt
