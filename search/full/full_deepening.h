// The iterations of the full search: aspiration windows that widen step by
// step, a report per depth, and for games a time plan with a soft limit (no
// depth started that is unlikely to finish, less time while the best move
// stays, more when it changes or the score falls) and a hard one.
#pragma once

#include "position/board.h"
#include "search/deepening.h"
#include "search/search_state.h"

namespace zolt {

// Searches the n root moves depth after depth; true when a depth was started.
bool full_iterations(SearchState& s, Position& pos, const DeepeningSettings& settings, int n);

}  // namespace zolt
