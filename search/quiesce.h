// The quiescence search over captures and promotions below the horizon.
#pragma once

#include "position/board.h"
#include "search/search_state.h"

namespace zolt {

int quiesce(SearchState& s, Position& pos, int alpha, int beta, PvLine& pv);

}  // namespace zolt
