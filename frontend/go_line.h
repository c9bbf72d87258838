// The "go" line, read once into the limits of a search.
#pragma once

#include <cstdio>

#include "position/board.h"
#include "search/limits.h"

namespace zolt {

// Reads a "go" line for pos: the clock fields (read at fixed places of the
// line), the limits (depth, nodes, mate, infinite, ponder), the legal moves
// after "searchmoves", and from them the budget and the deadline, which
// starts now. The clock of the side to move gives up overhead_ms first.
// `lines` is the number of lines the search reports per depth.
SearchLimits read_go_line(const char* line, const Position& pos, int32_t overhead_ms, int lines);

// A "go" that asks for analysis wants a search, not a book move: pondering,
// chosen root moves, a mate search, no end, and a depth or node limit
// without a clock. With a clock (wtime, btime or movetime) a depth or node
// limit belongs to a game, as match runners send it ("go wtime .. nodes N").
bool go_asks_for_analysis(const SearchLimits& limits);

// The limits' time settings as the log shows them.
void log_time_settings(FILE* log, const SearchLimits& limits);

}  // namespace zolt
