// MultiPV: the UCI search reports the best few root moves of each depth.
//
// Line 1 of a depth is the ordinary root search. Each further line searches
// the root again with the full window and with the first moves of the lines
// already found left out, through the root-move filter that "searchmoves"
// uses. The lines are then ordered best first.
#pragma once

#include "position/board.h"
#include "search/search_state.h"

namespace zolt {

constexpr int MIN_MULTIPV = 1;
constexpr int DEFAULT_MULTIPV = 1;

// Drops the moves the running pass leaves out from the list, keeping the
// order of the rest; returns how many are left.
int drop_excluded_root_moves(const SearchState& s, Move* list, int n);

// After the line-1 search of a depth (its score v, its line in s.root_pv):
// searches up to wanted - 1 further lines at that depth, stopping early when
// the search is told to stop (an interrupted pass adds no line), and orders
// the lines found best first (a stable order: equal scores keep the order in
// which they were found). Leaves s.root_pv and s.root_best_move on the best
// line, so the next depth starts from it. Returns the number of lines.
// `search` is the root search of the running search (original or full).
using RootSearch = int (*)(SearchState& s, Position& pos, int alpha, int beta, int depth, PvLine& pv);
int search_root_lines(SearchState& s, Position& pos, int depth, int v, int wanted, RootSearch search);

}  // namespace zolt
