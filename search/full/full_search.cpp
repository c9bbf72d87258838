#include "search/full/full_search.h"

#include <cmath>
#include <cstdlib>

#include "eval/tapered.h"
#include "position/attacks.h"
#include "position/key.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/occupancy.h"
#include "position/state.h"
#include "search/alphabeta.h"
#include "search/draw.h"
#include "search/full/see.h"
#include "search/multipv.h"
#include "search/report.h"
#include "search/tt.h"

namespace zolt {

namespace {

int full_search_node(SearchState& s, Position& pos, int alpha, int beta, int depth, PvLine& pv, bool after_null);

constexpr int POLL_INTERVAL = 1024;      // nodes between polls after the first
constexpr int REPORT_INTERVAL = 262144;  // nodes between periodic reports
constexpr int MAX_DEPTH_INDEX = 64;

// Ordering: the table's move, winning and even captures, killers and the
// counter-move, quiet moves by their history and what followed the last two
// moves, losing captures last.
constexpr int TABLE_MOVE_ORDER = 1 << 30;
constexpr int GOOD_CAPTURE_ORDER = 1 << 28;
constexpr int KILLER1_ORDER = 1 << 27;
constexpr int KILLER2_ORDER = KILLER1_ORDER - 1;
constexpr int COUNTER_ORDER = KILLER1_ORDER - 2;
constexpr int BAD_CAPTURE_ORDER = -(1 << 28);
constexpr int UNDER_PROMOTION_ORDER = -(1 << 29);

constexpr int HISTORY_LIMIT = 16384;
constexpr int HISTORY_BONUS_LIMIT = 1600;
constexpr int HISTORY_PER_REDUCTION = 8192;

constexpr int RFP_MAX_DEPTH = 7;
constexpr int RFP_MARGIN = 75;
constexpr int NULL_MIN_DEPTH = 3;
constexpr int NULL_BASE_REDUCTION = 3;
constexpr int NULL_EVAL_STEP = 200;
constexpr int IIR_MIN_DEPTH = 4;
constexpr int LMP_MAX_DEPTH = 8;
constexpr int FUTILITY_MAX_DEPTH = 7;
constexpr int FUTILITY_BASE = 100;
constexpr int FUTILITY_PER_DEPTH = 90;
constexpr int SEE_MAX_DEPTH = 8;
constexpr int SEE_QUIET_MARGIN = 60;
constexpr int SEE_CAPTURE_MARGIN = 25;
constexpr int LMR_MIN_DEPTH = 3;
constexpr int DELTA_MARGIN = 200;
constexpr int MAX_QUIETS = 64;

bool is_promotion(const Move& m) { return m.kind >= KIND_WHITE_PROMOTE_QUEEN; }
bool is_queen_promotion(const Move& m) {
  return m.kind == KIND_WHITE_PROMOTE_QUEEN || m.kind == KIND_BLACK_PROMOTE_QUEEN;
}
bool is_capture(const Position& pos, const Move& m) {
  return pos.board[m.to] != EMPTY || m.kind == KIND_EN_PASSANT;
}
int piece_type(PieceCode p) { return p > 0 ? p : -p; }
int side_index(const Position& pos) { return colour_index(pos.side); }
int bit_of(Square s) { return bit_index_of(s); }

// Late move reductions by depth and move number.
struct ReductionTable {
  int8_t r[MAX_DEPTH_INDEX][MAX_DEPTH_INDEX];
  ReductionTable() {
    for (int d = 0; d < MAX_DEPTH_INDEX; ++d)
      for (int m = 0; m < MAX_DEPTH_INDEX; ++m)
        r[d][m] = d == 0 || m == 0 ? 0 : static_cast<int8_t>(0.75 + std::log(d) * std::log(m) / 2.25);
  }
};
const ReductionTable reductions;

int late_move_reduction(int depth, int move_number) {
  return reductions.r[depth < MAX_DEPTH_INDEX ? depth : MAX_DEPTH_INDEX - 1]
                     [move_number < MAX_DEPTH_INDEX ? move_number : MAX_DEPTH_INDEX - 1];
}

// Quiet moves tried before the rest are pruned at this depth.
int late_move_count(int depth, bool improving) { return improving ? 3 + depth * depth : (3 + depth * depth) / 2; }

uint16_t compact(const Move& m) { return static_cast<uint16_t>(m.from * 128 + m.to); }
bool same_squares(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to; }

// The move before this node, when a move (not a null move) led here.
const Move* previous_move(bool after_null) { return after_null || undo_top == 0 ? nullptr : &undo_stack[undo_top - 1]; }

int& history_of(SearchState& s, const Position& pos, const Move& m) {
  return s.history[side_index(pos)][bit_of(m.from)][bit_of(m.to)];
}

void add_history(int& entry, int bonus) { entry += bonus - entry * abs(bonus) / HISTORY_LIMIT; }

// The continuation rows of a node: what followed the move one ply before
// and the move two plies before; null where there was no such move.
struct ContinuationRows {
  int16_t* row[2];
};

ContinuationRows continuation_rows(SearchState& s) {
  ContinuationRows rows{};
  for (int back = 0; back < 2; ++back) {
    const int at = ply - 1 - back;
    if (at < 0 || s.moved_slot[at] == NO_PIECE_SLOT) continue;
    rows.row[back] = &s.continuation[back][s.moved_slot[at]][0][0];
  }
  return rows;
}

// A quiet move's place in a continuation row: its piece type and target.
int continuation_cell(const Position& pos, const Move& m) {
  return (piece_type(pos.board[m.from]) - 1) * 64 + bit_of(m.to);
}

// The piece slot of a move not yet made: its coloured piece and target,
// black's six piece types after white's.
int16_t piece_slot(const Position& pos, const Move& m) {
  const int black_offset = pos.board[m.from] > 0 ? 0 : 6 * 64;
  return static_cast<int16_t>(black_offset + continuation_cell(pos, m));
}

// How well a quiet move did lately: by itself and after the last two moves.
int quiet_score(SearchState& s, const Position& pos, const Move& m, const ContinuationRows& rows) {
  int v = history_of(s, pos, m);
  const int cell = continuation_cell(pos, m);
  for (int16_t* row : rows.row)
    if (row) v += row[cell];
  return v;
}

void add_quiet_score(SearchState& s, const Position& pos, const Move& m, const ContinuationRows& rows, int bonus) {
  add_history(history_of(s, pos, m), bonus);
  const int cell = continuation_cell(pos, m);
  for (int16_t* row : rows.row) {
    if (!row) continue;
    int entry = row[cell];
    add_history(entry, bonus);
    row[cell] = static_cast<int16_t>(entry);
  }
}

// A quiet move cut off: it becomes a killer and the counter-move, gains
// history, and the quiet moves tried before it lose as much.
void reward_quiet(SearchState& s, const Position& pos, const Move& move, const Move* quiets, int quiet_count,
                  int depth, const Move* previous, const ContinuationRows& rows) {
  if (!same_squares(s.killer1[ply], move)) {
    s.killer2[ply] = s.killer1[ply];
    s.killer1[ply] = move;
  }
  if (previous) s.counter_move[bit_of(previous->from)][bit_of(previous->to)] = compact(move);
  const int bonus = depth * depth * 16 < HISTORY_BONUS_LIMIT ? depth * depth * 16 : HISTORY_BONUS_LIMIT;
  add_quiet_score(s, pos, move, rows, bonus);
  for (int i = 0; i < quiet_count; ++i)
    if (!same_squares(quiets[i], move)) add_quiet_score(s, pos, quiets[i], rows, -bonus);
}

// Evaluations already made, by key: the same leaves come back at every
// iteration and in every re-search.
struct EvalCacheEntry {
  uint64_t key;
  int32_t value;
};
constexpr int EVAL_CACHE_ENTRIES = 1 << 15;
EvalCacheEntry eval_cache[EVAL_CACHE_ENTRIES];

// The static evaluation, kept below the mate scores.
int static_eval(const Position& pos) {
  EvalCacheEntry& entry = eval_cache[pos.key & (EVAL_CACHE_ENTRIES - 1)];
  if (entry.key == pos.key && pos.key != 0) return entry.value;
  int v = evaluate_tapered(pos);
  v = v >= MATE_BOUND ? MATE_BOUND - 1 : v <= -MATE_BOUND ? 1 - MATE_BOUND : v;
  entry.key = pos.key;
  entry.value = v;
  return v;
}

int capture_order(const Position& pos, const Move& m) {
  const int victim = m.kind == KIND_EN_PASSANT ? PAWN : piece_type(pos.board[m.to]);
  return SEE_VALUE[victim] * 16 - piece_type(pos.board[m.from]);
}

// The order of each move of a node: higher first.
void order_moves(SearchState& s, const Position& pos, const Move* list, int n, int* order, const Move& table_move,
                 const Move* previous, const ContinuationRows& rows) {
  uint16_t counter = 0;
  if (previous) counter = s.counter_move[bit_of(previous->from)][bit_of(previous->to)];
  for (int i = 0; i < n; ++i) {
    const Move& m = list[i];
    if (same_move(m, table_move)) {
      order[i] = TABLE_MOVE_ORDER;
    } else if (is_capture(pos, m) || is_queen_promotion(m)) {
      const int base = exchange_at_least(pos, m, 0) ? GOOD_CAPTURE_ORDER : BAD_CAPTURE_ORDER;
      order[i] = base + capture_order(pos, m);
    } else if (is_promotion(m)) {
      order[i] = UNDER_PROMOTION_ORDER;
    } else if (same_squares(m, s.killer1[ply])) {
      order[i] = KILLER1_ORDER;
    } else if (same_squares(m, s.killer2[ply])) {
      order[i] = KILLER2_ORDER;
    } else if (counter && compact(m) == counter) {
      order[i] = COUNTER_ORDER;
    } else {
      order[i] = quiet_score(s, pos, m, rows);
    }
  }
}

// Brings the best-ordered move of list[from..n) to position from.
void pick_next(Move* list, int* order, int from, int n) {
  int best = from;
  for (int i = from + 1; i < n; ++i)
    if (order[i] > order[best]) best = i;
  if (best == from) return;
  const Move m = list[from];
  list[from] = list[best];
  list[best] = m;
  const int o = order[from];
  order[from] = order[best];
  order[best] = o;
}

// The counters every node keeps; true when the search must stop now.
bool count_node(SearchState& s) {
  ++s.search_nodes;
  if (ply > s.seldepth) s.seldepth = ply;
  if (--s.info_countdown < 0 && !s.stop_search) {
    s.reporter->periodic(s);
    s.info_countdown = REPORT_INTERVAL;
  }
  if (--s.search_poll_countdown < 0) {
    if (poll_says_stop(s)) return true;
    s.search_poll_countdown = POLL_INTERVAL;
  }
  return s.stop_search != 0;
}

int quiescence(SearchState& s, Position& pos, int alpha, int beta) {
  if (count_node(s)) return 0;
  if (ply >= MAX_PLY - 1) return static_eval(pos);
  const bool in_check = side_in_check(pos) != 0;
  int best = ply - MATE;
  int stand_pat = 0;
  if (!in_check) {
    stand_pat = static_eval(pos);
    if (stand_pat >= beta) return stand_pat;
    if (stand_pat > alpha) alpha = stand_pat;
    best = stand_pat;
  }
  Move list[MAX_MOVES];
  int order[MAX_MOVES];
  const int n = in_check ? generate_moves(pos, list) : generate_captures(pos, list);
  if (in_check && n == 0) return ply - MATE;
  for (int i = 0; i < n; ++i) order[i] = is_promotion(list[i]) && !is_queen_promotion(list[i]) ? -(1 << 20) : capture_order(pos, list[i]);
  for (int i = 0; i < n; ++i) {
    pick_next(list, order, i, n);
    const Move& move = list[i];
    if (!in_check) {
      if (is_promotion(move) && !is_queen_promotion(move)) continue;
      const int victim = move.kind == KIND_EN_PASSANT ? PAWN : piece_type(pos.board[move.to]);
      if (!is_promotion(move) && stand_pat + SEE_VALUE[victim] + DELTA_MARGIN <= alpha) continue;
      if (!exchange_at_least(pos, move, 0)) continue;
    }
    make_move(pos, move);
    const int score = -quiescence(s, pos, -beta, -alpha);
    unmake_move(pos);
    if (s.stop_search) return 0;
    if (score > best) {
      best = score;
      if (score > alpha) {
        alpha = score;
        if (alpha >= beta) break;
      }
    }
  }
  return best;
}

// Near the leaves, once this many moves were searched the quiet moves left
// are not.
bool quiet_moves_are_late(int depth, int tried, bool improving) {
  return depth <= LMP_MAX_DEPTH && tried >= late_move_count(depth, improving);
}

// A quiet move whose gain cannot lift the static evaluation to alpha (unless
// alpha is a mate it may better).
bool quiet_move_is_futile(int depth, int eval, int alpha) {
  return depth <= FUTILITY_MAX_DEPTH && alpha < MATE_BOUND && eval + FUTILITY_BASE + FUTILITY_PER_DEPTH * depth <= alpha;
}

// Whether a quiet move may check: false only when it surely does not, its
// piece reaching no king from its target on an empty board and its square
// on no line to the king (no discovered check).
bool may_give_check(const Position& pos, const Move& m) {
  if (m.kind != KIND_NORMAL) return true;  // castling: the rook may check
  const Square king = pos.side == WHITE ? pos.black_king : pos.white_king;
  const int type = piece_type(pos.board[m.from]);
  const Bitboard reach = type == PAWN   ? occupancy_tables.pawn_reach[side_index(pos)][m.to]
                         : type == KING ? 0
                                        : occupancy_tables.reach[type][m.to];
  return ((reach & square_bit(king)) | (occupancy_tables.reach[QUEEN][king] & square_bit(m.from))) != 0;
}

bool gives_check(Position& pos, const Move& move) {
  if (!may_give_check(pos, move)) return false;
  make_move(pos, move);
  const bool check = side_in_check(pos) != 0;
  unmake_move(pos);
  return check;
}

// Drops the quiet moves of list[from..n) that surely do not check, with
// their orders; returns the new n.
int drop_quiet_moves(const Position& pos, Move* list, int* order, int from, int n) {
  int kept = from;
  for (int i = from; i < n; ++i) {
    if (!is_capture(pos, list[i]) && !is_promotion(list[i]) && !may_give_check(pos, list[i])) continue;
    list[kept] = list[i];
    order[kept++] = order[i];
  }
  return kept;
}

bool has_pieces(const Position& pos) {
  const Bitboard* sets = pos.pieces[side_index(pos)];
  return (sets[KNIGHT] | sets[BISHOP] | sets[ROOK] | sets[QUEEN]) != 0;
}

// The other side moves twice: the key, the side and the en-passant square
// change and come back.
int null_move_search(SearchState& s, Position& pos, int beta, int depth, int eval) {
  const int extra = (eval - beta) / NULL_EVAL_STEP < 3 ? (eval - beta) / NULL_EVAL_STEP : 3;
  const int reduction = NULL_BASE_REDUCTION + depth / 4 + extra;
  const uint64_t key = pos.key;
  const Square ep = pos.ep_square;
  pos.key ^= en_passant_key(pos) ^ POLYGLOT_RANDOM[WHITE_TO_MOVE_RANDOM];
  pos.ep_square = NO_SQUARE;
  pos.side = -pos.side;
  s.moved_slot[ply] = NO_PIECE_SLOT;
  ++ply;
  PvLine line;
  // The null move has no undo entry: the node below finds no previous move.
  const int score = -full_search_node(s, pos, -beta, 1 - beta, depth - 1 - reduction, line, true);
  --ply;
  pos.side = -pos.side;
  pos.ep_square = ep;
  pos.key = key;
  return score;
}

int full_search_node(SearchState& s, Position& pos, int alpha, int beta, int depth, PvLine& pv, bool after_null) {
  pv.count = 0;
  if (depth <= 0) return quiescence(s, pos, alpha, beta);
  if (count_node(s)) return 0;
  const bool root = ply == 0 && !after_null;
  const bool pv_node = beta - alpha > 1;
  if (!root) {
    if (is_draw(pos)) return 0;
    if (alpha < ply - MATE) alpha = ply - MATE;
    if (beta > MATE - ply - 1) beta = MATE - ply - 1;
    if (alpha >= beta) return alpha;
    if (ply >= MAX_PLY - 2) return static_eval(pos);
  }
  const bool in_check = side_in_check(pos) != 0;
  if (in_check) ++depth;

  Move table_move{};
  if (const TableEntry* entry = probe_table(pos.key)) {
    table_move.from = entry->from;
    table_move.to = entry->to;
    table_move.kind = entry->kind;
    if (!pv_node && entry->depth >= depth) {
      const int score = score_from_table(entry->score, ply);
      if (entry->bound == BOUND_EXACT || (entry->bound == BOUND_LOWER && score >= beta) ||
          (entry->bound == BOUND_UPPER && score <= alpha))
        return score;
    }
  }

  const int eval = in_check ? -INFINITE_SCORE : static_eval(pos);
  s.eval_stack[ply] = eval;
  const bool improving = !in_check && ply >= 2 && eval > s.eval_stack[ply - 2];
  if (!pv_node && !in_check && beta < MATE_BOUND && beta > -MATE_BOUND) {
    if (depth <= RFP_MAX_DEPTH && eval - RFP_MARGIN * (depth - improving) >= beta) return eval;
    if (!after_null && depth >= NULL_MIN_DEPTH && eval >= beta && has_pieces(pos)) {
      const int score = null_move_search(s, pos, beta, depth, eval);
      if (s.stop_search) return 0;
      if (score >= beta) return score >= MATE_BOUND ? beta : score;
    }
  }
  if (table_move.from == NO_SQUARE && depth >= IIR_MIN_DEPTH) --depth;

  Move list[MAX_MOVES];
  int order[MAX_MOVES];
  int n = generate_moves(pos, list);
  if (n == 0) return in_check ? ply - MATE : 0;
  if (root && (s.limits.searchmove_count > 0 || s.excluded_root_move_count > 0))
    n = drop_excluded_root_moves(s, list, keep_root_moves(s.limits, list, n));
  const Move* previous = previous_move(after_null);
  const ContinuationRows rows = continuation_rows(s);
  order_moves(s, pos, list, n, order, table_move, previous, rows);

  const int original_alpha = alpha;
  int best = -INFINITE_SCORE;
  Move best_move{};
  Move quiets[MAX_QUIETS];
  int quiet_count = 0;
  int tried = 0;
  bool late_quiets_dropped = false;
  for (int i = 0; i < n; ++i) {
    pick_next(list, order, i, n);
    const Move move = list[i];
    const bool quiet = !is_capture(pos, move) && !is_promotion(move);
    const bool may_prune = !root && best > -MATE_BOUND;
    // Late quiet moves, and quiet moves that cannot lift this node to alpha,
    // are not searched unless they check; once the late ones are reached,
    // those that surely do not check leave the list at once. Tested before
    // the exchange, which costs more.
    if (may_prune && quiet && !in_check) {
      const bool late = quiet_moves_are_late(depth, tried, improving);
      if (late && !late_quiets_dropped) {
        n = drop_quiet_moves(pos, list, order, i + 1, n);
        late_quiets_dropped = true;
      }
      if ((late || quiet_move_is_futile(depth, eval, alpha)) && !gives_check(pos, move)) continue;
    }
    if (may_prune && depth <= SEE_MAX_DEPTH &&
        !exchange_at_least(pos, move, quiet ? -SEE_QUIET_MARGIN * depth : -SEE_CAPTURE_MARGIN * depth * depth))
      continue;
    if (root) {
      s.current_move_number = tried + 1;
      s.root_move_count = n;
      s.current_root_move = move;
    }
    const int history = quiet ? quiet_score(s, pos, move, rows) : 0;
    s.moved_slot[ply] = piece_slot(pos, move);
    make_move(pos, move);
    const bool checks = side_in_check(pos) != 0;
    ++tried;
    PvLine line;
    line.count = 0;
    int score;
    if (tried == 1) {
      score = -full_search_node(s, pos, -beta, -alpha, depth - 1, line, false);
    } else {
      int reduction = 0;
      if (depth >= LMR_MIN_DEPTH && quiet && !in_check && !checks) {
        reduction = late_move_reduction(depth, tried) + !pv_node + !improving - history / HISTORY_PER_REDUCTION;
        if (order[i] >= COUNTER_ORDER) --reduction;
        if (reduction > depth - 2) reduction = depth - 2;
        if (reduction < 0) reduction = 0;
      }
      score = -full_search_node(s, pos, -alpha - 1, -alpha, depth - 1 - reduction, line, false);
      if (score > alpha && reduction > 0)
        score = -full_search_node(s, pos, -alpha - 1, -alpha, depth - 1, line, false);
      if (score > alpha && score < beta) score = -full_search_node(s, pos, -beta, -alpha, depth - 1, line, false);
    }
    unmake_move(pos);
    if (s.stop_search) return 0;
    if (score > best) {
      best = score;
      if (score > alpha) {
        best_move = move;
        alpha = score;
        extend_line(pv, move, line);
        if (root) note_root_best(s, move);
        if (score >= beta) {
          if (quiet) reward_quiet(s, pos, move, quiets, quiet_count, depth, previous, rows);
          break;
        }
      }
    }
    if (quiet && quiet_count < MAX_QUIETS) quiets[quiet_count++] = move;
  }
  if (tried == 0) return root ? -INFINITE_SCORE : best;
  // A MultiPV pass that leaves moves out at the root finds no value of the
  // root position; its entry must keep line 1's result and move.
  if (root && s.excluded_root_move_count > 0) return best;
  store_table(pos.key, depth, score_to_table(best, ply), bound_of(best, original_alpha, beta), best_move);
  return best;
}

}  // namespace

int full_search(SearchState& s, Position& pos, int alpha, int beta, int depth, PvLine& pv) {
  return full_search_node(s, pos, alpha, beta, depth, pv, false);
}

}  // namespace zolt
