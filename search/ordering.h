// Move ordering: ordering scores (from the killers and the last best line
// of the search state), the Shell sort and the killer tables.
#pragma once

#include "position/board.h"
#include "search/search_state.h"

namespace zolt {

// Writes the ordering score of the n moves of a main-search list.
void score_moves(const SearchState& s, Move* list, int n, const Position& pos);
// Writes the ordering score of the n moves of a quiescence list.
void score_captures(const SearchState& s, Move* list, int n, const Position& pos);
// The legal moves (captures) in generation order, each with the score that
// generate_moves (generate_captures) followed by score_moves (score_captures)
// gives it; the count is returned, and first is set to unique_best_move of
// the list.
int generate_ordered_moves(const SearchState& s, Position& pos, Move* list, int& first);
int generate_ordered_captures(const SearchState& s, Position& pos, Move* list, int& first);
// Sorts ascending by score (Shell sort with halving gaps; it fixes the order
// of equal scores and with it the search order).
void sort_moves(Move* list, int n);

// Index of the move with the highest score when no other move has that score,
// else -1. Any sort puts such a move last, so it can be searched before the
// list is sorted, and the sort is saved whenever it already cuts off.
int unique_best_move(const Move* list, int n);

// A quiet move cut off at ply: it becomes killer1, the old killer1 killer2.
void record_killer(SearchState& s, const Move& move, int at_ply);

}  // namespace zolt
