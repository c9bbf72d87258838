// The full search, used while a table is in use: principal variation
// search with fail-soft scores, the table's move first, captures ordered by
// what they win, killers, a counter-move and a history of quiet moves by
// their squares and after the last two moves;
// reverse futility pruning, a null move that grows with depth, late move
// reductions and pruning, futility and exchange pruning near the leaves,
// and a quiescence search that drops losing captures.
#pragma once

#include "position/board.h"
#include "search/search_state.h"

namespace zolt {

// Negamax score of pos for the side to move, fail-soft; pv receives the
// best line. The root (ply 0) searches the root moves the limits allow.
int full_search(SearchState& s, Position& pos, int alpha, int beta, int depth, PvLine& pv);

}  // namespace zolt
