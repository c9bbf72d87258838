// Console play: a typed move and the engine's answer, new, undo, the search
// limits st and sd, and the unlimited analysis.
#include "frontend/play.h"

#include <cstdio>

#include "eval/tables.h"
#include "frontend/book_answer.h"
#include "frontend/fen.h"
#include "frontend/notation.h"
#include "frontend/shell.h"
#include "frontend/table_size.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "frontend/search_reports.h"
#include "search/deepening.h"
#include "search/tt.h"

namespace zolt {

ConsoleLimits console_search_limits = {DEFAULT_SEARCH_TIME_MS, UNBOUNDED_DEPTH};

namespace {

const char* const START_TEXT = "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

constexpr int ST_COLUMN = 3;  // "st" and "sd" read their number from this column
constexpr int SD_COLUMN = 3;
constexpr int MIN_SEARCH_SECONDS = 1;
constexpr int MAX_SEARCH_SECONDS = 300;
constexpr int MIN_SEARCH_DEPTH = 2;
constexpr int MAX_SEARCH_DEPTH = 9;

// A person's move and the engine's answer both go on the undo stack; both
// must leave the search its reserve.
bool undo_room_for_move_and_reply() { return undo_top + 1 < UNDO_STACK_SIZE - UNDO_RESERVE; }

int legal_move_count(Position& pos) {
  Move list[MAX_MOVES];
  return generate_moves(pos, list);
}

// The game is over with the engine to move: announce mate or stalemate.
void print_result_line(const Position& pos) {
  if (side_in_check(pos)) {
    if (square_attacked_by_white(pos.board, pos.black_king))
      printf("\n1-0 {White mates}\n");
    else if (square_attacked_by_black(pos.board, pos.white_king))
      printf("\n0-1 {Black mates}\n");
  } else {
    printf("\n1/2-1/2 {Stalemate}\n");
  }
}

void play_reply(Position& pos, const Move& reply) {
  make_move(pos, reply);
  fputs("\nZolt moves: ", stdout);
  print_square(reply.from);
  print_square(reply.to);
  print_promotion_suffix(reply.kind);
  fputs("\n", stdout);
  print_board(pos);
}

// The engine answers from the book or thinks within the console limits, and
// plays its answer.
void engine_reply(Position& pos) {
  Move reply;
  if (console_book_move(pos, reply)) {
    play_reply(pos, reply);
    return;
  }
  const SearchLimits limits = console_limits(console_search_limits.time_limit_ms, console_search_limits.depth_bound - 1);
  fputs("\ndepth     nodes   score time best line\n", stdout);
  if (legal_move_count(pos) == 0) {
    print_result_line(pos);
    return;
  }
  ConsoleReporter reporter(false);
  reply = run_console_reply(front_end_search_state(), pos, limits, reporter);
  if (reply.from == NO_SQUARE) return;  // nothing was searched
  play_reply(pos, reply);
}

}  // namespace

void command_new(Position& pos) {
  reset_position(pos);
  load_fen(START_TEXT, pos);
  // A new game starts with an empty move history, so a long session never
  // runs out of room for game moves.
  undo_top = 0;
  clear_table();
}

void command_hash(const char* line) {
  int megabytes = 0;
  if (sscanf(line, "%*s %d", &megabytes) != 1) {
    printf("\nhash table: %d MB (\"hash N\" sets N MB, 0 to %d)\n", table_megabytes, MAX_TABLE_MB);
    return;
  }
  set_table_size(megabytes, "\n");
  printf("\nhash table: %d MB\n", table_megabytes);
}

void command_undo(Position& pos) {
  // Only moves made since the position was loaded are on the stack for it.
  if (pos.game_ply > 1 && pos.moves_made > 0) unmake_move(pos);
  print_board(pos);
}

void command_st(const char* line) {
  int seconds = number_at_column(line, ST_COLUMN);
  if (seconds < MIN_SEARCH_SECONDS || seconds > MAX_SEARCH_SECONDS) {
    printf("\nsearch time out of bounds, valid values: 1-300s\n");
    return;
  }
  console_search_limits.time_limit_ms = static_cast<int64_t>(seconds) * 1000;
  console_search_limits.depth_bound = UNBOUNDED_DEPTH;
  printf("\nset search time per move to %ds\n", seconds);
}

void command_sd(const char* line) {
  int depth = number_at_column(line, SD_COLUMN);
  printf("\nsd %d", depth);
  if (depth < MIN_SEARCH_DEPTH || depth > MAX_SEARCH_DEPTH) {
    printf("\nsearch depth out of bounds, valid depths: 2-9\n");
    return;
  }
  // The bound is exclusive: iterations 1 .. depth are searched.
  console_search_limits.depth_bound = depth + 1;
  console_search_limits.time_limit_ms = NO_TIME_LIMIT;
  printf("\nset search depth to %ds\n", console_search_limits.depth_bound);
}

void command_analyze(Position& pos) {
  int saved_game_ply = pos.game_ply;
  const SearchLimits limits = console_limits(NO_TIME_LIMIT, 0);
  fputs("\ndepth     nodes   score  time best line\n", stdout);
  ConsoleReporter reporter(true);
  if (legal_move_count(pos) > 0) run_console_analysis(front_end_search_state(), pos, limits, reporter);
  pos.game_ply = saved_game_ply;
}

void command_move_entry(Position& pos, const char* word) {
  int index = match_move_text(word, pos);
  if (index < 0) {
    printf("\ninput correct ?: %s", word);
    return;
  }
  if (!undo_room_for_move_and_reply()) {
    printf("\nno room for more moves in this game: start a new game with \"new\"");
    return;
  }
  make_move(pos, shared_move_list[index]);
  print_board(pos);
  engine_reply(pos);
}

}  // namespace zolt
