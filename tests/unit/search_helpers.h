// Set-up shared by the evaluation, ordering and search tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "eval/tables.h"
#include "frontend/fen.h"
#include "position/board.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/alphabeta.h"
#include "search/ordering.h"
#include "search/report.h"
#include "search/search_state.h"

namespace zolt_test {

inline const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The search polls standard input; in-process tests give it an empty pipe
// that stays open, so no poll sees a line or the end of input.
inline void quiet_standard_input() {
  static bool done = false;
  if (done) return;
  int fds[2];
  if (pipe(fds) == 0) {
    dup2(fds[0], 0);
    close(fds[0]);  // the write end stays open for the whole run
  }
  done = true;
}

// Fresh tables and a loaded position, the way a front end prepares one.
inline zolt::Position load_position(const std::string& fen) {
  static bool line_table_built = false;
  if (!line_table_built) {
    zolt::build_line_table();
    line_table_built = true;
  }
  zolt::set_default_piece_values();
  zolt::Position pos;
  zolt::reset_position(pos);
  zolt::undo_top = 0;
  zolt::ply = 0;
  EXPECT_EQ(zolt::load_fen(fen.c_str(), pos), 0) << fen;
  return pos;
}

// Makes the legal move with the given coordinate squares (and kind, when >= 0).
inline bool make_named_move(zolt::Position& pos, zolt::Square from, zolt::Square to, int kind = -1) {
  zolt::Move list[zolt::MAX_MOVES];
  const int n = zolt::generate_moves(pos, list);
  for (int i = 0; i < n; ++i)
    if (list[i].from == from && list[i].to == to && (kind < 0 || list[i].kind == kind)) {
      zolt::make_move(pos, list[i]);
      return true;
    }
  return false;
}

// A reporter that reads no input and prints nothing.
inline zolt::SearchReporter& silent_reporter() {
  static zolt::SearchReporter reporter;
  return reporter;
}

// A fresh search state: nothing carried over from an earlier search, no
// time limit, silent. The record is large, so it lives on the heap.
inline std::unique_ptr<zolt::SearchState> fresh_search_state(zolt::SearchReporter& reporter = silent_reporter()) {
  auto state = std::make_unique<zolt::SearchState>();
  state->reporter = &reporter;
  zolt::forget_everything(*state);
  state->limits = zolt::console_limits(zolt::NO_TIME_LIMIT, 0);
  return state;
}

// Records what a search reported, for tests that read it without parsing text.
struct RecordingReporter : zolt::SearchReporter {
  struct Depth {
    int depth;      // as reported
    int score;
    int lines;      // 0: one line (s.root_pv), else the MultiPV lines
    zolt::Move first;  // the first move of the best line
  };
  std::vector<Depth> depths;
  zolt::Move best{}, reply{};
  int answers = 0;

  void depth_done(const zolt::SearchState& s, const zolt::Position&, int depth, int v, int, int) override {
    const zolt::PvLine& line = s.root_line_count > 0 ? s.root_lines[0].pv : s.root_pv;
    depths.push_back({depth, v, s.root_line_count, line.count > 0 ? line.moves[0] : zolt::Move{}});
  }
  void best_move(const zolt::SearchState&, const zolt::Move& move, const zolt::Move& expected, bool) override {
    best = move;
    reply = expected;
    ++answers;
  }
};

}  // namespace zolt_test
