// zolt bench: fixed-depth searches over a built-in set of positions, for the
// testing frameworks that check a build by its node count.
#pragma once

namespace zolt {

// The depth of "zolt bench" without a depth; and the deepest one allowed.
constexpr int BENCH_DEFAULT_DEPTH = 14;
constexpr int BENCH_MAX_DEPTH = 63;
// The depth at which the original search (no table) is pinned.
constexpr int BENCH_ORIGINAL_DEPTH = 6;
// The table of "zolt bench": the full search, as games are played.
constexpr int BENCH_TABLE_MB = 16;

// Searches every bench position to depth (1 .. BENCH_MAX_DEPTH) from a fresh
// search state and an empty table of table_mb megabytes (0: none, the
// original search), through the search the UCI "go depth" runs, with its
// reports silenced and standard input left alone. Prints a line per
// position and, as its last line, "<N> nodes <M> nps": N the nodes of all
// the searches (the same on every machine and build), M their speed.
// Returns the exit status.
int run_bench(int depth, int table_mb = BENCH_TABLE_MB);

}  // namespace zolt
