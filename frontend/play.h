// Console play: move entry and the engine's reply, new, undo, st, sd, analyze.
#pragma once

#include <cstdint>

#include "position/board.h"

namespace zolt {

constexpr int64_t DEFAULT_SEARCH_TIME_MS = 15000;
constexpr int UNBOUNDED_DEPTH = 64;

// The console's limits of the engine's reply: "st" sets the time per move
// (the depth then unbounded), "sd" the depth (the time then unlimited);
// depth_bound is exclusive: iterations 1 .. depth_bound - 1 are searched.
struct ConsoleLimits {
  int64_t time_limit_ms;
  int depth_bound;
};
extern ConsoleLimits console_search_limits;

void command_new(Position& pos);
// "hash N": the transposition table becomes N megabytes; "hash" alone tells its size.
void command_hash(const char* line);
void command_undo(Position& pos);
void command_st(const char* line);
void command_sd(const char* line);
void command_analyze(Position& pos);
// A word that is no command: a move in coordinate notation, answered by the engine.
void command_move_entry(Position& pos, const char* word);

}  // namespace zolt
