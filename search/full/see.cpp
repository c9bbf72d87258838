/*
 * Computes static exchange values by replaying captures on one square over a bitboard occupancy.
 * Each side takes with its cheapest attacker, and emptied squares uncover sliders behind them. The
 * gains are then folded back so each side may stop. exchange_at_least skips the whole exchange
 * when the capture alone settles the threshold.
 */
#include "search/full/see.h"

#include "position/occupancy.h"

namespace zolt {

namespace {

constexpr int MAX_EXCHANGE = 32;

bool is_promotion(int kind) { return kind >= KIND_WHITE_PROMOTE_QUEEN; }

// The promoted piece's type: queen, rook, bishop, knight in kind order.
int promoted_type(int kind) {
  const int offset = kind >= KIND_BLACK_PROMOTE_QUEEN ? kind - KIND_BLACK_PROMOTE_QUEEN : kind - KIND_WHITE_PROMOTE_QUEEN;
  static const int TYPES[4] = {QUEEN, ROOK, BISHOP, KNIGHT};
  return TYPES[offset];
}

// The pieces of one colour (index 0 white, 1 black) that attack `to` on the
// occupancy `occupied`, sliders seen through the squares emptied so far.
Bitboard attackers_of(const Position& pos, Square to, Bitboard occupied, int colour) {
  // Pawns of this colour that hit `to` are found with the other colour's pawn pattern from `to`;
  // the final mask drops pieces already used up.
  const OccupancyTables& t = occupancy_tables;
  const Bitboard* sets = pos.pieces[colour];
  Bitboard found = t.pawn_reach[1 - colour][to] & sets[PAWN];
  found |= t.reach[KNIGHT][to] & sets[KNIGHT];
  found |= t.reach[KING][to] & sets[KING];
  const Bitboard straight = (sets[ROOK] | sets[QUEEN]) & occupied;
  const Bitboard diagonal = (sets[BISHOP] | sets[QUEEN]) & occupied;
  // Mostly no slider stands on a line through the square: no ray to walk.
  if (!(t.reach[QUEEN][to] & (straight | diagonal))) return found & occupied;
  for (int d = 0; d < DIRECTION_COUNT; ++d) {
    if (!(t.ray[to][d] & (d < 4 ? straight : diagonal))) continue;
    const Bitboard blockers = t.ray[to][d] & occupied;
    // Only the first occupied square on the ray can attack; a matching slider there counts, and a
    // blocker of another kind hides the ray.
    const Bitboard nearest = Bitboard{1} << nearest_bit(blockers, KING_DIRECTIONS[d]);
    if (nearest & (d < 4 ? straight : diagonal)) found |= nearest;
  }
  return found & occupied;
}

}  // namespace

int static_exchange(const Position& pos, const Move& move) {
  const Square from = move.from, to = move.to;
  Bitboard occupied = pos.occupied[0] | pos.occupied[1];
  int gain[MAX_EXCHANGE];
  int depth = 0;
  int on_square = pos.board[from] > 0 ? pos.board[from] : -pos.board[from];
  int victim = pos.board[to] > 0 ? pos.board[to] : -pos.board[to];
  if (move.kind == KIND_EN_PASSANT) {
    victim = PAWN;
    // The pawn taken en passant stands beside `to`, not on it; removing it can open a line behind
    // it.
    occupied &= ~square_bit(to + (pos.side == WHITE ? 10 : -10));
  }
  gain[0] = SEE_VALUE[victim];
  if (is_promotion(move.kind)) {
    on_square = promoted_type(move.kind);
    gain[0] += SEE_VALUE[on_square] - SEE_VALUE[PAWN];
  }
  Bitboard from_set = square_bit(from);
  // The opponent answers first, so colours alternate from the side not to move.
  int colour = colour_index(-pos.side);
  do {
    ++depth;
    gain[depth] = SEE_VALUE[on_square] - gain[depth - 1];
    occupied ^= from_set;
    const Bitboard attackers = attackers_of(pos, to, occupied, colour);
    from_set = 0;
    for (int type = PAWN; type <= KING && attackers; ++type) {
      const Bitboard of_type = attackers & pos.pieces[colour][type];
      if (!of_type) continue;
      // Keeps only the lowest set bit, one attacker of the cheapest type.
      from_set = of_type & (~of_type + 1);
      on_square = type;
      break;
    }
    colour ^= 1;
  } while (from_set && depth < MAX_EXCHANGE - 1);
  while (--depth) gain[depth - 1] = -(-gain[depth - 1] > gain[depth] ? -gain[depth - 1] : gain[depth]);
  return gain[0];
}

bool exchange_at_least(const Position& pos, const Move& move, int threshold) {
  const PieceCode victim = pos.board[move.to];
  // A promotion puts a piece worth more than the taker on the square, so the quick bound does not
  // hold.
  if (victim != EMPTY && !is_promotion(move.kind)) {
    const PieceCode taker = pos.board[move.from];
    const int least = SEE_VALUE[victim > 0 ? victim : -victim] - SEE_VALUE[taker > 0 ? taker : -taker];
    if (least >= threshold) return true;
  }
  return static_exchange(pos, move) >= threshold;
}

}  // namespace zolt
