/*
 * Quiescence search: from a node past the horizon it tries only the moves
 * generate_ordered_captures yields. It stops early on a poll, the mate-distance bound, a stand-pat
 * cut-off or MAX_PLY, and fills pv through raise_alpha.
 */
#include "search/quiesce.h"

#include "eval/evaluate.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/alphabeta.h"
#include "search/ordering.h"

namespace zolt {

namespace {
constexpr int POLL_INTERVAL = 1024;
}

int quiesce(SearchState& s, Position& pos, int alpha, int beta, PvLine& pv) {
  ++s.qs_nodes;
  pv.count = 0;
  // Input and time are polled only once every POLL_INTERVAL + 1 nodes; a stop returns alpha at
  // once.
  if (--s.qsearch_poll_countdown < 0) {
    if (poll_says_stop(s)) return alpha;
    s.qsearch_poll_countdown = POLL_INTERVAL;
  }
  // Being mated here scores ply - MATE, so the best reachable score is mate next move, MATE - 1 -
  // ply; an alpha above it cannot be raised.
  if (alpha > MATE - 1 - ply) return alpha;
  s.reported_seldepth = s.iteration_depth;

  const int stand_pat = evaluate(pos);
  // The side to move may decline every capture, so the static score is its floor.
  if (stand_pat >= beta) return stand_pat;
  if (stand_pat > alpha) alpha = stand_pat;
  if (ply >= MAX_PLY) return stand_pat;

  Move list[MAX_MOVES];
  // Highest score first: a unique best is tried before sorting the rest.
  int first;
  const int n = generate_ordered_captures(s, pos, list, first);
  // Quiet evasions are not generated: in check with no capture counts as mate.
  if (n == 0) return side_in_check(pos) ? ply - MATE : alpha;
  if (first < 0) sort_moves(list, n);

  PvLine line;
  for (int i = n - 1, tried = 1; i >= 0; --i, ++tried) {
    if (tried == 2 && first >= 0) sort_moves(list, n);
    const Move& move = tried == 1 && first >= 0 ? list[first] : list[i];
    make_move(pos, move);
    const int r = -quiesce(s, pos, -beta, 1 - alpha, line);
    unmake_move(pos);
    if (r >= beta && s.search_nodes > static_cast<uint64_t>(n)) {
      record_cutoff(s, move);
      return beta;
    }
    if (r > alpha) raise_alpha(s, alpha, r, pv, move, line);
  }
  return alpha;
}

}  // namespace zolt
