#include "search/multipv.h"

#include "position/state.h"
#include "search/alphabeta.h"
#include "search/tt.h"

namespace zolt {

namespace {

bool is_excluded(const SearchState& s, const Move& m) {
  for (int i = 0; i < s.excluded_root_move_count; ++i)
    if (same_move(s.excluded_root_moves[i], m)) return true;
  return false;
}

// Insertion sort, highest score first; equal scores keep their order.
void order_lines_best_first(SearchState& s) {
  for (int i = 1; i < s.root_line_count; ++i) {
    const RootLine line = s.root_lines[i];
    int j = i;
    for (; j > 0 && s.root_lines[j - 1].score < line.score; --j) s.root_lines[j] = s.root_lines[j - 1];
    s.root_lines[j] = line;
  }
}

}  // namespace

int drop_excluded_root_moves(const SearchState& s, Move* list, int n) {
  if (s.excluded_root_move_count == 0) return n;
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (!is_excluded(s, list[i])) list[kept++] = list[i];
  return kept;
}

int search_root_lines(SearchState& s, Position& pos, int depth, int v, int wanted, RootSearch search) {
  s.root_lines[0].score = v;
  s.root_lines[0].pv = s.root_pv;
  s.root_line_count = 1;
  // A pass that ends without a line (no move left) ends the depth.
  while (s.root_line_count < wanted && s.root_lines[s.root_line_count - 1].pv.count > 0) {
    s.excluded_root_moves[s.excluded_root_move_count++] = s.root_lines[s.root_line_count - 1].pv.moves[0];
    ply = 0;
    s.iteration_depth = depth;
    // No root move of this pass is under way until the pass reaches its first one.
    s.current_move_number = 0;
    const int score = search(s, pos, -INFINITE_SCORE, INFINITE_SCORE, depth, s.root_pv);
    if (s.stop_search || s.root_pv.count == 0) break;
    s.root_lines[s.root_line_count].score = score;
    s.root_lines[s.root_line_count].pv = s.root_pv;
    ++s.root_line_count;
  }
  s.excluded_root_move_count = 0;
  const Move first_line_move = s.root_lines[0].pv.moves[0];
  order_lines_best_first(s);
  s.root_pv = s.root_lines[0].pv;
  // A later line that scored above the first is the move played: the root's
  // table entry, which the first line wrote, is given its move.
  if (table_in_use() && !same_move(s.root_pv.moves[0], first_line_move))
    store_table(pos.key, depth, score_to_table(s.root_lines[0].score, 0), BOUND_LOWER, s.root_pv.moves[0]);
  note_root_best(s, s.root_pv.moves[0]);
  return s.root_line_count;
}

}  // namespace zolt
